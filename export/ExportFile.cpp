/*
 * Makes the export file appear whole or not at all. The constructor first finishes, under the
 * folder lock, a pair that a killed run left half published. It then removes stale temporaries of
 * the two names and opens the file. commit syncs the file, writes the summary beside it and
 * renames both under the lock.
 */
#include "export/ExportFile.h"

#include "support/Error.h"
#include "support/FolderLock.h"
#include "support/PairPublishing.h"
#include "support/Text.h"

#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

ExportFile::ExportFile(const QString& path, std::function<void()> whileWaiting)
    : m_file(path), m_whileWaiting(std::move(whileWaiting)) {
    const QString infoPath = summaryPath(path);
    // Before the temporary files of a killed run are taken for leftovers: the export's says
    // whether it was replaced.
    if (hasInterruptedPair(infoPath)) {
        const FolderLock lock(folder(), kFolderLockWait, m_whileWaiting);
        finishInterruptedPair(path, infoPath);
    }
    const QString exportName = QFileInfo(path).fileName();
    const QString summaryName = QFileInfo(infoPath).fileName();
    // Only temporaries of this export and its summary are removed; those of other names in the
    // folder are left alone.
    AtomicFile::removeStaleTemporaries(
        folder(), [&](QStringView name) { return name == exportName || name == summaryName; });
    if (!m_file.open(QIODevice::WriteOnly)) {
        throw Error(m_file.errorString());
    }
}

QString ExportFile::summaryPath(const QString& path) {
    // "out/FV7.epp" gives "out/FV7.epp_INFO".
    return path + u"_INFO"_s;
}

QString ExportFile::folder() const {
    return QFileInfo(m_file.fileName()).absolutePath();
}

void ExportFile::commit(QStringView summaryText, const std::function<void()>& beforePublishing) {
    // Everything that can fail for want of space happens before the folder is locked.
    if (!m_file.flushToDisk()) {
        throw Error(m_file.errorString());
    }
    AtomicFile summary(summaryPath(m_file.fileName()));
    const QByteArray bytes = toWindows1250(summaryText);
    if (!summary.open(QIODevice::WriteOnly) || summary.write(bytes) != bytes.size() ||
        !summary.flushToDisk()) {
        throw Error(summary.errorString());
    }
    const FolderLock lock(folder(), kFolderLockWait, m_whileWaiting);
    // Runs with the lock held, so no other run can publish between this call and the renames.
    if (beforePublishing) {
        beforePublishing();
    }
    publishPair(m_file, summary);
}

}  // namespace tallyport
