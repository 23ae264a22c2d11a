#pragma once

#include "schema/SchemaUpgrade.h"

#include <QString>

namespace tallyport {

class UpgradeMessages;
class UpgradeRegistry;
class UpgradeServer;

struct UpgradeFolders {
    QString scripts;  // the upgrade server's SQL files and the step modules' scripts
    QString logs;     // where the step logs go: the program's folder
};

// The schema upgrade of the main module's version check. UpgradeStructures walks the steps from
// the schema's minor number to the target's, running each step's commands from the upgrade
// server (a folder of SQL files) and then its step module; a failing command is appended to the
// step's log ("du_2127_2128.log") and the walk goes on, but the step modules of that step and
// of every later one are skipped. It ends with one message saying whether errors were met and
// in which log. AlterTables runs the numbered changes (TupgAlterTable).
class SchemaUpgradeDriver final : public SchemaUpgrade {
public:
    SchemaUpgradeDriver(UpgradeFolders folders, UpgradeMessages& messages,
                        UpgradeRegistry& registry);

    // Raises Error when the upgrade folder is missing or a script cannot be read.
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

    UpgradeFolders m_folders;
    UpgradeMessages& m_messages;
    UpgradeRegistry& m_registry;
    bool m_succeeded = true;
    QString m_alterTablesError;
};

}  // namespace tallyport
