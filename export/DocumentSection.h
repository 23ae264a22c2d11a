#pragma once

#include "export/ExportOptions.h"
#include "export/ExportProgress.h"
#include "export/TrailingLists.h"
#include "source/ExportSource.h"
#include "support/Money.h"

class QIODevice;

namespace tallyport {

// Sales totals of a run, for the summary: invoices and corrections (kinds 1 and 10) with their
// own stored amounts.
struct SalesTotals {
    Money SprzBruttoFV;
    Money SprzNettoFV;
    Money VATFV;
};

// The whole document section: for every sales document of the period its header record and
// VAT rows, written to `out` in pieces of whole documents so that the section never sits whole
// in memory. Adds to `totals` and `lists` as it goes and counts the documents in `progress`,
// which may stop the walk between documents; database and write errors throw.
void EksportDokumentow(ExportSource& source, const ExportOptions& options, SalesTotals& totals,
                       TrailingLists& lists, ExportProgress& progress, QIODevice& out);

}  // namespace tallyport
