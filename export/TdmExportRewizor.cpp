/*
 * Runs one export from start to end: settings, file name, info header, documents, contractors and
 * trailing lists go into an ExportFile, which is then published with a summary of the sales
 * totals. ExportProgress carries the observer through every stage. RunExport turns the database's
 * cancel error into ExportCancelled, but only when the observer asked to stop.
 */
#include "export/TdmExportRewizor.h"

#include "export/ContractorSection.h"
#include "export/EdiFields.h"
#include "export/ExportCancelled.h"
#include "export/ExportFile.h"
#include "export/ExportFileName.h"
#include "export/ExportProgress.h"
#include "export/InfoHeader.h"
#include "export/SectionOutput.h"
#include "sql/EOraError.h"
#include "support/Error.h"
#include "support/Text.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Schema from which contractor records carry the country code field.
constexpr Money kFirstSchemaWithCountryCode = Money::fromUnits(17700);

}  // namespace

TdmExportRewizor::TdmExportRewizor(const QString& iniPath, ExportDatabase& database, Clock now)
    : InIGlob(iniPath), m_database(database), m_now(std::move(now)) {}

DateTime TdmExportRewizor::currentDateTime() {
    return DateTime::fromQDateTime(QDateTime::currentDateTime());
}

void TdmExportRewizor::ZapiszInfo(const QString& info) {
    InfoFile.append(info);
}

void TdmExportRewizor::resetRun() {
    Lists = {};
    Totals = {};
    InfoFile.clear();
}

void TdmExportRewizor::RunExport(const ExportObserver& observer) {
    ExportProgress progress(observer);
    try {
        run(progress);
    } catch (const EOraError& error) {
        // A statement stopped by the cancel fails with the database's own error for it.
        if (error.ErrorCode() == oraerr::kOperationCancelled && progress.cancelRequested()) {
            // Both conditions are needed: the same error with no pending request stays a database
            // failure.
            throw ExportCancelled();
        }
        throw;
    }
}

void TdmExportRewizor::run(ExportProgress& progress) {
    if (DataOd > DataDo) {
        throw Error(u"Początek okresu eksportu jest późniejszy niż jego koniec"_s);
    }
    // Cleared first, so totals, lists and summary lines never carry over from an earlier call.
    resetRun();
    // A cancel that is already pending stops the run here, before the configuration file is read.
    progress.beginPhase(ExportPhase::Reading);
    const ExportOptions options = ExportOptions::read(InIGlob);
    ExportFilename = exportFileName(Directory, options.PrefixFileName,
                                    options.WstawDateWnazwiePliku, DataOd, DataDo, NrEmisji);
    const std::unique_ptr<ExportSource> dmExport = m_database.openSource();
    dmExport->setDataOd(DataOd);
    dmExport->setDataDo(DataDo);

    ZapiszInfo(ExportFilename);
    ZapiszInfo(QString());
    ZapiszInfo(QString());

    // Waiting for the folder lock, here or in commit, checks for cancel, so a run held up behind
    // another one can still be stopped.
    ExportFile file(ExportFilename, [&progress] { progress.checkCancel(); });
    const ContractorOptions contractorOptions{
        options.EksportowacNIPjakoKodKontrah,
        m_database.schemaVersion() >= kFirstSchemaWithCountryCode};

    SectionOutput header(file.device());
    header << NaglowekInfo(options.header, DataOd, DataDo, m_now());
    // Flushed at once, so the header reaches the device before the sections, which write to it
    // directly.
    header.flush();
    if (options.EksportowacDokRozch) {
        EksportDokumentow(*dmExport, options, Totals, Lists, progress, file.device());
    }
    progress.beginPhase(ExportPhase::Lists);
    if (options.EksportowacKontrah) {
        EksportKontrahentow(*dmExport, contractorOptions, file.device());
    }
    writeTrailingSections(Lists, options.flags, file.device());
    // The last plain cancel check. After it, only the answer to the Publishing phase can still
    // stop the run.
    progress.checkCancel();
    file.commit(summaryText(), [&progress] { progress.beginPhase(ExportPhase::Publishing); });
    progress.finish();
}

// The summary's seven lines: the file's path, two empty lines, then the totals.
QString TdmExportRewizor::summaryText() const {
    QStringList lines = InfoFile;
    lines << u"Faktury: "_s << u"Sprzedaz brutto: "_s + Totals.SprzBruttoFV.toFixed2()
          << u"Sprzedaz netto : "_s + Totals.SprzNettoFV.toFixed2()
          << u"Vat            : "_s + Totals.VATFV.toFixed2();
    return lines.join(u"\r\n") + u"\r\n"_s;
}

}  // namespace tallyport
