#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>

namespace tallyport {

// Keeps two processes from publishing files into one folder at the same time: an exclusive lock
// on an empty lock file in the folder, held for the life of this object and released by the
// system when a holder dies, so no lock outlives its process. Every user who may write in the
// folder may take it, also on a lock file that another user's killed run left behind. A live
// holder is waited for up to `wait`, calling `whileWaiting` about every 50 ms, which may throw to
// stop waiting (a cancel); when the wait runs out, or the lock file cannot be made, Error names
// the folder.
class FolderLock {
public:
    static constexpr QStringView kFileName = u".tallyport.lock";

    FolderLock(const QString& folder, std::chrono::milliseconds wait,
               const std::function<void()>& whileWaiting = {});
    ~FolderLock();

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace tallyport
