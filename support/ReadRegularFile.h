#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tallyport {

// The whole file at `path`, or nothing when there is no such file: the one way the program reads
// the files a person can put in its way (settings, profiles, upgrade scripts). The file is
// opened without blocking and checked before it is read, so that a pipe cannot hang the program
// and a device (a link to /dev/zero) cannot fill its memory. Throws Error naming the file when
// it is not a regular file (a folder, a pipe, a device), holds more than `maxSize` bytes, or
// cannot be read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxSize);

}  // namespace tallyport
