/*
 * On Unix, stat gives the device and inode of the file the path names now. Elsewhere only whether
 * it exists is checked.
 */
#include "startup/DatabaseFileIdentity.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tallyport {

std::optional<FileIdentity> fileIdentity(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat status {};
    // Any stat failure, not only a missing file, reads as no file.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino)};
#else
    return QFileInfo::exists(path) ? std::optional(FileIdentity{}) : std::nullopt;
#endif
}

}  // namespace tallyport
