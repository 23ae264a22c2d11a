#pragma once

#include "tests/common/TempDir.h"

#include <QString>

namespace tallyport::test {

// A folder on a file system of its own with room for `bytes` (a tmpfs mounted over a scratch
// folder), for tests of a full disk. Needs the right to mount; `available()` says whether it is
// there and `reason()` why not.
class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 bytes);
    ~SmallFileSystem();

    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool available() const { return m_mounted; }
    const QString& reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Takes all but `bytes` of the free room with a file of its own.
    void leaveFree(qint64 bytes) const;

private:
    TempDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};

}  // namespace tallyport::test
