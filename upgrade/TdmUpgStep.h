#pragma once

#include "upgrade/UpgradeFiles.h"
#include "upgrade/UpgradeStop.h"

#include <QString>
#include <QStringList>

namespace tallyport {

class TOraSession;
class UpgradeRegistry;

// The step module of one schema upgrade step: the work that follows the upgrade server's
// commands of the step. Its script comes from the upgrade folder, named after the module
// ("dm_2127_2128.sql" for step 128); a failing statement is appended with its error to the
// module's log ("dm_2127_2128.log" in the log folder) and the script goes on. A few steps check
// or add something before or after their script.
class TdmUpgStep {
public:
    // Steps 51, 52, 53, 62, 64, 71, 72, 74 to 76 and 81 to 128 have a module.
    static bool HasModule(int step);
    // The names of the upgrade folder's files that the step's module may run.
    static QStringList ScriptFileNames(int step);

    TdmUpgStep(int step, TOraSession& session, UpgradeFolders folders, UpgradeRegistry& registry,
               StopRequested stopRequested = {});

    // False when a statement of a script failed with an error the step does not tolerate, or a
    // script could not be run at all. Database errors of the work before the script reach the
    // caller; so does UpgradeStopped, raised between statements when a stop is requested.
    bool MakeUpgrade();
    // "2127_2128" for step 128.
    QString Suffix() const;
    QString LogFilePath() const;

private:
    enum class Errors { Counted, Ignored };

    void addVatRate256();
    void createTableWithoutColumn(const QString& table, const QString& column);
    void migratePaymentTerminalSettingsOnce();
    // False when a statement failed with an error that counts.
    bool runScript(const QString& fileName, Errors errors);
    bool tolerates(int oraErrorNumber) const;

    int m_step;
    TOraSession& m_session;
    UpgradeFolders m_folders;
    UpgradeRegistry& m_registry;
    StopRequested m_stopRequested;
    bool m_isError = false;
};

}  // namespace tallyport
