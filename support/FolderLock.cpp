#include "support/FolderLock.h"

#include "support/Error.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr unsigned long kRetryMilliseconds = 50;

// The holder removes the lock file on release; a waiter that locked the removed file must start
// over on the file now at the path.
bool holdsFileAtPath(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat current {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &current) == 0 &&
           held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// The lock file is made writable for everyone, whatever the umask: a network file system locks
// only a file open for writing. One that another user left with fewer rights is locked through
// a read-only descriptor, which a local file system allows.
int openLockFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // Only its owner may change the mode; a file another user made stays as it was made.
        ::fchmod(fd, 0666);
        return fd;
    }
    return errno == EACCES ? ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
}

}  // namespace

FolderLock::FolderLock(const QString& folder, std::chrono::milliseconds wait,
                       const std::function<void()>& whileWaiting)
    : m_path(QDir(folder).filePath(kFileName.toString())) {
    const QByteArray path = QFile::encodeName(m_path);
    const QDeadlineTimer deadline(wait);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    for (;;) {
        m_fd = openLockFile(path);
        if (m_fd < 0) {
            throw Error(u"Nie można zablokować folderu \"%1\": %2"_s.arg(shownFolder,
                                                                         qt_error_string(errno)));
        }
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            if (holdsFileAtPath(m_fd, path)) {
                return;
            }
        } else if (errno != EWOULDBLOCK) {
            const int error = errno;
            ::close(m_fd);
            throw Error(u"Nie można zablokować folderu \"%1\": %2"_s.arg(shownFolder,
                                                                         qt_error_string(error)));
        }
        ::close(m_fd);
        m_fd = -1;
        if (deadline.hasExpired()) {
            throw Error(
                u"Folder \"%1\" jest zajęty przez inny zapis; spróbuj ponownie później"_s.arg(
                    shownFolder));
        }
        if (whileWaiting) {
            whileWaiting();
        }
        QThread::msleep(kRetryMilliseconds);
    }
}

FolderLock::~FolderLock() {
    // Removed while still held, so that no waiter can lock it after us unnoticed.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

}  // namespace tallyport
