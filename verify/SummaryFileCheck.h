#pragma once

#include "verify/ExportFileFacts.h"
#include "verify/Findings.h"

#include <QString>

class QIODevice;

namespace tallyport {

// The summary written beside an export file: the export file's path, two empty lines,
// "Faktury: " and the gross, net and VAT totals. It must name the file checked (and, when the
// name carries the period, that of its [INFO] record) and sum what the file holds. Reads no
// further than an eighth line, each line within the line reader's bound.
void checkSummaryFile(QIODevice& summary, const QString& exportFileName,
                      const ExportFileFacts& facts, Findings& findings);

}  // namespace tallyport
