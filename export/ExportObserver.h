#pragma once

#include <QtGlobal>

#include <functional>

namespace tallyport {

// What the caller of an export run hears and says while it runs. Both are optional.
struct ExportObserver {
    // Documents written so far and the documents of the period: at most about every 100 ms and
    // once at the end.
    std::function<void(qsizetype written, qsizetype total)> progress;
    // Asked between documents, often: keep it cheap. True stops the run as a failure.
    std::function<bool()> cancelRequested;
};

}  // namespace tallyport
