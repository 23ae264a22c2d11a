#include "export/ExportFile.h"

#include "support/Error.h"
#include "support/FolderLock.h"
#include "support/Text.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The summary made ready to publish, or nothing when it cannot be written.
std::unique_ptr<AtomicFile> preparedSummary(const QString& path, QStringView summary) {
    try {
        auto file = std::make_unique<AtomicFile>(path);
        file->write(toWindows1250(summary));
        file->sync();
        return file;
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace

ExportFile::ExportFile(const QString& path) : m_file(path) {
    // Export names carry the period, so a killed run's leftovers may bear another name.
    AtomicFile::removeStaleTemporaries(QFileInfo(path).absolutePath(), [](QStringView name) {
        return name.endsWith(u".epp") || name.endsWith(u".epp_INFO");
    });
}

void ExportFile::append(QStringView block) {
    m_file.write(toWindows1250(block));
}

QString ExportFile::summaryPath(const QString& path) {
    return path + u"_INFO"_s;
}

void ExportFile::commit(QStringView summaryText) {
    // Everything that can fail for want of space happens before the lock is taken.
    m_file.sync();
    const QString infoPath = summaryPath(m_file.path());
    const std::unique_ptr<AtomicFile> summary = preparedSummary(infoPath, summaryText);

    const FolderLock lock(QFileInfo(m_file.path()).absolutePath(), kFolderLockWait);
    // The earlier summary goes first: an interruption leaves a file without a summary, never
    // one with the summary of another run.
    QFile::remove(infoPath);
    m_file.publish();
    if (summary) {
        try {
            summary->publish();
        } catch (const Error&) {
            // Informative only; the export stands.
        }
    }
}

}  // namespace tallyport
