#pragma once

#include "support/AtomicFile.h"

#include <QIODevice>
#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>

namespace tallyport {

// An export file that appears under its name whole or not at all, with its summary beside it.
// The sections write into device(); `commit` publishes the file and the summary as a pair (see
// publishPair) under the folder's lock, so that two runs into one folder, or a run killed while
// publishing, never leave the file of one beside the summary of another. Until then an earlier
// file and summary of that name stay as they were; a file never committed leaves nothing.
// Failures throw Error with the path and the system's reason.
class ExportFile {
public:
    // How long a run waits for another one to finish publishing into the same folder.
    static constexpr std::chrono::seconds kFolderLockWait{60};

    // First tidies what killed runs left of this name and its summary. `whileWaiting` is called
    // while the run waits for the folder's lock, here and in commit(); it may throw to stop
    // waiting.
    explicit ExportFile(const QString& path, std::function<void()> whileWaiting = {});

    // The file being written; a failed write returns -1 with the error as its error string.
    QIODevice& device() { return m_file; }

    // Publishes the file and, as "<path>_INFO", its summary. A summary that cannot be written
    // fails the export as the file itself would: the earlier pair stays. `beforePublishing` runs
    // once the folder is locked, right before the first rename; when it throws, nothing is
    // published.
    void commit(QStringView summary, const std::function<void()>& beforePublishing = {});

    static QString summaryPath(const QString& path);

private:
    QString folder() const;

    AtomicFile m_file;
    std::function<void()> m_whileWaiting;
};

}  // namespace tallyport
