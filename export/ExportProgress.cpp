/*
 * Drives an ExportObserver for one run. Each phase checks for cancel before it is announced.
 * Document counts are reported at most once per 100 ms, with reports forced when the total is set
 * and at the end.
 */
#include "export/ExportProgress.h"

#include "export/ExportCancelled.h"

namespace tallyport {

namespace {

constexpr qint64 kReportIntervalMs = 100;

}  // namespace

ExportProgress::ExportProgress(const ExportObserver& observer) : m_observer(observer) {
    m_sinceReport.start();
}

bool ExportProgress::cancelRequested() const {
    // With no callback set, a cancel is never requested.
    return m_observer.cancelRequested && m_observer.cancelRequested();
}

void ExportProgress::checkCancel() const {
    if (cancelRequested()) {
        throw ExportCancelled();
    }
}

void ExportProgress::setTotal(qsizetype total) {
    m_total = total;
    beginPhase(ExportPhase::Documents);
    // Reports at once, so the caller sees 0 of `total` before the first document.
    report();
}

void ExportProgress::beginPhase(ExportPhase phase) const {
    checkCancel();
    if (m_observer.phaseBegins && !m_observer.phaseBegins(phase)) {
        throw ExportCancelled();
    }
}

void ExportProgress::documentWritten() {
    ++m_written;
    if (m_sinceReport.hasExpired(kReportIntervalMs)) {
        report();
    }
}

void ExportProgress::finish() {
    report();
}

void ExportProgress::report() {
    if (m_observer.progress) {
        m_observer.progress(m_written, m_total);
    }
    m_sinceReport.restart();
}

}  // namespace tallyport
