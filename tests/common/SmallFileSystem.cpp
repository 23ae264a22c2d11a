#include "tests/common/SmallFileSystem.h"

#include <QFile>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/mount.h>

using namespace Qt::StringLiterals;

namespace tallyport::test {

SmallFileSystem::SmallFileSystem(qint64 bytes) {
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                options.constData()) == 0) {
        m_mounted = true;
    } else {
        m_reason = u"cannot mount a small tmpfs here: "_s + qt_error_string(errno);
    }
}

SmallFileSystem::~SmallFileSystem() {
    if (m_mounted) {
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
}

void SmallFileSystem::leaveFree(qint64 bytes) const {
    const qint64 fill = QStorageInfo(m_dir.path()).bytesAvailable() - bytes;
    ASSERT_GE(fill, 0);
    QFile filler(m_dir.filePath(u"filler"_s));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(fill, 'f')), fill);
    ASSERT_TRUE(filler.flush());
}

}  // namespace tallyport::test
