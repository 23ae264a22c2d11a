/*
 * Serves each step's commands from its "du_" file in the folder. The first request for a step
 * reads the file and splits it into statements; later count and command lookups for that step use
 * the cached list.
 */
#include "upgrade/ScriptFolderUpgradeServer.h"

#include "sql/SqlText.h"
#include "support/Error.h"
#include "upgrade/UpgradeFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

ScriptFolderUpgradeServer::ScriptFolderUpgradeServer(QString folder) : m_folder(std::move(folder)) {
    if (!QFileInfo(m_folder).isDir()) {
        throw Error(
            u"Brak katalogu skryptów aktualizacji: %1"_s.arg(QDir::toNativeSeparators(m_folder)));
    }
}

QString ScriptFolderUpgradeServer::GetVersion() {
    return QDir::toNativeSeparators(m_folder);
}

int ScriptFolderUpgradeServer::GetAmountOfCommands(int step) {
    return static_cast<int>(commandsOf(step).size());
}

QString ScriptFolderUpgradeServer::GetCommandNumber(int step, int index) {
    // An index past the end yields an empty string through value().
    return commandsOf(step).value(index);
}

QString ScriptFolderUpgradeServer::stepFileStem(int step) {
    // Step 128 gives "du_2127_2128" and step 5 gives "du_24_25".
    return u"du_2%1_2%2"_s.arg(step - 1).arg(step);
}

const QStringList& ScriptFolderUpgradeServer::commandsOf(int step) {
    auto found = m_commands.find(step);
    if (found == m_commands.end()) {
        const QString script =
            readUpgradeScript(QDir(m_folder).filePath(stepFileStem(step) + u".sql"_s));
        found = m_commands.insert(step, sqltext::splitScript(script));
    }
    return *found;
}

}  // namespace tallyport
