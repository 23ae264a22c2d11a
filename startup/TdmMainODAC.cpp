/*
 * Implements the main database module. The constructor runs ConnectToDataBase, which retries the
 * services' connector on the services' clock until the settings' deadline. After each database
 * error it asks diagnoseConnectFailure whether to stop, show a message, wait briefly or start the
 * local database, and it claims the process-wide instance when the run completes. The module then
 * serves transactions, a cache of table components kept by number and mode, catalogue checks of
 * required tables and procedures, and the schema-version check with an optional upgrade. Every
 * text that reaches the log or a message first passes through withoutPassword.
 */
#include "startup/TdmMainODAC.h"

#include "schema/RequiredSchemaObjects.h"
#include "schema/SchemaUpgrade.h"
#include "sql/ConnectionTarget.h"
#include "sql/access/Catalog.h"
#include "sql/access/TOraQuery.h"
#include "startup/ConnectFailureDiagnosis.h"
#include "startup/ConnectionWait.h"
#include "startup/HiddenPassword.h"
#include "startup/MainModuleSettings.h"
#include "startup/MessageSink.h"
#include "startup/ProfileSession.h"
#include "startup/ServerLocation.h"
#include "support/Text.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// Slept after every failed attempt that will be retried, before any diagnostic action of that
// attempt runs.
constexpr milliseconds kRetryWait{5000};
// Slept on top of kRetryWait, only when the diagnosis asks for a brief wait and RetryDiagnostics
// is on.
constexpr milliseconds kBriefWait{100};
// Errors that are not the database's own are shown and raised from this failure on.
constexpr int kTolerableOtherErrors = 2;

// Uses the project's own message for an Error and falls back to what(), read in the local 8-bit
// encoding, for any other exception.
QString messageOf(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error)) {
        return own->message();
    }
    return QString::fromLocal8Bit(error.what());
}

// What SchemaVersion reports when TablesVer has no row or cannot be read; VersionText shows it as
// 2.0 (2000 / 1000 = 2, 2000 % 1000 = 0).
constexpr int kOldestSchemaVersion = 2000;

// Shows the waits of one connection run to whoever watches them, and tells them when it ends.
class WaitShown {
public:
    explicit WaitShown(ConnectionWait* wait) : m_wait(wait) {}
    // ended() is sent only if retrying() reached a watcher, and it runs on every exit of the
    // connection run, a rethrown error included, because the object lives on ConnectToDataBase's
    // stack.
    ~WaitShown() {
        if (m_shown) {
            m_wait->ended();
        }
    }
    WaitShown(const WaitShown&) = delete;
    WaitShown& operator=(const WaitShown&) = delete;

    void retrying(const QString& diagnosis, milliseconds left) {
        if (m_wait != nullptr) {
            m_shown = true;
            m_wait->retrying(diagnosis, left);
        }
    }
    bool stopRequested() const { return m_wait != nullptr && m_wait->stopRequested(); }

private:
    ConnectionWait* m_wait;
    bool m_shown = false;
};

}  // namespace

// Catching here keeps construction from ever failing: a second instance's EMainODAC or a rethrown
// failure is only stored, password hidden, as LastConnectFailure and logged with code -1.
TdmMainODAC::TdmMainODAC(MainModuleServices services) : m_services(std::move(services)) {
    try {
        ConnectToDataBase();
    } catch (const std::exception& error) {
        m_lastConnectFailure = withoutPassword(messageOf(error));
        log(-1, u"TdmMainODAC.dmMainDatabaseCreate "_s + messageOf(error));
    }
}

// Releases the process-wide claim only if it belongs to this instance, so a later module can
// connect; tables close before the session disconnects, and each step is guarded on its own so one
// failing still lets the other run.
TdmMainODAC::~TdmMainODAC() {
    if (s_connectedInstance == this) {
        s_connectedInstance = nullptr;
    }
    try {
        CloseDBAccessTables();
    } catch (...) {
        // The session goes anyway.
    }
    try {
        m_session.Disconnect();
    } catch (...) {
        // Nothing more to release.
    }
}

void TdmMainODAC::ConnectToDataBase() {
    if (s_connectedInstance != nullptr) {
        throw EMainODAC(
            u"Próba ponownego zainicjowania obiektu dmMainODAC. Prawdopodobnie dodałeś go do "
            "projektu i jest on tworzony automatycznie przez projekt, a powinien być inicjowany "
            "tylko poprzez DBManagera!"_s);
    }
    // Frees every cached table component of an earlier run, so GetTable builds new ones for this
    // connection.
    m_tables = {};
    m_lastConnectFailure.clear();
    configureSession();
    const ConnectionSwitches& switches = m_services.settings.switches;
    Clock& clock = m_services.clock;
    // An absolute clock reading: with ConnectDeadline 60000 ms and now at 1000 ms it is 61000 ms,
    // and each wait shows the watcher 61000 minus the time then.
    const milliseconds deadline = clock.now() + switches.ConnectDeadline;
    // Counts database errors and other failures of this run alike; it feeds diagnoseConnectFailure
    // and the kTolerableOtherErrors limit.
    m_errorCount = 0;
    WaitShown waitShown(m_services.wait);
    // Before the wait for the next attempt; false when the operator stopped the attempts.
    const auto waitForNextAttempt = [&](const QString& diagnosis) {
        waitShown.retrying(diagnosis, deadline - clock.now());
        clock.sleep(kRetryWait);
        return !waitShown.stopRequested();
    };
    for (;;) {
        try {
            m_services.connect(m_session);
        } catch (const EOraError& error) {
            ++m_errorCount;
            const QString text = withoutPassword(error.message());
            log(error.ErrorCode(), text);
            // Also counts as permanent an error that waitingCannotMend judges unmendable, given
            // whether the server runs on this machine.
            const bool permanent =
                error.Permanent() || waitingCannotMend(error.ErrorCode(), serverOnThisMachine());
            const ConnectFailureAction action =
                diagnoseConnectFailure(error.ErrorCode(), text, m_errorCount, permanent);
            m_lastConnectFailure = action.diagnosis;
            // Without RetryDiagnostics a diagnosis that says stop is ignored, and retries go on
            // until the deadline or the watcher stops them.
            if (switches.RetryDiagnostics && action.stop) {
                // Not claimed as the process's instance: a start-up after the cause is mended
                // may connect.
                showEndingFailure(action.diagnosis);
                return;
            }
            // One attempt was asked for: there is nothing to wait for.
            if (switches.StopOnFirstError || !waitForNextAttempt(action.diagnosis)) {
                return;
            }
            // These actions come after the five-second wait, just before the next attempt;
            // startLocalDatabase runs only when the diagnosis asks for it and the services provide
            // one.
            if (switches.RetryDiagnostics) {
                if (action.waitBriefly) {
                    clock.sleep(kBriefWait);
                }
                if (action.show) {
                    ShowErrorMessage(action.diagnosis);
                }
                if (action.startLocalDatabase && m_services.startLocalDatabase) {
                    m_services.startLocalDatabase();
                }
            }
        } catch (const std::exception& error) {
            ++m_errorCount;
            m_lastConnectFailure = withoutPassword(messageOf(error));
            // The count is shared with database errors, so with a limit of 2 a non-database
            // failure ends the run once the run has had three failures of any kind, e.g. one
            // database error and then two others.
            if (m_errorCount > kTolerableOtherErrors || switches.StopOnFirstError) {
                showEndingFailure(messageOf(error));
                throw;
            }
            if (!waitForNextAttempt(m_lastConnectFailure)) {
                return;
            }
        }
        // A connect that raised nothing reaches this check at once; reaching the deadline also
        // claims the instance, connected or not.
        if (clock.now() >= deadline || m_session.Connected()) {
            s_connectedInstance = this;
            rememberDatabaseFile();
            return;
        }
    }
}

// Takes the target and the password from the settings' profile; the password is kept so every log
// line and message can hide it.
void TdmMainODAC::configureSession() {
    const TRecVantoraProfile& profile = m_services.settings.connection.profile;
    setSessionTargetFromProfile(m_session, profile);
    m_password = profile.DBPassword;
}

// Tells waitingCannotMend whether the server is local; a target that resolves to nothing throws
// EOraError and counts as no local server.
bool TdmMainODAC::serverOnThisMachine() const {
    try {
        return tallyport::serverOnThisMachine(
            resolveConnectionTarget(m_session.Server(), m_session.Direct(), m_session.Aliases()));
    } catch (const EOraError&) {
        return false;  // names nothing: no server anywhere
    }
}

// Records an identity only for a connected embedded-file session; otherwise it stays empty and
// ReconnectIfDatabaseFileReplaced returns at once.
void TdmMainODAC::rememberDatabaseFile() {
    m_databaseFile.reset();
    if (!m_session.Connected() || m_session.Way() != ConnectionWay::SqliteFile) {
        return;
    }
    m_databaseFilePath =
        resolveConnectionTarget(m_session.Server(), m_session.Direct(), m_session.Aliases())
            .sqliteFile;
    m_databaseFile = fileIdentity(m_databaseFilePath);
}

void TdmMainODAC::ReconnectIfDatabaseFileReplaced() {
    if (!m_databaseFile || fileIdentity(m_databaseFilePath) == m_databaseFile) {
        return;
    }
    if (!fileIdentity(m_databaseFilePath)) {
        throw Error(
            u"Plik bazy danych %1 został usunięty po połączeniu z nim"_s.arg(m_databaseFilePath));
    }
    // Reconnects with a single attempt of the services' connector, without the retry loop; cached
    // tables stay but closed, and the new file's identity replaces the old one.
    CloseDBAccessTables();
    m_session.Disconnect();
    m_services.connect(m_session);
    rememberDatabaseFile();
}

bool TdmMainODAC::CheckConnection() {
    try {
        if (m_session.Connected()) {
            m_session.Ping();
        } else {
            m_services.connect(m_session);
        }
        return m_session.Connected();
    } catch (const std::exception& error) {
        log(0, u"CheckConnection "_s + withoutPassword(messageOf(error)));
        return false;
    }
}

void TdmMainODAC::Disconnect() {
    m_session.Disconnect();
}

bool TdmMainODAC::Ping() {
    if (!m_session.Connected()) {
        return false;
    }
    try {
        m_session.Ping();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TdmMainODAC::StartTransaction() {
    // A non-zero LastError rolls the open transaction back; otherwise its work is committed before
    // the new one starts.
    if (m_session.InTransaction()) {
        if (m_session.LastError() != 0) {
            m_session.Rollback();
        } else {
            m_session.Commit();
        }
    }
    m_session.StartTransaction();
}

void TdmMainODAC::Commit() {
    m_session.Commit();
}

void TdmMainODAC::Rollback() {
    m_session.Rollback();
}

void TdmMainODAC::Savepoint(const QString& SavepointName) {
    m_session.Savepoint(SavepointName);
}

void TdmMainODAC::RollbackToSavepoint(const QString& SavepointName) {
    m_session.RollbackToSavepoint(SavepointName);
}

TOraTable& TdmMainODAC::GetTable(int aDBAID, const QString& aTableName, int aMode) {
    // Valid numbers run from 0 to kMaxTableNumber inclusive, matching the array's 201 slots.
    if (aDBAID < 0 || aDBAID > kMaxTableNumber) {
        throw Error(u"Niepoprawny numer tabeli: %1"_s.arg(aDBAID));
    }
    // Mode 0 takes slot 0 and any other mode slot 1, so modes 1 and 2 return the same table.
    std::unique_ptr<TOraTable>& cached = m_tables[aDBAID][aMode != 0 ? 1 : 0];
    // The name is set only when the slot is first filled; a later call with another name for the
    // same number and mode returns the table under its first name.
    if (!cached) {
        auto table = std::make_unique<TOraTable>(&m_session);
        table->SetTableName(aTableName);
        cached = std::move(table);
    }
    return *cached;
}

// Active tables are closed but kept cached, so GetTable hands back the same objects afterwards.
void TdmMainODAC::CloseDBAccessTables() {
    for (auto& modes : m_tables) {
        for (auto& table : modes) {
            if (table && table->Active()) {
                table->Close();
            }
        }
    }
}

bool TdmMainODAC::TableExists(const QString& TableName) {
    // The name is looked up in the catalogue's list, never put into a statement.
    return userObjectNames(m_session, u"TABLE"_s).contains(trimmedText(TableName).toUpper());
}

bool TdmMainODAC::CheckObjects(const QString& objectType, const QStringList& names) {
    // Both sides are compared in upper case and removeAll drops every copy, so names {a, B, B}
    // against found {A} leave "B, B" listed as missing.
    QStringList missing;
    for (const QString& name : names) {
        missing.append(name.toUpper());
    }
    for (const QString& found : userObjectNames(m_session, objectType)) {
        missing.removeAll(found.toUpper());
    }
    if (missing.isEmpty()) {
        return true;
    }
    m_services.messages.showError(
        u"Error"_s,
        u"Wśród obiektów typu %1 nie odnaleziono następujących obiektów: %2. Program "
        "nie może zostać uruchomiony."_s.arg(objectType, missing.join(u',')));
    return false;
}

bool TdmMainODAC::CheckStructures() {
    if (!m_services.settings.switches.CheckStructuresOn) {
        return true;
    }
    // Procedures are checked only when every table is found, so at most one error message is
    // shown.
    return CheckObjects(u"TABLE"_s, requiredTables()) &&
           CheckObjects(u"PROCEDURE"_s, requiredProcedures());
}

bool TdmMainODAC::CheckVersion() {
    const ConnectionSwitches& switches = m_services.settings.switches;
    if (!switches.CheckVersionOn) {
        return true;
    }
    const int version = SchemaVersion();
    const QString required = VersionText(kRequiredSchemaVersion);
    // A schema newer than this program expects is reported, but the start goes on.
    if (version > kRequiredSchemaVersion) {
        m_services.messages.showError(
            u"Błąd aplikacji"_s,
            u"Uruchomiona wersja aplikacji (%1) jest niewłaściwa dla struktur danych. Wymagana "
            "jest wersja %2"_s.arg(required, VersionText(version)));
    } else if (version < kRequiredSchemaVersion && switches.OfferUpgrade) {
        const bool upgrade = m_services.messages.ask(
            u"Aktualizacja oprogramowania"_s,
            u"Vantora wymaga aktualizacji do wersji (%1) - wykonać  ?"_s.arg(required));
        // Declining the offer, or having no upgrade, leaves the outdated schema as it is, with no
        // further message.
        if (upgrade && m_services.schemaUpgrade != nullptr) {
            m_services.schemaUpgrade->UpgradeStructures(m_session, version, kRequiredSchemaVersion);
        }
    } else if (version < kRequiredSchemaVersion) {
        m_services.messages.showError(
            u"Aktualizacja oprogramowania"_s,
            u"W celu aktualizacji oprogramowania do wersji (%1), uruchom program biurowy !"_s.arg(
                required));
    }
    // AlterTables runs on every check whatever the comparison found, after any upgrade.
    if (m_services.schemaUpgrade != nullptr) {
        m_services.schemaUpgrade->AlterTables(m_session);
    }
    return true;
}

int TdmMainODAC::SchemaVersion() {
    try {
        TOraQuery query(&m_session);
        query.SetSQL(u"SELECT * FROM TablesVer"_s);
        query.Open();
        if (!query.IsEmpty()) {
            // Only the first row counts: MajVersion 2 and MinVersion 128 give 2128, which equals
            // kRequiredSchemaVersion.
            return static_cast<int>(query.FieldByName(u"MajVersion"_s).AsInteger() * 1000 +
                                    query.FieldByName(u"MinVersion"_s).AsInteger());
        }
    } catch (const std::exception&) {
        // An unreadable version counts as the oldest one.
    }
    return kOldestSchemaVersion;
}

QString TdmMainODAC::VersionText(int version) {
    // 2128 becomes "2.128" and 2005 becomes "2.5", since the minor part is not zero-padded.
    return u"%1.%2"_s.arg(version / 1000).arg(version % 1000);
}

void TdmMainODAC::GetConnectParams(TOraSession& newOraSession) const {
    newOraSession.Disconnect();
    newOraSession.AssignConnectParams(m_session);
}

void TdmMainODAC::ShowErrorMessage(const QString& aMessage) {
    m_services.messages.showError({}, withoutPassword(aMessage));
}

void TdmMainODAC::showEndingFailure(const QString& diagnosis) {
    if (m_services.settings.switches.ShowEndingFailure) {
        ShowErrorMessage(diagnosis);
    }
}

// Hides the password again here, so callers may pass raw texts.
void TdmMainODAC::log(int code, const QString& text) const {
    writeMainModuleLog(code, withoutPassword(text), QDateTime::currentDateTime(),
                       m_services.logFilePath);
}

QString TdmMainODAC::withoutPassword(const QString& text) const {
    return withPasswordHidden(text, m_password);
}

}  // namespace tallyport
