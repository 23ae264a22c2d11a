#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace tallyport {

// Which file a path names now. On Unix its device and inode, which a file put in its place
// under the same name does not keep; on Windows every file reads as the same one, as a database
// file that is open there can be neither deleted nor replaced.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// None when the path names no file.
std::optional<FileIdentity> fileIdentity(const QString& path);

}  // namespace tallyport
