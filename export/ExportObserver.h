#pragma once

#include <QtGlobal>

#include <functional>

namespace tallyport {

// The stages of a run, in order, as the operator follows them.
enum class ExportPhase {
    Reading,     // the period's documents are being read; nothing written yet
    Documents,   // the documents are written, with progress reports
    Lists,       // the contractors and the trailing lists are written
    Publishing,  // the file is whole and synced and is being put under its name
};

// What the caller of an export run hears and says while it runs. All are optional.
struct ExportObserver {
    // Documents written so far and the documents of the period: once the total is known, then at
    // most about every 100 ms, and once at the end.
    std::function<void(qsizetype written, qsizetype total)> progress;
    // Asked between documents, often: keep it cheap. True stops the run as a failure.
    std::function<bool()> cancelRequested;
    // A stage begins; false stops the run as cancelled. Publishing begins right after the last
    // look at cancelRequested and is the point of no return: a caller that answers it under the
    // lock its cancel takes leaves no moment where a cancel would be neither obeyed nor refused.
    std::function<bool(ExportPhase)> phaseBegins;
};

}  // namespace tallyport
