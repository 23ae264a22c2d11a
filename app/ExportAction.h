#pragma once

#include "export/ExportObserver.h"
#include "support/DateTime.h"

#include <QString>

namespace tallyport {

class TOraSession;
class TRegAccess;

struct ExportRequest {
    QString directory;
    DateTime dataOd;
    DateTime dataDo;
};

// Runs the export of the period into the folder with issue number "1" and returns the export
// file's path. `observer` hears the progress and may cancel; a run that the cancel stopped (a
// cancelled statement included) throws ExportCancelled, any other failure the export's Error.
QString runExport(const QString& iniPath, TOraSession& session, const ExportRequest& request,
                  const ExportObserver& observer = {});

// After a run, in the global registry when there is one: the folder always, the period's end
// only after a success, so that a failed run never reads as an exported period. False when a
// value could not be stored.
bool rememberExport(TRegAccess* globalRegistry, const ExportRequest& request, bool succeeded);

struct ExportOutcome {
    QString exportFile;
    bool remembered = true;  // false: the file stands, but the registry values were not stored
};

// What the Export button does, for the window and the command line alike: runExport, then
// rememberExport (also after a failure, before the export's Error is thrown on).
ExportOutcome exportPeriod(const QString& iniPath, TOraSession& session, TRegAccess* globalRegistry,
                           const ExportRequest& request, const ExportObserver& observer = {});

// The text the operator sees for a failed export.
QString exportFailureMessage(const QString& errorMessage);
// The text for an export whose file stands but whose folder and period were not stored.
QString notRememberedMessage(const QString& exportFile);

}  // namespace tallyport
