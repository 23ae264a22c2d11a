#pragma once

#include "sql/ConnectionTarget.h"
#include "sql/EOraError.h"

#include <QSqlDatabase>
#include <QString>

#include <set>

namespace tallyport {

class OraStatement;

enum class TransactionMode {
    ReadWrite,
    // One consistent state of the database for every statement until the end; writes refused
    // on PostgreSQL (REPEATABLE READ, READ ONLY). On SQLite the snapshot is the read lock, taken
    // at the first read and held to the end, which in the rollback journal mode also holds off
    // other connections' commits for that long.
    ReadOnlySnapshot
};

// The one database session: an SQLite file (the embedded default) or a PostgreSQL server,
// named like an Oracle server text (see resolveConnectionTarget). Every failure raises
// EOraError. Statements attached to a session must not outlive it; disconnecting drops
// their prepared state.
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
    OraEngine Engine() const { return m_engine; }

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

    // The open connection, for readers that run statements of their own on it (the export's
    // bulk reads). Raises EOraError when there is none.
    const QSqlDatabase& SqlConnection() { return database(); }

private:
    friend class OraStatement;
    friend class StatementCancel;

    QSqlDatabase& database();
    [[noreturn]] void raise(OraErrorContext context, const QSqlError& error);
    void applyTimeout(int seconds);
    void attach(OraStatement* statement) { m_statements.insert(statement); }
    void detach(OraStatement* statement) { m_statements.erase(statement); }
    void runTransactionCommand(bool (QSqlDatabase::*command)(), bool inTransactionAfter);

    QString m_server;
    QString m_userName;
    QString m_password;
    bool m_direct = false;
    AliasFiles m_aliases;

    QString m_connectionName;
    QSqlDatabase m_database;
    OraEngine m_engine = OraEngine::Sqlite;
    bool m_inTransaction = false;
    int m_lastError = 0;
    int m_appliedTimeoutSeconds = 0;
    std::set<OraStatement*> m_statements;
};

}  // namespace tallyport
