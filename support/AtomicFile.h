#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace tallyport {

// A file that appears under its name whole or not at all, for every file the program writes.
//
// The bytes go to a temporary file in the same folder: an anonymous one where the file system
// can make it, else "<name>.tallyport-tmp-XXXXXX", locked for as long as this object holds it, so
// that a later writer of the same name can tell a leftover of a killed run from a file in use and
// remove it. Nothing without that mark is ever removed: a user's "1.epp.backup" is not ours.
// Every write is checked, the data is synced to the disk before the rename, and the rename
// replaces a symbolic link at the final name instead of writing through it. An object destroyed
// before `publish` leaves nothing behind and the final name untouched.
//
// Failures throw Error naming the file, with the system's reason ("No space left on device").
class AtomicFile {
public:
    // `mode`: the permission bits of the new file; by default an existing regular file's own, or
    // 0666 less the process's umask.
    explicit AtomicFile(QString path, std::optional<unsigned> mode = std::nullopt);
    ~AtomicFile();

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const QString& path() const { return m_path; }

    void write(QByteArrayView bytes);
    // Makes the written data durable; afterwards only the rename of `publish` remains.
    void sync();
    // Syncs when not yet done, then moves the file over the final name.
    void publish();

    // Removes from `folder` the temporary files "<name>.tallyport-tmp-XXXXXX" left by killed
    // writers, for the final names `isOurs` accepts; a file that a live writer holds stays.
    // Every AtomicFile does this for its own name.
    static void removeStaleTemporaries(const QString& folder,
                                       const std::function<bool(QStringView finalName)>& isOurs);

    // One call for a whole small file.
    static void save(const QString& path, QByteArrayView bytes,
                     std::optional<unsigned> mode = std::nullopt);

private:
    [[noreturn]] void fail(QStringView what, int error);
    void discard();
    void moveIntoPlace();

    QString m_path;
    QString m_temporaryPath;  // empty while the temporary file is anonymous
    int m_fd = -1;
    bool m_synced = false;
};

}  // namespace tallyport
