#pragma once

#include "verify/ExportFileFacts.h"
#include "verify/Findings.h"

#include <QString>

#include <optional>

namespace tallyport {

// One check of an export file and its summary, read once from start to end: everything that
// keeps the accounting program from importing the file as the export wrote it.
struct ExportFileVerification {
    Findings findings;
    ExportFileFacts facts;
    QString exportPath;
    std::optional<QString> summaryPath;  // the summary checked, if any

    // Checks `path` and the summary named by `summaryPath`, or else the "<path>_INFO" beside it
    // when there is one. Throws Error when either file cannot be read.
    static ExportFileVerification run(const QString& path,
                                      const std::optional<QString>& summaryPath = std::nullopt);
};

}  // namespace tallyport
