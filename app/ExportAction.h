#pragma once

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
// success, the period's end) in the global registry when there is one. Returns the export
// file's path; throws the export's Error after the values are stored.
QString exportPeriod(const QString& iniPath, TOraSession& session, TRegAccess* globalRegistry,
                     const ExportRequest& request);

// The text the operator sees for a failed export.
QString exportFailureMessage(const QString& errorMessage);

}  // namespace tallyport
