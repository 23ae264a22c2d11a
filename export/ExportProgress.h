#pragma once

#include "export/ExportObserver.h"

#include <QElapsedTimer>

namespace tallyport {

// The run's side of an ExportObserver: announces the stages, counts the documents written,
// reports the count about every 100 ms, and turns a cancel request into ExportCancelled.
class ExportProgress {
public:
    explicit ExportProgress(const ExportObserver& observer);

    // The documents' stage begins with its total.
    void setTotal(qsizetype total);
    // Whether the caller asked to stop; cheap.
    bool cancelRequested() const;
    // Between documents: throws ExportCancelled when the caller asked to stop.
    void checkCancel() const;
    // Looks at the cancel request, then tells the caller; throws ExportCancelled when either
    // says stop.
    void beginPhase(ExportPhase phase) const;
    void documentWritten();
    // The last report, with the final count.
    void finish();

private:
    void report();

    const ExportObserver& m_observer;
    QElapsedTimer m_sinceReport;
    qsizetype m_written = 0;
    qsizetype m_total = 0;
};

}  // namespace tallyport
