/*
 * Drives the schema upgrade. UpgradeStructures first refuses stray step files, then walks each
 * step from the current minor to the target's, executing the script folder's commands and, while
 * no command has failed, the step's module. Database errors are logged and remembered rather than
 * thrown, so the walk runs to its end; afterwards TABLESVER is read back and warnings or a success
 * message are shown. AlterTables hands the numbered changes to TupgAlterTable and keeps its error
 * text. Any failure clears m_succeeded, which callers read later.
 */
#include "upgrade/SchemaUpgradeDriver.h"

#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "upgrade/ScriptFolderUpgradeServer.h"
#include "upgrade/TdmUpgStep.h"
#include "upgrade/TupgAlterTable.h"
#include "upgrade/UpgradeMessages.h"

#include <QDir>
#include <QSet>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

constexpr int kMinorsPerMajor = 1000;
const QString kTitle = u"Aktualizacja struktur danych"_s;

// For example, 2128 gives "2.128" and 2005 gives "2.5", since the minor is not padded.
QString versionText(int version) {
    return u"%1.%2"_s.arg(version / kMinorsPerMajor).arg(version % kMinorsPerMajor);
}

// A step file that no step reads would be skipped without a word and the upgrade would pass
// for done: a "du_"/"dm_" file must carry a name that a step up to the target reads or logs to.
void refuseUnknownStepFiles(const QString& folder, int toMinor) {
    // The known names cover the command file and the module scripts of every step from 1 to the
    // target, each with the .log name it would be logged under.
    QSet<QString> known;
    for (int step = 1; step <= toMinor; ++step) {
        const QString commands = ScriptFolderUpgradeServer::stepFileStem(step);
        known << commands + u".sql"_s << commands + u".log"_s;
        for (const QString& script : TdmUpgStep::ScriptFileNames(step)) {
            known << script << QString(script).replace(u".sql"_s, u".log"_s);
        }
    }
    // Hidden and system files are listed too, so a stray step file is caught whatever its
    // attributes.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : files) {
        // The prefix test ignores case but the lookup is exact, so "du_2127_2128.SQL" is refused
        // rather than passed over.
        const QString prefix = file.left(3).toLower();
        if ((prefix == u"du_"_s || prefix == u"dm_"_s) && !known.contains(file)) {
            throw Error(
                u"Plik %1 w katalogu aktualizacji nie należy do żadnego kroku (nazwy kroku "
                "2.127 -> 2.128: du_2127_2128.sql, dm_2127_2128.sql); aktualizacja nie została "
                "rozpoczęta"_s.arg(QDir::toNativeSeparators(QDir(folder).filePath(file))));
        }
    }
}

// Major × 1000 + minor of TABLESVER; 0 without a row.
int storedVersion(TOraSession& session) {
    TOraQuery query(&session);
    query.SetSQL(u"SELECT MAJVERSION, MINVERSION FROM TABLESVER"_s);
    query.Open();
    // An empty table reads as 0, which is below any positive target, so it is reported as an
    // upgrade that did not happen.
    if (query.IsEmpty()) {
        return 0;
    }
    return static_cast<int>(query.FieldByName(u"MAJVERSION"_s).AsInteger() * kMinorsPerMajor +
                            query.FieldByName(u"MINVERSION"_s).AsInteger());
}

}  // namespace

SchemaUpgradeDriver::SchemaUpgradeDriver(UpgradeFolders folders, UpgradeMessages& messages,
                                         UpgradeRegistry& registry, StopRequested stopRequested)
    : m_folders(std::move(folders)),
      m_messages(messages),
      m_registry(registry),
      m_stopRequested(std::move(stopRequested)) {}

void SchemaUpgradeDriver::UpgradeStructures(TOraSession& session, int fromVersion, int toVersion) {
    ScriptFolderUpgradeServer server(m_folders.scripts);
    // The check comes before any step, so a stray file stops the upgrade before the first command
    // runs.
    refuseUnknownStepFiles(m_folders.scripts, toVersion % kMinorsPerMajor);
    server.GetVersion();
    // Only minors are walked: from 2125 to 2128 runs steps 126, 127 and 128; the major is used
    // only in the step messages.
    const QString failedLog = walkSteps(server, session, toVersion / kMinorsPerMajor,
                                        fromVersion % kMinorsPerMajor, toVersion % kMinorsPerMajor);
    if (!failedLog.isEmpty()) {
        m_succeeded = false;
        m_messages.showWarning(
            kTitle,
            u"W czasie aktualizacji struktur danych wystąpiły błędy!\r\n"
            "Ich treść została zapisana do pliku %1."_s.arg(QDir::toNativeSeparators(failedLog)));
    }
    // Steps whose files are missing run nothing: only the stored version tells that the walk
    // did its work.
    const int reached = storedVersion(session);
    // Both warnings can appear when commands failed and the version also fell short.
    if (reached < toVersion) {
        m_succeeded = false;
        m_messages.showWarning(kTitle,
                               u"Po aktualizacji struktury danych mają wersję %1 zamiast "
                               "%2: aktualizacja nie została wykonana."_s.arg(
                                   versionText(reached), versionText(toVersion)));
    } else if (failedLog.isEmpty()) {
        m_messages.showInfo(kTitle, u"Aktualizacja struktur danych przebiegła pomyślnie."_s);
    }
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
            // UpgradeStopped leaves the walk here, so the version check and messages below are
            // skipped.
            stopIfRequested(m_stopRequested);
            const QString command = server.GetCommandNumber(step, index);
            try {
                session.ExecSQL(command);
            } catch (const EOraError& error) {
                appendUpgradeLog(stepLog, command, error.message());
                failedLog = stepLog;
            }
        }
        if (failedLog.isEmpty() && TdmUpgStep::HasModule(step)) {
            runStepModule(step, session, stepLog, failedLog);
        }
    }
    return failedLog;
}

// A false result names the module's own log as the failing one; a database error thrown outside
// its script goes to the step's log and leaves failedLog as it was.
void SchemaUpgradeDriver::runStepModule(int step, TOraSession& session, const QString& stepLog,
                                        QString& failedLog) {
    TdmUpgStep module(step, session, m_folders, m_registry, m_stopRequested);
    try {
        if (!module.MakeUpgrade()) {
            failedLog = module.LogFilePath();
        }
    } catch (const EOraError& error) {
        appendUpgradeLog(stepLog, u"Dodatkowe moduły"_s, error.message());
    }
}

void SchemaUpgradeDriver::AlterTables(TOraSession& session) {
    TupgAlterTable changes(session, m_registry, m_stopRequested);
    // UpgradeStopped raised by the changes is not caught here and reaches the caller.
    if (!changes.AlterTables()) {
        m_succeeded = false;
        m_alterTablesError = changes.FErrorMessage();
    }
}

}  // namespace tallyport
