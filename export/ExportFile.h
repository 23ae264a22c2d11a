#pragma once

#include <QSaveFile>
#include <QString>
#include <QStringView>

namespace tallyport {

// An output file written in Windows-1250 that appears under its name only when complete:
// blocks go to a temporary file in the same folder, and `commit` moves it over the final name.
// Until then an older file of that name stays as it was; a file never committed is removed.
// Failures throw Error with the path and the system's reason.
class ExportFile {
public:
    explicit ExportFile(const QString& path);

    void append(QStringView block);
    // The temporary file, for writers that stream to a device; `commit` still publishes it.
    QIODevice& device() { return m_file; }
    void commit();

private:
    [[noreturn]] void fail(QStringView what);

    QSaveFile m_file;
};

}  // namespace tallyport
