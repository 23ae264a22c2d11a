#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tallyport::test {

// A scratch folder removed with the test, with small helpers for whole-file bytes.
class TempDir {
public:
    TempDir();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace tallyport::test
