#include "support/AtomicFile.h"

#include "support/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

// Only this program makes names with this mark, so only such names can be its leftovers.
constexpr QStringView kTemporaryMark = u".tallyport-tmp-";
constexpr int kSuffixLength = 6;
constexpr QStringView kSuffixCharacters =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path);
}

QString temporaryName(const QString& path) {
    QString name = path + kTemporaryMark.toString();
    for (int i = 0; i < kSuffixLength; ++i) {
        name += kSuffixCharacters[QRandomGenerator::global()->bounded(
            static_cast<int>(kSuffixCharacters.size()))];
    }
    return name;
}

// The final name a temporary file "<name>.tallyport-tmp-XXXXXX" stands for, or nothing for any
// other name.
std::optional<QStringView> finalNameOf(QStringView entry) {
    const qsizetype markedLength = kTemporaryMark.size() + kSuffixLength;
    if (entry.size() <= markedLength || !entry.chopped(kSuffixLength).endsWith(kTemporaryMark)) {
        return std::nullopt;
    }
    const QStringView suffix = entry.last(kSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](QChar c) { return kSuffixCharacters.contains(c); })) {
        return std::nullopt;
    }
    return entry.first(entry.size() - markedLength);
}

// The mode an existing regular file has, which its replacement keeps.
std::optional<unsigned> existingMode(const QString& path) {
    struct stat status {};
    if (::stat(encodedPath(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status.st_mode & 07777;
}

int openAnonymous([[maybe_unused]] const QString& folder) {
#ifdef O_TMPFILE
    return ::open(encodedPath(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

bool isFileAtPath(int fd, const QString& path) {
    struct stat held {};
    struct stat current {};
    return ::fstat(fd, &held) == 0 && ::lstat(encodedPath(path).constData(), &current) == 0 &&
           held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// A named temporary file, locked. Until the lock is taken another writer's clean-up may take the
// new file for a leftover and remove it; then the name is no longer ours and we start over.
int openNamed(const QString& path, QString& temporaryPath) {
    for (;;) {
        temporaryPath = temporaryName(path);
        const int fd = ::open(encodedPath(temporaryPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return fd;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(encodedPath(temporaryPath).constData());
            errno = error;
            return -1;
        }
        if (isFileAtPath(fd, temporaryPath)) {
            return fd;
        }
        ::close(fd);
    }
}

// The rename is durable only once the folder itself is synced; file systems that cannot sync
// a folder lose nothing more than they would without it.
void syncFolder(const QString& folder) {
    const int fd = ::open(encodedPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

AtomicFile::AtomicFile(QString path, std::optional<unsigned> mode) : m_path(std::move(path)) {
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString fileName = QFileInfo(m_path).fileName();
    removeStaleTemporaries(folder, [&](QStringView finalName) { return finalName == fileName; });
    m_fd = openAnonymous(folder);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        fail(u"Nie można utworzyć pliku", errno);
    }
    if (m_fd < 0) {
        // Network shares and some other file systems cannot make anonymous files.
        m_fd = openNamed(m_path, m_temporaryPath);
    }
    if (m_fd < 0) {
        fail(u"Nie można utworzyć pliku", errno);
    }
    if (!mode) {
        mode = existingMode(m_path);
    }
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        fail(u"Nie można utworzyć pliku", errno);
    }
}

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::write(QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(u"Błąd zapisu pliku", errno);
        }
        data += written;
        left -= written;
    }
    m_synced = false;
}

void AtomicFile::sync() {
    if (::fsync(m_fd) != 0) {
        fail(u"Błąd zapisu pliku", errno);
    }
    m_synced = true;
}

void AtomicFile::publish() {
    if (!m_synced) {
        sync();
    }
    moveIntoPlace();
    syncFolder(QFileInfo(m_path).absolutePath());
    ::close(m_fd);
    m_fd = -1;
    m_temporaryPath.clear();
}

void AtomicFile::moveIntoPlace() {
    if (m_temporaryPath.isEmpty()) {
        // An anonymous file gets a name of its own first: a link cannot replace a file.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        for (;;) {
            m_temporaryPath = temporaryName(m_path);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD,
                         encodedPath(m_temporaryPath).constData(), AT_SYMLINK_FOLLOW) == 0) {
                break;
            }
            const int error = errno;
            m_temporaryPath.clear();
            if (error != EEXIST) {
                fail(u"Błąd zapisu pliku", error);
            }
        }
    }
    // rename() replaces whatever entry holds the name, a symbolic link included.
    if (::rename(encodedPath(m_temporaryPath).constData(), encodedPath(m_path).constData()) != 0) {
        fail(u"Błąd zapisu pliku", errno);
    }
}

// A temporary file that no live writer holds locked is a leftover of a killed run.
void AtomicFile::removeStaleTemporaries(const QString& folder,
                                        const std::function<bool(QStringView)>& isOurs) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto finalName = finalNameOf(entry);
        if (!finalName || !isOurs(*finalName)) {
            continue;
        }
        const QByteArray candidate = encodedPath(dir.filePath(entry));
        const int fd = ::open(candidate.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(candidate.constData());
        }
        ::close(fd);
    }
}

void AtomicFile::save(const QString& path, QByteArrayView bytes, std::optional<unsigned> mode) {
    AtomicFile file(path, mode);
    file.write(bytes);
    file.publish();
}

void AtomicFile::discard() {
    if (m_fd < 0) {
        return;
    }
    if (!m_temporaryPath.isEmpty()) {
        ::unlink(encodedPath(m_temporaryPath).constData());
        m_temporaryPath.clear();
    }
    ::close(m_fd);
    m_fd = -1;
}

void AtomicFile::fail(QStringView what, int error) {
    discard();
    throw Error(
        u"%1 \"%2\": %3"_s.arg(what, QDir::toNativeSeparators(m_path), qt_error_string(error)));
}

}  // namespace tallyport
