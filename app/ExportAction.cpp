#include "app/ExportAction.h"

#include "app/ExportSettings.h"
#include "export/CentralExportDatabase.h"
#include "export/TdmExportRewizor.h"
#include "support/Error.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QString exportPeriod(const QString& iniPath, TOraSession& session, TRegAccess* globalRegistry,
                     const ExportRequest& request, const ExportObserver& observer) {
    CentralExportDatabase database(session);
    TdmExportRewizor engine(iniPath, database);
    engine.NrEmisji = u"1"_s;
    engine.Directory = request.directory;
    engine.DataOd = request.dataOd;
    engine.DataDo = request.dataDo;
    try {
        engine.RunExport(observer);
    } catch (const Error&) {
        if (globalRegistry != nullptr) {
            rewizor::storeExport(*globalRegistry, request.directory, request.dataDo, false);
        }
        throw;
    }
    if (globalRegistry != nullptr) {
        rewizor::storeExport(*globalRegistry, request.directory, request.dataDo, true);
    }
    return engine.ExportFilename;
}

QString exportFailureMessage(const QString& errorMessage) {
    return u"Błąd podczas eksportu: "_s + errorMessage;
}

}  // namespace tallyport
