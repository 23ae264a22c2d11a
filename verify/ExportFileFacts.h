#pragma once

#include "verify/DocumentTotals.h"

#include <QString>

namespace tallyport {

// What the checks of the export file learned that its summary must agree with.
struct ExportFileFacts {
    QString periodStart;  // "YYYYMMDD" of the [INFO] record; empty when it is unreadable
    QString periodEnd;
    qsizetype documents = 0;
    qsizetype contractors = 0;
    // The summary's totals: the headers of invoices and corrections, prepayment documents not
    // counted. A correction of a named document carries only its change, while the summary
    // counts its own totals: then the file cannot tell what the summary must say.
    Amounts counted;
    bool countedKnown = true;
};

}  // namespace tallyport
