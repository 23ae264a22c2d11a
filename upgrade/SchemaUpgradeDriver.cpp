#include "upgrade/SchemaUpgradeDriver.h"

#include "sql/TOraSession.h"
#include "upgrade/ScriptFolderUpgradeServer.h"
#include "upgrade/TdmUpgStep.h"
#include "upgrade/TupgAlterTable.h"
#include "upgrade/UpgradeFiles.h"
#include "upgrade/UpgradeMessages.h"

#include <QDir>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

constexpr int kMinorsPerMajor = 1000;
const QString kTitle = u"Aktualizacja struktur danych"_s;

}  // namespace

SchemaUpgradeDriver::SchemaUpgradeDriver(UpgradeFolders folders, UpgradeMessages& messages,
                                         UpgradeRegistry& registry)
    : m_folders(std::move(folders)), m_messages(messages), m_registry(registry) {}

void SchemaUpgradeDriver::UpgradeStructures(TOraSession& session, int fromVersion, int toVersion) {
    ScriptFolderUpgradeServer server(m_folders.scripts);
    server.GetVersion();
    const QString failedLog = walkSteps(server, session, toVersion / kMinorsPerMajor,
                                        fromVersion % kMinorsPerMajor, toVersion % kMinorsPerMajor);
    if (failedLog.isEmpty()) {
        m_messages.showInfo(kTitle, u"Aktualizacja struktur danych przebiegła pomyślnie."_s);
        return;
    }
    m_succeeded = false;
    m_messages.showWarning(
        kTitle,
        u"W czasie aktualizacji struktur danych wystąpiły błędy!\r\n"
        "Ich treść została zapisana do pliku %1."_s.arg(QDir::toNativeSeparators(failedLog)));
}

QString SchemaUpgradeDriver::walkSteps(UpgradeServer& server, TOraSession& session, int major,
                                       int fromMinor, int toMinor) {
    QString failedLog;
    for (int step = fromMinor + 1; step <= toMinor; ++step) {
        m_messages.stepStarting(major, step - 1, step);
        const QString stepLog =
            QDir(m_folders.logs)
                .filePath(ScriptFolderUpgradeServer::stepFileStem(step) + u".log"_s);
        const int count = server.GetAmountOfCommands(step);
        for (int index = 0; index < count; ++index) {
            const QString command = server.GetCommandNumber(step, index);
            try {
                session.ExecSQL(command);
            } catch (const EOraError& error) {
                appendUpgradeLog(stepLog, command, error.message());
                failedLog = stepLog;
            }
        }
        if (!failedLog.isEmpty() || !TdmUpgStep::HasModule(step)) {
            continue;
        }
        TdmUpgStep module(step, session, m_folders.scripts, m_folders.logs);
        try {
            if (!module.MakeUpgrade()) {
                failedLog = module.LogFilePath();
            }
        } catch (const EOraError& error) {
            appendUpgradeLog(stepLog, u"Dodatkowe moduły"_s, error.message());
        }
    }
    return failedLog;
}

void SchemaUpgradeDriver::AlterTables(TOraSession& session) {
    TupgAlterTable changes(session, m_registry);
    if (!changes.AlterTables()) {
        m_succeeded = false;
        m_alterTablesError = changes.FErrorMessage();
    }
}

}  // namespace tallyport
