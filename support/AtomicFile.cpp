#include "support/AtomicFile.h"

#include "support/Error.h"
#include "support/MarkedFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr QStringView kTemporaryKind = u"tmp";
constexpr QStringView kCannotCreate = u"Nie można utworzyć pliku";
constexpr QStringView kCannotWrite = u"Błąd zapisu pliku";

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path);
}

QString temporaryName(const QString& path) {
    return AtomicFile::temporaryPath(path, MarkedFileName::randomToken());
}

// The mode an existing regular file has, which its replacement keeps.
std::optional<unsigned> existingMode(const QString& path) {
    struct stat status {};
    if (::stat(encodedPath(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status.st_mode & 07777;
}

// A regular file at the name that this process may not write, or that has no write bit at all:
// the read-only attribute of Windows, which binds an administrator too.
bool isReadOnly(const QString& path) {
    const QByteArray name = encodedPath(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    return (status.st_mode & 0222) == 0 ||
           (::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

// The name through which an anonymous file is linked into its folder.
QByteArray procPath(int fd) {
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// An anonymous file in `folder`, or -1 where there can be none, or none that could later be given
// a name: that needs /proc, which a system may lack.
int openAnonymous([[maybe_unused]] const QString& folder) {
#ifdef O_TMPFILE
    const int fd = ::open(encodedPath(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 &&
        ::faccessat(AT_FDCWD, procPath(fd).constData(), F_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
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

// Gives an anonymous file the name `path`; false with errno set when it cannot.
bool linkAnonymous(int fd, const QString& path) {
    return ::linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, encodedPath(path).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

AtomicFile::AtomicFile(QString path, std::optional<unsigned> mode)
    : m_path(std::move(path)), m_mode(mode) {}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(OpenMode mode) {
    if (isOpen() || m_fd >= 0 || mode.testAnyFlags(ReadOnly | Append) || !(mode & WriteOnly)) {
        setErrorString(
            u"%1 \"%2\": tylko do zapisu"_s.arg(kCannotCreate, QDir::toNativeSeparators(m_path)));
        return false;
    }
    m_failed = false;
    m_synced = false;
    if (!makeTemporary()) {
        discard();
        return false;
    }
    return QIODevice::open(mode | Unbuffered);
}

bool AtomicFile::makeTemporary() {
    const QString folder = QFileInfo(m_path).absolutePath();
    const QString fileName = QFileInfo(m_path).fileName();
    removeStaleTemporaries(folder, [&](QStringView finalName) { return finalName == fileName; });
    if (isReadOnly(m_path)) {
        return fail(kCannotCreate, EACCES);
    }
    m_fd = openAnonymous(folder);
    if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        return fail(kCannotCreate, errno);
    }
    if (m_fd < 0) {
        // Network shares and some other file systems cannot make anonymous files.
        m_fd = openNamed(m_path, m_temporaryPath);
    }
    if (m_fd < 0) {
        return fail(kCannotCreate, errno);
    }
    const std::optional<unsigned> mode = m_mode ? m_mode : existingMode(m_path);
    if (mode && ::fchmod(m_fd, *mode) != 0) {
        return fail(kCannotCreate, errno);
    }
    return true;
}

qint64 AtomicFile::writeData(const char* data, qint64 size) {
    if (m_failed) {
        return -1;
    }
    qint64 left = size;
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(kCannotWrite, errno);
            return -1;
        }
        data += written;
        left -= written;
    }
    m_synced = false;
    return size;
}

bool AtomicFile::flushToDisk() {
    if (m_failed || m_fd < 0) {
        return false;
    }
    if (!m_synced && ::fsync(m_fd) != 0) {
        return fail(kCannotWrite, errno);
    }
    m_synced = true;
    return true;
}

bool AtomicFile::nameTemporary(const QString& token) {
    if (m_failed || m_fd < 0) {
        return false;
    }
    const QString path = temporaryPath(m_path, token);
    const bool named = m_temporaryPath.isEmpty()
                           ? linkAnonymous(m_fd, path)
                           : ::rename(encodedPath(m_temporaryPath).constData(),
                                      encodedPath(path).constData()) == 0;
    if (!named) {
        return fail(kCannotWrite, errno);
    }
    m_temporaryPath = path;
    return true;
}

bool AtomicFile::commit() {
    if (!flushToDisk() || !moveIntoPlace()) {
        return false;
    }
    syncFolder(QFileInfo(m_path).absolutePath());
    ::close(m_fd);
    m_fd = -1;
    m_temporaryPath.clear();
    QIODevice::close();
    return true;
}

bool AtomicFile::moveIntoPlace() {
    // An anonymous file gets a name of its own first: a link cannot replace a file.
    while (m_temporaryPath.isEmpty()) {
        const QString candidate = temporaryName(m_path);
        if (linkAnonymous(m_fd, candidate)) {
            m_temporaryPath = candidate;
        } else if (errno != EEXIST) {
            return fail(kCannotWrite, errno);
        }
    }
    // rename() replaces whatever entry holds the name, a symbolic link included.
    if (::rename(encodedPath(m_temporaryPath).constData(), encodedPath(m_path).constData()) != 0) {
        return fail(kCannotWrite, errno);
    }
    return true;
}

void AtomicFile::cancelWriting() {
    fail(u"Przerwano zapis pliku", ECANCELED);
    discard();
    QIODevice::close();
}

void AtomicFile::close() {
    cancelWriting();
}

void AtomicFile::save(const QString& path, QByteArrayView bytes, std::optional<unsigned> mode) {
    AtomicFile file(path, mode);
    if (!file.open(WriteOnly) || file.write(bytes.data(), bytes.size()) != bytes.size() ||
        !file.commit()) {
        throw Error(file.errorString());
    }
}

QString AtomicFile::temporaryPath(const QString& path, const QString& token) {
    const QFileInfo info(path);
    return info.dir().filePath(
        MarkedFileName{info.fileName(), kTemporaryKind.toString(), token}.toString());
}

// A temporary file that no live writer holds locked is a leftover of a killed run.
void AtomicFile::removeStaleTemporaries(const QString& folder,
                                        const std::function<bool(QStringView)>& isOurs) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto marked = MarkedFileName::parse(entry);
        if (!marked || marked->kind != kTemporaryKind || !isOurs(marked->finalName)) {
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

// File systems that cannot sync a folder lose nothing more than they would without it.
void AtomicFile::syncFolder(const QString& folder) {
    const int fd = ::open(encodedPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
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

// Keeps the first failure: what follows it is only its consequence.
bool AtomicFile::fail(QStringView what, int error) {
    if (!m_failed) {
        m_failed = true;
        setErrorString(
            u"%1 \"%2\": %3"_s.arg(what, QDir::toNativeSeparators(m_path), qt_error_string(error)));
    }
    return false;
}

}  // namespace tallyport
