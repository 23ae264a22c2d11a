#pragma once

#include "config/IniFile.h"
#include "export/ExportProgress.h"
#include "export/FormatFlags.h"
#include "export/TrailingLists.h"
#include "source/ExportSource.h"
#include "support/Money.h"

#include <QString>
#include <QStringView>

#include <functional>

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

// Receives the document section in pieces, in order; each ends after a whole document.
using SectionSink = std::function<void(QStringView piece)>;

// The whole document section: for every sales document of the period its header record and
// VAT rows, handed to `sink` about every megabyte so that the section never sits whole in
// memory. Adds to `totals` and `lists` as it goes and counts the documents in `progress`, which
// may stop the walk between documents; database errors throw.
void EksportDokumentow(ExportSource& source, const IniFile& ini, const DocumentOptions& options,
                       SalesTotals& totals, TrailingLists& lists, ExportProgress& progress,
                       const SectionSink& sink);

}  // namespace tallyport
