/*
 * Reads a whole file through one descriptor, so the type check, the size check and the read all
 * concern the same file even if its name is replaced meanwhile. The descriptor is handed to QFile,
 * which closes it once it holds it. Every refusal throws Error with a Polish message naming the
 * file.
 */
#include "support/ReadRegularFile.h"

#include "support/Error.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr qint64 kChunkSize = 64 * 1024;

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw Error(u"Plik \"%1\" %2"_s.arg(QDir::toNativeSeparators(path), why));
}

[[noreturn]] void refuseTooLarge(const QString& path, qint64 maxSize) {
    refuse(path, u"jest za duży (więcej niż %1 bajtów)"_s.arg(maxSize));
}

}  // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize) {
    // O_NONBLOCK keeps the open of a FIFO that has no writer from waiting.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR (a path component is not a folder) is treated like a missing file.
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::nullopt;
        }
        refuse(path, u"nie daje się odczytać: "_s + qt_error_string(errno));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuse(path, u"nie daje się odczytać: "_s + file.errorString());
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refuse(path, u"nie jest zwykłym plikiem"_s);
    }
    if (status.st_size > maxSize) {
        refuseTooLarge(path, maxSize);
    }
    // The size the file had when opened, then whatever it has grown by since, within the limit.
    QByteArray bytes = file.read(status.st_size);
    // Example: with maxSize 100, a file of 80 bytes when checked that has grown to 130 yields 80
    // bytes, then a chunk of 50, and is refused at 130.
    for (;;) {
        const QByteArray more = file.read(kChunkSize);
        if (more.isEmpty()) {
            break;
        }
        bytes += more;
        if (bytes.size() > maxSize) {
            refuseTooLarge(path, maxSize);
        }
    }
    if (file.error() != QFileDevice::NoError) {
        refuse(path, u"nie daje się odczytać: "_s + file.errorString());
    }
    return bytes;
}

}  // namespace tallyport
