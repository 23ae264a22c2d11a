#pragma once

#include "schema/SchemaUpgrade.h"
#include "upgrade/UpgradeFiles.h"
#include "upgrade/UpgradeStop.h"

#include <QString>

namespace tallyport {

class UpgradeMessages;
class UpgradeRegistry;
class UpgradeServer;

// The schema upgrade of the main module's version check. UpgradeStructures walks the steps from
// the schema's minor number to the target's, running each step's commands from the upgrade
// server (a folder of SQL files) and then its step module; a failing command is appended to the
// step's log ("du_2127_2128.log") and the walk goes on, but the step modules of that step and
// of every later one are skipped. It ends with one message saying whether errors were met and
// in which log, or that the stored version did not reach the target. AlterTables runs the
// numbered changes (TupgAlterTable). Between statements both raise UpgradeStopped when a stop
// is requested.
class SchemaUpgradeDriver final : public SchemaUpgrade {
public:
    SchemaUpgradeDriver(UpgradeFolders folders, UpgradeMessages& messages,
                        UpgradeRegistry& registry, StopRequested stopRequested = {});

    // Raises Error, before the first step, when the upgrade folder is missing or holds a step
    // file of a name that no step reads ("du_2096_2097.sql", "du_2127_2128.SQL"); also when a
    // script cannot be read.
    void UpgradeStructures(TOraSession& session, int fromVersion, int toVersion) override;
    void AlterTables(TOraSession& session) override;

    // Whether everything run so far went through without errors.
    bool Succeeded() const { return m_succeeded; }
    // Why the numbered changes stopped early; empty when they did not.
    const QString& AlterTablesError() const { return m_alterTablesError; }

private:
    // The log of the last step that failed; empty when none did.
    QString walkSteps(UpgradeServer& server, TOraSession& session, int major, int fromMinor,
                      int toMinor);
    void runStepModule(int step, TOraSession& session, const QString& stepLog, QString& failedLog);

    UpgradeFolders m_folders;
    UpgradeMessages& m_messages;
    UpgradeRegistry& m_registry;
    StopRequested m_stopRequested;
    bool m_succeeded = true;
    QString m_alterTablesError;
};

}  // namespace tallyport
