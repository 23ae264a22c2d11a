#pragma once

#include "sql/access/TOraSession.h"
#include "sql/access/TOraTable.h"
#include "startup/Clock.h"
#include "startup/DatabaseFileIdentity.h"
#include "support/Error.h"
#include "support/MainModuleLog.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace tallyport {

class ConnectionWait;
class MessageSink;
class SchemaUpgrade;
struct MainModuleSettings;

// Raised when a second main module tries to connect in a process that has one.
class EMainODAC : public Error {
public:
    using Error::Error;
};

// One attempt to open the session as the main module configured it; raises on failure.
using SessionConnector = std::function<void(TOraSession&)>;

// What the main module works with.
struct MainModuleServices {
    MessageSink& messages;
    // The connection and the switches; read at every use, so they must outlive the module.
    const MainModuleSettings& settings;
    Clock& clock = systemClock();
    SessionConnector connect = [](TOraSession& session) { session.Connect(); };
    // Tries to start the local database server after many failures; empty: nothing to start.
    std::function<void()> startLocalDatabase = nullptr;
    // Shown the waits between attempts, and may stop them; null: nobody is shown.
    ConnectionWait* wait = nullptr;
    // Empty: an outdated schema is only reported.
    SchemaUpgrade* schemaUpgrade = nullptr;
    QString logFilePath = mainModuleLogPath();
};

// The owner of the process's one database session. Creating it connects, retrying until the
// deadline of the settings with a diagnosis by Oracle error number; a failure that waiting
// cannot mend ends the retries at once. A failure leaves the session unconnected and is never
// raised, so the creator checks GetSession().Connected(). Only one instance per process completes
// a connection run; a second one logs EMainODAC and stays unconnected. Main thread only: the
// retries wait on the services' clock.
class TdmMainODAC {
public:
    // The schema version this program expects: major × 1000 + minor.
    static constexpr int kRequiredSchemaVersion = 2128;
    static constexpr int kMaxTableNumber = 200;

    explicit TdmMainODAC(MainModuleServices services);
    ~TdmMainODAC();
    TdmMainODAC(const TdmMainODAC&) = delete;
    TdmMainODAC& operator=(const TdmMainODAC&) = delete;

    TOraSession& GetSession() { return m_session; }
    // Failed attempts of the last connection run.
    int ErrorCount() const { return m_errorCount; }
    // Why the last failed attempt of the last connection run failed, as diagnosed; empty when
    // none failed.
    const QString& LastConnectFailure() const { return m_lastConnectFailure; }

    void ConnectToDataBase();
    // An embedded database file deleted or replaced since the session connected goes on being
    // read (and written) through the open connection, unseen: a replaced file is reconnected to,
    // a deleted one raises Error naming it. Nothing for a database server.
    void ReconnectIfDatabaseFileReplaced();
    // Pings a connected session, connects one that is not; false (and a log line) on failure.
    bool CheckConnection();
    void Disconnect();
    bool Ping();

    // Ends an open transaction first: rolled back after a failed statement, else committed.
    void StartTransaction();
    void Commit();
    void Rollback();
    void Savepoint(const QString& SavepointName);
    void RollbackToSavepoint(const QString& SavepointName);

    // The cached table component of number 0 to 200; every non-zero mode shares one slot.
    // A name that is not a plain table name raises.
    TOraTable& GetTable(int aDBAID, const QString& aTableName, int aMode);
    void CloseDBAccessTables();
    bool TableExists(const QString& TableName);

    // True when every named object of the type exists; otherwise an error message lists the
    // missing ones.
    bool CheckObjects(const QString& objectType, const QStringList& names);
    bool CheckStructures();
    // Reports a schema version other than the expected one and always returns true.
    bool CheckVersion();
    // The upgrade that CheckVersion runs; null: an outdated schema is only reported.
    void SetSchemaUpgrade(SchemaUpgrade* upgrade) { m_services.schemaUpgrade = upgrade; }

    // Copies the connection parameters (password included) into a second, disconnected session.
    void GetConnectParams(TOraSession& newOraSession) const;
    void ShowErrorMessage(const QString& aMessage);

    // The schema version as CheckVersion counts it: major × 1000 + minor, 2.0 when TablesVer is
    // empty or cannot be read.
    int SchemaVersion();
    static QString VersionText(int version);

private:
    void configureSession();
    bool serverOnThisMachine() const;
    void rememberDatabaseFile();
    void showEndingFailure(const QString& diagnosis);
    void log(int code, const QString& text) const;
    QString withoutPassword(const QString& text) const;

    // The instance whose connection run completed, connected or not.
    static inline TdmMainODAC* s_connectedInstance = nullptr;

    MainModuleServices m_services;
    TOraSession m_session;  // declared before the tables, which must go first
    QString m_password;     // the one given to the session, kept out of logs and messages
    std::array<std::array<std::unique_ptr<TOraTable>, 2>, kMaxTableNumber + 1> m_tables;
    int m_errorCount = 0;
    QString m_lastConnectFailure;
    // The embedded database file the session opened and which file it was then.
    QString m_databaseFilePath;
    std::optional<FileIdentity> m_databaseFile;
};

}  // namespace tallyport
