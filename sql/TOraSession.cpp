/*
 * Holds one connection through Qt's SQL layer to a SQLite file, a PostgreSQL server or an ODBC
 * source, behind an Oracle-style interface. Connect resolves the target, and open registers a
 * uniquely named QSqlDatabase and configures it. prepareConnection then settles the dialect and
 * runs its session setup, and only a fully prepared connection becomes m_database. Each use goes
 * through database(), and each driver failure goes through raise, which maps it with the current
 * dialect and records its code in m_lastError.
 */
#include "sql/TOraSession.h"

#include "sql/ConnectionLoss.h"
#include "sql/DatabaseDialect.h"
#include "sql/OdbcDriver.h"
#include "sql/OraStatement.h"
#include "sql/QtDriverError.h"
#include "sql/SqliteFunctions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// Qt keys its connections by name process-wide, so each open gets a fresh one. For example, the
// third open is tallyport-session-3.
QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return u"tallyport-session-%1"_s.arg(++counter);
}

QString driverName(ConnectionWay way) {
    switch (way) {
        case ConnectionWay::SqliteFile:
            return u"QSQLITE"_s;
        case ConnectionWay::PostgresServer:
            return u"QPSQL"_s;
        case ConnectionWay::Odbc:
            return u"QODBC"_s;
    }
    return {};
}

// The dialect a way in implies before connecting; through ODBC the server tells it later.
const DatabaseDialect& presumedDialect(ConnectionWay way) {
    return way == ConnectionWay::PostgresServer ? postgresDialect() : sqliteDialect();
}

void configure(QSqlDatabase& database, const ConnectionTarget& target, const QString& userName,
               const QString& password) {
    switch (target.way) {
        case ConnectionWay::SqliteFile:
            // mode=rw: a missing file is an error, never a new empty database.
            database.setDatabaseName(
                QUrl::fromLocalFile(target.sqliteFile).toString(QUrl::FullyEncoded) +
                "?mode=rw"_L1);
            // The mode=rw part of the name takes effect only because this option opens the name as
            // a URI.
            database.setConnectOptions(u"QSQLITE_OPEN_URI"_s);
            return;
        case ConnectionWay::PostgresServer:
            database.setHostName(target.host);
            database.setPort(target.port);
            database.setDatabaseName(target.databaseName);
            database.setUserName(userName);
            database.setPassword(password);
            database.setConnectOptions(u"connect_timeout=10;application_name=tallyport"_s);
            return;
        case ConnectionWay::Odbc:
            database.setDatabaseName(
                odbc::driverDatabaseName(target.odbcConnectionString, userName, password));
            return;
    }
}

// A failed open, before the database is known when it is reached through ODBC.
EOraError connectFailure(ConnectionWay way, const QSqlError& error) {
    const DriverError failure = driverError(error);
    if (way != ConnectionWay::Odbc) {
        return presumedDialect(way).toOraError(OraErrorContext::Connect, failure);
    }
    const int number = odbc::connectErrorNumber(failure.message);
    return EOraError(number != 0 ? number : oraerr::kOtherEngineError, failure.message.trimmed(),
                     failure.nativeCode);
}

// The functions that the portable statements use and SQLite lacks.
void prepareSqliteFile(const QSqlDatabase& database) {
    if (!registerSqliteFunctions(database)) {
        throw EOraError(oraerr::kOtherEngineError, u"Nie można przygotować połączenia SQLite"_s);
    }
}

void requireSavepointName(const QString& name) {
    // Savepoint names are pasted into SQL text, so only a letter or underscore followed by up to
    // 62 word characters passes. For example, "step_1" passes, while "1x" or "a b" throws.
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    if (!identifier.match(name).hasMatch()) {
        throw Error(u"Niepoprawna nazwa punktu zapisu: %1"_s.arg(name));
    }
}

}  // namespace

// Starts with SQLite's dialect so that dialect calls have one before any Connect.
TOraSession::TOraSession()
    : m_aliases(AliasFiles::inFolder(QCoreApplication::applicationDirPath())),
      m_dialect(&sqliteDialect()) {}

TOraSession::~TOraSession() {
    Disconnect();
    // Iterates over a copy so the loop stays valid even if SetSession changes m_statements.
    for (OraStatement* statement : std::set<OraStatement*>(m_statements)) {
        statement->SetSession(nullptr);
    }
}

void TOraSession::AssignConnectParams(const TOraSession& source) {
    m_server = source.m_server;
    m_userName = source.m_userName;
    m_password = source.m_password;
    m_direct = source.m_direct;
    m_aliases = source.m_aliases;
}

void TOraSession::Connect() {
    if (Connected()) {
        return;
    }
    const ConnectionTarget target = resolveConnectionTarget(m_server, m_direct, m_aliases);
    try {
        open(target);
    } catch (EOraError& error) {
        // Only the SQLite message gets the file path prepended; the code, the engine code and the
        // permanence are kept.
        if (target.way == ConnectionWay::SqliteFile) {
            error = EOraError(
                error.ErrorCode(),
                u"Nie można otworzyć bazy danych %1: %2"_s.arg(target.sqliteFile, error.message()),
                error.EngineCode(), error.Permanent());
        }
        m_lastError = error.ErrorCode();
        throw;
    }
    // A fresh connection has no transaction and no timeout applied, so applyTimeout's cached value
    // restarts at zero.
    m_inTransaction = false;
    m_lastError = 0;
    m_appliedTimeoutSeconds = 0;
}

// Opens the connection and makes it the session's; on failure nothing of it stays.
void TOraSession::open(const ConnectionTarget& target) {
    // Set before opening, because connectFailure and prepareConnection read them.
    m_way = target.way;
    m_dialect = &presumedDialect(target.way);
    m_odbcDbmsName.clear();
    m_connectionName = nextConnectionName();
    auto candidate = std::make_unique<QSqlDatabase>(
        QSqlDatabase::addDatabase(driverName(target.way), m_connectionName));
    configure(*candidate, target, m_userName, m_password);
    try {
        if (!candidate->open()) {
            throw connectFailure(target.way, candidate->lastError());
        }
        prepareConnection(*candidate);
    } catch (...) {
        // The QSqlDatabase copy goes before removeDatabase, which expects the connection to be out
        // of use. The name is freed so that no half-prepared connection stays registered.
        candidate.reset();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
    m_database = std::move(candidate);
}

void TOraSession::prepareConnection(QSqlDatabase& candidate) {
    if (m_way == ConnectionWay::SqliteFile) {
        prepareSqliteFile(candidate);
    }
    if (m_way == ConnectionWay::PostgresServer) {
        keepServerFarewell(candidate);
    }
    // Through ODBC the dialect follows the DBMS name the driver reports. An unsupported engine is
    // refused as a permanent error.
    if (m_way == ConnectionWay::Odbc) {
        m_odbcDbmsName = odbc::dbmsName(candidate);
        const DatabaseDialect* dialect = dialectForDbmsName(m_odbcDbmsName);
        if (dialect == nullptr) {
            throw EOraError(
                oraerr::kUnknownService,
                u"Nieobsługiwany rodzaj bazy danych połączonej przez ODBC: \"%1\" (obsługiwane: "
                "Oracle, PostgreSQL)"_s.arg(m_odbcDbmsName),
                {}, true);
        }
        m_dialect = dialect;
    }
    // Setup runs in order on the candidate, which is not yet m_database. The first failure aborts
    // the whole open.
    for (const QString& statement : m_dialect->sessionSetup()) {
        QSqlQuery setup(candidate);
        if (!setup.exec(statement)) {
            throw m_dialect->toOraError(OraErrorContext::Connect, driverError(setup.lastError()));
        }
    }
}

void TOraSession::Disconnect() {
    // Prepared statements are released even when no connection remains.
    for (OraStatement* statement : m_statements) {
        statement->releasePrepared();
    }
    if (!m_database) {
        return;
    }
    m_database->close();
    m_database.reset();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_inTransaction = false;
}

bool TOraSession::Connected() const {
    return m_database && m_database->isValid() && m_database->isOpen();
}

void TOraSession::Ping() {
    ExecSQL(m_dialect->pingStatement());
}

QString TOraSession::ServerName() const {
    return m_way == ConnectionWay::Odbc ? m_odbcDbmsName : m_dialect->name();
}

QString TOraSession::ServerVersion() {
    QSqlQuery query(database());
    if (!query.exec(m_dialect->serverVersionStatement())) {
        raise(OraErrorContext::Statement, query.lastError(), &query);
    }
    return query.next() ? query.value(0).toString().trimmed() : QString();
}

void TOraSession::StartTransaction(TransactionMode mode) {
    runTransactionCommand(&QSqlDatabase::transaction, true);
    // The snapshot runs right after the transaction begins, so it covers all of it. SQLite's
    // dialect gives none and relies on its read lock.
    const QString snapshot = m_dialect->snapshotStatement();
    if (mode == TransactionMode::ReadOnlySnapshot && !snapshot.isEmpty()) {
        try {
            ExecSQL(snapshot);
        } catch (const EOraError&) {
            // A failed snapshot undoes the transaction that was just begun.
            m_database->rollback();
            m_inTransaction = false;
            throw;
        }
    }
}

void TOraSession::Commit() {
    runTransactionCommand(&QSqlDatabase::commit, false);
}

void TOraSession::Rollback() {
    runTransactionCommand(&QSqlDatabase::rollback, false);
}

void TOraSession::runTransactionCommand(bool (QSqlDatabase::*command)(), bool inTransactionAfter) {
    QSqlDatabase& db = database();
    if (!(db.*command)()) {
        raise(OraErrorContext::Statement, db.lastError());
    }
    // The flag changes only after the driver succeeds; a failed commit leaves the session counted
    // as in a transaction.
    m_inTransaction = inTransactionAfter;
    m_lastError = 0;
}

void TOraSession::Savepoint(const QString& name) {
    requireSavepointName(name);
    // A savepoint needs an open transaction, so one is started when there is none.
    if (!m_inTransaction) {
        StartTransaction();
    }
    ExecSQL(u"SAVEPOINT "_s + name);
}

void TOraSession::RollbackToSavepoint(const QString& name) {
    requireSavepointName(name);
    ExecSQL(u"ROLLBACK TO SAVEPOINT "_s + name);
}

void TOraSession::ExecSQL(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        raise(OraErrorContext::Statement, query.lastError(), &query);
    }
}

QSqlDatabase& TOraSession::database() {
    // m_database is set only after a successful open, so a valid but closed handle means the
    // connection was lost afterwards.
    if (m_database && m_database->isValid() && !m_database->isOpen()) {
        // The server ended an open connection: say why, not merely that there is none.
        m_lastError = oraerr::kEndOfChannel;
        throw connectionLoss(*m_database);
    }
    if (!Connected()) {
        m_lastError = oraerr::kNotConnected;
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    return *m_database;
}

void TOraSession::raise(OraErrorContext context, const QSqlError& error, const QSqlQuery* failed) {
    // The driver error is mapped by the current dialect, then passed with the connection to
    // failureOn. Its result is recorded in m_lastError and thrown.
    EOraError mapped = failureOn(
        *m_database, m_dialect->toOraError(context, statementError(m_way, error, failed)));
    m_lastError = mapped.ErrorCode();
    throw mapped;
}

void TOraSession::applyTimeout(int seconds) {
    // Repeating the applied value runs nothing. For example, 30 then 30 runs one statement. A
    // dialect with no timeout statement still has the value recorded.
    if (seconds == m_appliedTimeoutSeconds) {
        return;
    }
    if (const QString statement = m_dialect->timeoutStatement(seconds); !statement.isEmpty()) {
        ExecSQL(statement);
    }
    m_appliedTimeoutSeconds = seconds;
}

}  // namespace tallyport
