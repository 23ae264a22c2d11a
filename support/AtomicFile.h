#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace tallyport {

// A file that appears under its name whole or not at all, for every file the program writes: a
// device that is written and then committed, like QSaveFile.
//
// open() makes a temporary file in the same folder: an anonymous one where the system can make it
// and later give it a name (through /proc), else "<name>.tallyport-tmp-XXXXXX" (see
// MarkedFileName), locked for as long as this object holds it, so that a later writer of the same
// name can tell a leftover of a killed run from a file in use and remove it. Every write is
// checked; commit() syncs the data to the disk and renames the file over the final name, replacing
// a symbolic link there instead of writing through it. A file the user made read-only (no write
// permission for this process, or no write bit at all, which binds root too) is never replaced, as
// a write in place would be refused.
//
// The first failure is errorString(), naming the file with the system's reason ("No space left
// on device"); later writes and commit() fail with it. Until commit() succeeds the final name
// stays untouched, and the temporary file is gone once the object is destroyed.
class AtomicFile : public QIODevice {
public:
    // `mode`: the permission bits of the new file; by default an existing regular file's own, or
    // 0666 less the process's umask.
    explicit AtomicFile(QString path, std::optional<unsigned> mode = std::nullopt);
    ~AtomicFile() override;

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& fileName() const { return m_path; }

    // Write-only; there is nothing to read.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Makes the written data durable; afterwards only the rename of commit() remains.
    bool flushToDisk();
    // Gives the temporary file the name temporaryPath(fileName(), token), for a publication that
    // must find it again after a kill.
    bool nameTemporary(const QString& token);
    // Syncs when not yet done, moves the file over the final name and closes the device.
    bool commit();
    // Gives up the file: nothing is published.
    void cancelWriting();
    // Without commit() before it, gives up the file as cancelWriting() does.
    void close() override;

    // One call for a whole small file; throws Error with errorString().
    static void save(const QString& path, QByteArrayView bytes,
                     std::optional<unsigned> mode = std::nullopt);

    // "<name>.tallyport-tmp-<token>" beside `path`: the name of a temporary file of `path`.
    static QString temporaryPath(const QString& path, const QString& token);

    // Removes from `folder` the temporary files "<name>.tallyport-tmp-XXXXXX" left by killed
    // writers, for the final names `isOurs` accepts; a file that a live writer holds stays.
    // Every AtomicFile does this for its own name when it opens.
    static void removeStaleTemporaries(const QString& folder,
                                       const std::function<bool(QStringView finalName)>& isOurs);

    // A rename is durable only once its folder is synced.
    static void syncFolder(const QString& folder);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool makeTemporary();
    bool fail(QStringView what, int error);
    bool moveIntoPlace();
    void discard();

    QString m_path;
    std::optional<unsigned> m_mode;
    QString m_temporaryPath;  // empty while the temporary file is anonymous
    int m_fd = -1;
    bool m_synced = false;
    bool m_failed = false;
};

}  // namespace tallyport
