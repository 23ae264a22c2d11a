#pragma once

#include "sql/ConnectionTarget.h"
#include "sql/EOraError.h"

#include <QString>

#include <functional>
#include <memory>
#include <set>

namespace tallyport {

class DatabaseDialect;
class EngineConnection;
class OraStatement;
class ReadConnection;

enum class TransactionMode {
    ReadWrite,
    // One consistent, read-only state of the database for every statement until the end (see
    // DatabaseDialect::snapshotStatement).
    ReadOnlySnapshot
};

// The one database session: an SQLite file (the embedded default), a PostgreSQL server, or a
// database reached through ODBC, named like an Oracle server text (see resolveConnectionTarget).
// Every failure raises EOraError. Statements attached to a session must not outlive it;
// disconnecting drops their prepared state.
class TOraSession {
public:
    TOraSession();
    ~TOraSession();
    TOraSession(const TOraSession&) = delete;
    TOraSession& operator=(const TOraSession&) = delete;

    // Connection settings, read at Connect.
    void SetServer(const QString& server) { m_server = server; }
    const QString& Server() const { return m_server; }
    void SetUsername(const QString& userName) { m_userName = userName; }
    const QString& Username() const { return m_userName; }
    void SetPassword(const QString& password) { m_password = password; }
    // Direct mode: the server text is "HOST:PORT/DBNAME" of a PostgreSQL server.
    void SetDirect(bool direct) { m_direct = direct; }
    bool Direct() const { return m_direct; }
    // The alias file and the folder of the SQLite files that aliases name; by default both
    // beside the program.
    void SetAliasFiles(const AliasFiles& aliases) { m_aliases = aliases; }
    void SetAliasFolder(const QString& folder) { m_aliases = AliasFiles::inFolder(folder); }
    const AliasFiles& Aliases() const { return m_aliases; }
    // Copies server, user name, password, direct flag and alias files; not the connection.
    void AssignConnectParams(const TOraSession& source);

    void Connect();
    void Disconnect();
    bool Connected() const;
    // Raises EOraError when the link is dead or there is no connection.
    void Ping();

    // What differs in the connected database; SQLite's before the first connection.
    const DatabaseDialect& Dialect() const { return *m_dialect; }
    // How the last connection was made.
    ConnectionWay Way() const { return m_way; }
    // The database's name as its server reports it (through ODBC, the driver's name for it).
    QString ServerName() const;
    // The server's version as it reports it.
    QString ServerVersion();
    // Whether "INSERT ... RETURNING col INTO :param" hands the values back on this connection.
    bool ReturnsInsertedValues() const;

    void StartTransaction(TransactionMode mode = TransactionMode::ReadWrite);
    bool InTransaction() const { return m_inTransaction; }
    void Commit();
    void Rollback();
    // Savepoints need a transaction; one is started when none is open, as Oracle implies.
    void Savepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);
    // The Oracle number of the last failure, 0 after connecting and after each transaction end.
    int LastError() const { return m_lastError; }

    // Runs one statement text as it is, without parameters: DDL, script lines.
    void ExecSQL(const QString& sql);

    // Stops the statement the session's thread is running, called from another thread; nothing
    // when none runs. Made while connected; it must not be called once the session disconnects.
    std::function<void()> StatementCancel();

    // The export's bulk reads on the open connection; they must not outlive it.
    std::unique_ptr<ReadConnection> OpenReads();

private:
    friend class OraStatement;

    EngineConnection& connection();
    // Runs `work`, keeping the number of its database failure as LastError.
    template <typename Work>
    decltype(auto) guarded(Work&& work);
    void applyTimeout(int seconds);
    void attach(OraStatement* statement) { m_statements.insert(statement); }
    void detach(OraStatement* statement) { m_statements.erase(statement); }

    QString m_server;
    QString m_userName;
    QString m_password;
    bool m_direct = false;
    AliasFiles m_aliases;

    std::unique_ptr<EngineConnection> m_connection;
    ConnectionWay m_way = ConnectionWay::SqliteFile;
    const DatabaseDialect* m_dialect;
    bool m_inTransaction = false;
    int m_lastError = 0;
    int m_appliedTimeoutSeconds = 0;
    std::set<OraStatement*> m_statements;
};

template <typename Work>
decltype(auto) TOraSession::guarded(Work&& work) {
    try {
        return std::forward<Work>(work)();
    } catch (const EOraError& error) {
        m_lastError = error.ErrorCode();
        throw;
    }
}

}  // namespace tallyport
