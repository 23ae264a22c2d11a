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
// publishPair), so that two runs into one folder, or a run killed while publishing, never leave
// the file of one beside the summary of another. Until then an earlier file and summary of that
// name stay as they were; a file never committed leaves nothing. Failures throw Error with the
// path and the system's reason.
class ExportFile {
public:
    // How long a run waits for another one to finish publishing into the same folder.
    static constexpr std::chrono::seconds kFolderLockWait{60};

    explicit ExportFile(const QString& path);

    // The file being written; a failed write returns -1 with the error as its error string.
    QIODevice& device() { return m_file; }

    // Publishes the file and, as "<path>_INFO", its summary. The summary is informative: when it
    // cannot be written the export still counts and no summary is left, rather than an earlier
    // one describing another file. `beforePublishing` runs once both are written and synced, right
    // before the first rename; when it throws, nothing is published.
    void commit(QStringView summary, const std::function<void()>& beforePublishing = {});

    static QString summaryPath(const QString& path);

private:
    AtomicFile m_file;
};

}  // namespace tallyport
