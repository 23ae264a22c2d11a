#include "support/PairPublishing.h"

#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/FolderLock.h"
#include "support/MarkedFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

// A temporary file named for the publication.
constexpr QStringView kPairKind = u"pair";
// The earlier companion, moved aside.
constexpr QStringView kEarlierKind = u"old";
// Records that there was no earlier companion.
constexpr QStringView kNoEarlierKind = u"none";

// What one publication left in the folder.
struct Trail {
    std::optional<MarkedFileName> setAside;  // the earlier companion's mark
    QList<MarkedFileName> temporaries;
};

class Folder {
public:
    explicit Folder(const QString& path) : m_dir(path) {}

    QString path() const { return m_dir.absolutePath(); }
    QString filePath(const MarkedFileName& name) const { return m_dir.filePath(name.toString()); }
    QByteArray entry(const QString& name) const { return QFile::encodeName(m_dir.filePath(name)); }
    QByteArray entry(const MarkedFileName& name) const { return entry(name.toString()); }
    bool holdsFolder(const QString& name) const {
        struct stat status {};
        return ::lstat(entry(name).constData(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    QMap<QString, Trail> trails() const {
        QMap<QString, Trail> found;
        for (const QString& name : m_dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const auto marked = MarkedFileName::parse(name);
            if (!marked) {
                continue;
            }
            if (marked->kind == kPairKind) {
                found[marked->token].temporaries.append(*marked);
            } else if (marked->kind == kEarlierKind || marked->kind == kNoEarlierKind) {
                found[marked->token].setAside = marked;
            }
        }
        return found;
    }

    // Undoes the setting aside: the earlier companion returns to its name.
    void putBack(const MarkedFileName& setAside) const {
        if (setAside.kind == kEarlierKind) {
            ::rename(entry(setAside).constData(), entry(setAside.finalName).constData());
        } else {
            ::unlink(entry(setAside).constData());
        }
    }

    void repair(const Trail& trail) const {
        if (!trail.setAside) {
            // Killed before anything was replaced.
            removeAll(trail.temporaries);
            return;
        }
        const QString companion = trail.setAside->finalName;
        const bool fileReplaced =
            std::all_of(trail.temporaries.begin(), trail.temporaries.end(),
                        [&](const MarkedFileName& name) { return name.finalName == companion; });
        if (!fileReplaced) {
            removeAll(trail.temporaries);
            putBack(*trail.setAside);
            return;
        }
        for (const MarkedFileName& name : trail.temporaries) {
            ::rename(entry(name).constData(), entry(companion).constData());
        }
        ::unlink(entry(*trail.setAside).constData());
    }

    void repairAll() const {
        for (const Trail& trail : trails()) {
            repair(trail);
        }
        AtomicFile::syncFolder(path());
    }

private:
    void removeAll(const QList<MarkedFileName>& names) const {
        for (const MarkedFileName& name : names) {
            ::unlink(entry(name).constData());
        }
    }

    QDir m_dir;
};

// Moves the earlier companion aside, or records that there is none; throws Error naming it.
MarkedFileName setAside(const Folder& folder, const QString& companionPath, const QString& token) {
    const QString name = QFileInfo(companionPath).fileName();
    const MarkedFileName earlier{name, kEarlierKind.toString(), token};
    if (::rename(folder.entry(name).constData(), folder.entry(earlier).constData()) == 0) {
        return earlier;
    }
    int error = errno;
    if (error == ENOENT) {
        const MarkedFileName none{name, kNoEarlierKind.toString(), token};
        const int fd = ::open(folder.entry(none).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return none;
        }
        error = errno;
    }
    throw Error(u"Błąd zapisu pliku \"%1\": %2"_s.arg(QDir::toNativeSeparators(companionPath),
                                                      qt_error_string(error)));
}

}  // namespace

void publishPair(AtomicFile& file, AtomicFile* companion, const QString& companionPath,
                 std::chrono::milliseconds lockWait) {
    const Folder folder(QFileInfo(file.fileName()).absolutePath());
    const FolderLock lock(folder.path(), lockWait);
    folder.repairAll();

    const QString companionName = QFileInfo(companionPath).fileName();
    const QString token = MarkedFileName::randomToken();
    const auto temporaryPath = [&](const QString& path) {
        return folder.filePath({QFileInfo(path).fileName(), kPairKind.toString(), token});
    };
    if (!file.nameTemporary(temporaryPath(file.fileName()))) {
        throw Error(file.errorString());
    }
    // A folder at the companion's name is the user's: no companion can stand there.
    const std::optional<MarkedFileName> aside =
        folder.holdsFolder(companionName) ? std::nullopt
                                          : std::optional(setAside(folder, companionPath, token));
    if (companion && !(aside && companion->nameTemporary(temporaryPath(companionPath)))) {
        companion = nullptr;
    }
    AtomicFile::syncFolder(folder.path());
    if (!file.commit()) {
        if (aside) {
            folder.putBack(*aside);
        }
        // Only now: until the earlier companion is back, the temporary name says it must come
        // back.
        file.cancelWriting();
        throw Error(file.errorString());
    }
    if (companion) {
        companion->commit();
    }
    if (aside) {
        ::unlink(folder.entry(*aside).constData());
    }
}

void finishInterruptedPublishing(const QString& folderPath, std::chrono::milliseconds lockWait) {
    const Folder folder(folderPath);
    if (folder.trails().isEmpty()) {
        return;
    }
    const FolderLock lock(folder.path(), lockWait);
    folder.repairAll();
}

}  // namespace tallyport
