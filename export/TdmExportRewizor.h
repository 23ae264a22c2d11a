#pragma once

#include "config/IniFile.h"
#include "export/DocumentSection.h"
#include "export/ExportDatabase.h"
#include "export/ExportObserver.h"
#include "export/TrailingLists.h"
#include "support/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tallyport {

class ExportProgress;

// The export engine: one run writes the EDI++ file of a period and the summary beside it.
// Set the inputs, call RunExport once, destroy the engine.
class TdmExportRewizor {
public:
    using Clock = std::function<DateTime()>;

    // `InIGlob` reads the configuration file at `iniPath`, once at the start of each run; `now`
    // gives the export date.
    TdmExportRewizor(const QString& iniPath, ExportDatabase& database, Clock now = currentDateTime);

    // Writes `ExportFilename` and its summary, telling `observer` how far it is. Throws Error when
    // the file cannot be written whole, ExportCancelled when the run stopped because `observer`
    // asked it to (a statement the cancel stopped included; any other failure stays itself); the
    // final name then holds whatever it held before the run.
    void RunExport(const ExportObserver& observer = {});
    void ZapiszInfo(const QString& info);

    static DateTime currentDateTime();

    const IniFile InIGlob;
    QString ExportFilename;
    QString Directory;
    QString NrEmisji;
    DateTime DataOd;
    DateTime DataDo;

private:
    void run(ExportProgress& progress);
    void resetRun();
    QString summaryText() const;

    ExportDatabase& m_database;
    Clock m_now;

    QStringList InfoFile;
    SalesTotals Totals;
    TrailingLists Lists;
};

}  // namespace tallyport
