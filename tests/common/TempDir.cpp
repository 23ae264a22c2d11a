#include "tests/common/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace tallyport::test {

TempDir::TempDir() {
    EXPECT_TRUE(m_dir.isValid());
}

void TempDir::write(const QString& name, const QByteArray& bytes) const {
    QFile file(filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    file.write(bytes);
}

QByteArray TempDir::read(const QString& name) const {
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace tallyport::test
