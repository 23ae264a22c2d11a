#pragma once

#include "config/IniFile.h"
#include "export/FormatFlags.h"
#include "export/TrailingLists.h"
#include "source/ExportSource.h"
#include "support/Money.h"

#include <QString>

namespace tallyport {

// What the run passes to the document writer.
struct DocumentOptions {
    FormatFlags flags;
    bool ExportNIPjakoKodKontrah = false;
    QString NrMag;
};

// Sales totals of a run, for the summary: invoices and corrections (kinds 1 and 10) with their
// own stored amounts.
struct SalesTotals {
    Money SprzBruttoFV;
    Money SprzNettoFV;
    Money VATFV;
};

// The whole document section: for every sales document of the period its header record and
// VAT rows. Adds to `totals` and `lists` as it goes; database errors throw.
QString EksportDokumentow(ExportSource& source, const IniFile& ini, const DocumentOptions& options,
                          SalesTotals& totals, TrailingLists& lists);

}  // namespace tallyport
