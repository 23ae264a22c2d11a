#include "export/ExportFile.h"

#include "support/Error.h"
#include "support/PairPublishing.h"
#include "support/Text.h"

#include <QFileInfo>

#include <memory>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The summary written and synced, ready to publish, or nothing when it cannot be written.
std::unique_ptr<AtomicFile> preparedSummary(const QString& path, QStringView summary) {
    auto file = std::make_unique<AtomicFile>(path);
    const QByteArray bytes = toWindows1250(summary);
    if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() ||
        !file->flushToDisk()) {
        return nullptr;
    }
    return file;
}

}  // namespace

ExportFile::ExportFile(const QString& path) : m_file(path) {
    const QString folder = QFileInfo(path).absolutePath();
    // What a killed run left half published is repaired before its temporary files could be
    // taken for leftovers. Export names carry the period, so leftovers may bear another name.
    finishInterruptedPublishing(folder, kFolderLockWait);
    AtomicFile::removeStaleTemporaries(folder, [](QStringView name) {
        return name.endsWith(u".epp") || name.endsWith(u".epp_INFO");
    });
    if (!m_file.open(QIODevice::WriteOnly)) {
        throw Error(m_file.errorString());
    }
}

QString ExportFile::summaryPath(const QString& path) {
    return path + u"_INFO"_s;
}

void ExportFile::commit(QStringView summaryText, const std::function<void()>& beforePublishing) {
    // Everything that can fail for want of space happens before the folder is locked.
    if (!m_file.flushToDisk()) {
        throw Error(m_file.errorString());
    }
    const QString infoPath = summaryPath(m_file.fileName());
    const std::unique_ptr<AtomicFile> summary = preparedSummary(infoPath, summaryText);
    if (beforePublishing) {
        beforePublishing();
    }
    publishPair(m_file, summary.get(), infoPath, kFolderLockWait);
}

}  // namespace tallyport
