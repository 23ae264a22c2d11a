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

// What the Export button does, for the window and the command line alike: runs the export of
// the period into the folder with issue number "1", then stores the folder (and, after a
// success, the period's end) in the global registry when there is one. `observer` hears the
// progress and may cancel; a cancelled export is a failed one. Returns the export file's path;
// throws the export's Error (ExportCancelled when cancelled) after the values are stored.
QString exportPeriod(const QString& iniPath, TOraSession& session, TRegAccess* globalRegistry,
                     const ExportRequest& request, const ExportObserver& observer = {});

// The text the operator sees for a failed export.
QString exportFailureMessage(const QString& errorMessage);

}  // namespace tallyport
