/*
 * Runs the export through a CentralExportDatabase over the session and a TdmExportRewizor engine,
 * then records the folder and the period's end in the global registry. exportPeriod joins the two
 * steps, so the registry is written after a success and after an Error alike. The two message
 * builders give the texts the operator sees.
 */
#include "app/ExportAction.h"

#include "app/ExportSettings.h"
#include "export/CentralExportDatabase.h"
#include "export/TdmExportRewizor.h"
#include "support/Error.h"

#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

QString runExport(const QString& iniPath, TOraSession& session, const ExportRequest& request,
                  const ExportObserver& observer) {
    CentralExportDatabase database(session);
    TdmExportRewizor engine(iniPath, database);
    engine.NrEmisji = u"1"_s;
    engine.Directory = request.directory;
    engine.DataOd = request.dataOd;
    engine.DataDo = request.dataDo;
    engine.RunExport(observer);
    return engine.ExportFilename;
}

bool rememberExport(TRegAccess* globalRegistry, const ExportRequest& request, bool succeeded) {
    // A null registry counts as stored, so a run without a registry never reports a lost value.
    return globalRegistry == nullptr ||
           rewizor::storeExport(*globalRegistry, request.directory, request.dataDo, succeeded);
}

ExportOutcome exportPeriod(const QString& iniPath, TOraSession& session, TRegAccess* globalRegistry,
                           const ExportRequest& request, const ExportObserver& observer) {
    QString exportFile;
    try {
        exportFile = runExport(iniPath, session, request, observer);
    } catch (const Error&) {
        rememberExport(globalRegistry, request, false);
        throw;
    }
    return {exportFile, rememberExport(globalRegistry, request, true)};
}

QString exportFailureMessage(const QString& errorMessage) {
    return u"Błąd podczas eksportu: "_s + errorMessage;
}

QString notRememberedMessage(const QString& exportFile) {
    return u"Plik eksportu zapisano (%1), ale nie udało się zapamiętać w bazie danych katalogu "
           u"eksportu (OutputDir) ani końca okresu (DataExportu)."_s.arg(
               QDir::toNativeSeparators(exportFile));
}

}  // namespace tallyport
