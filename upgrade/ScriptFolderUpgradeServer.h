#pragma once

#include "upgrade/UpgradeServer.h"

#include <QHash>
#include <QStringList>

namespace tallyport {

// The upgrade server as a folder of SQL files, one per step, named like the step's log:
// "du_2127_2128.sql" holds the commands of step 128, separated as in any script (";" or a "/"
// line). A step without a file has no commands. Files are read as UTF-8, each once.
class ScriptFolderUpgradeServer final : public UpgradeServer {
public:
    // Raises Error when the folder does not exist.
    explicit ScriptFolderUpgradeServer(QString folder);

    // The folder's path.
    QString GetVersion() override;
    // Raises Error when the step's file exists but cannot be read.
    int GetAmountOfCommands(int step) override;
    QString GetCommandNumber(int step, int index) override;

    // "du_2127_2128" for step 128; the step's log carries the same name.
    static QString stepFileStem(int step);

private:
    const QStringList& commandsOf(int step);

    QString m_folder;
    QHash<int, QStringList> m_commands;
};

}  // namespace tallyport
