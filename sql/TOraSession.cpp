#include "sql/TOraSession.h"

#include "sql/ConnectionLoss.h"
#include "sql/ConnectionTarget.h"
#include "sql/OraStatement.h"
#include "sql/SqliteFunctions.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <atomic>
#include <optional>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// Qt's SQLite driver waits this long for a lock unless told otherwise.
constexpr int kSqliteDefaultBusyMs = 5000;

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return u"tallyport-session-%1"_s.arg(++counter);
}

void configure(QSqlDatabase& database, const ConnectionTarget& target, const QString& userName,
               const QString& password) {
    if (target.engine == OraEngine::Sqlite) {
        // mode=rw: a missing file is an error, never a new empty database.
        database.setDatabaseName(
            QUrl::fromLocalFile(target.sqliteFile).toString(QUrl::FullyEncoded) + "?mode=rw"_L1);
        database.setConnectOptions(u"QSQLITE_OPEN_URI"_s);
        return;
    }
    database.setHostName(target.host);
    database.setPort(target.port);
    database.setDatabaseName(target.databaseName);
    database.setUserName(userName);
    database.setPassword(password);
    database.setConnectOptions(u"connect_timeout=10;application_name=tallyport"_s);
}

// An export reads most of the file several times over; with SQLite's default page cache of
// 2 MB it would read the same pages from the file again and again. 8 MB holds the indexes it
// walks; more would count against the export's memory while the system's file cache serves
// the table pages as fast. It is also the first statement to read the file, so a file that is
// not a database fails here.
QSqlError enlargeSqlitePageCache(const QSqlDatabase& database) {
    QSqlQuery pragma(database);
    return pragma.exec(u"PRAGMA cache_size = -8192"_s) ? QSqlError() : pragma.lastError();  // KiB
}

void requireSavepointName(const QString& name) {
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    if (!identifier.match(name).hasMatch()) {
        throw Error(u"Niepoprawna nazwa punktu zapisu: %1"_s.arg(name));
    }
}

}  // namespace

TOraSession::TOraSession()
    : m_aliases(AliasFiles::inFolder(QCoreApplication::applicationDirPath())) {}

TOraSession::~TOraSession() {
    Disconnect();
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
    m_engine = target.engine;
    m_connectionName = nextConnectionName();
    QSqlDatabase candidate = QSqlDatabase::addDatabase(
        target.engine == OraEngine::Sqlite ? u"QSQLITE"_s : u"QPSQL"_s, m_connectionName);
    configure(candidate, target, m_userName, m_password);
    std::optional<EOraError> failure;
    if (!candidate.open()) {
        failure = toOraError(m_engine, OraErrorContext::Connect, candidate.lastError());
    } else if (target.engine == OraEngine::Sqlite) {
        if (!registerSqliteFunctions(candidate)) {
            failure =
                EOraError(oraerr::kOtherEngineError, u"Nie można przygotować połączenia SQLite"_s);
        } else if (const QSqlError pragma = enlargeSqlitePageCache(candidate); pragma.isValid()) {
            failure = toOraError(m_engine, OraErrorContext::Connect, pragma);
        }
    }
    if (failure) {
        EOraError& error = *failure;
        candidate = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        if (target.engine == OraEngine::Sqlite) {
            error = EOraError(
                error.ErrorCode(),
                u"Nie można otworzyć bazy danych %1: %2"_s.arg(target.sqliteFile, error.message()),
                error.EngineCode());
        }
        m_lastError = error.ErrorCode();
        throw error;
    }
    m_database = candidate;
    m_inTransaction = false;
    m_lastError = 0;
    m_appliedTimeoutSeconds = 0;
}

void TOraSession::Disconnect() {
    for (OraStatement* statement : m_statements) {
        statement->releasePrepared();
    }
    if (!m_database.isValid()) {
        return;
    }
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_inTransaction = false;
}

bool TOraSession::Connected() const {
    return m_database.isValid() && m_database.isOpen();
}

void TOraSession::Ping() {
    QSqlQuery probe(database());
    if (!probe.exec(u"SELECT 1"_s)) {
        raise(OraErrorContext::Statement, probe.lastError());
    }
}

void TOraSession::StartTransaction(TransactionMode mode) {
    runTransactionCommand(&QSqlDatabase::transaction, true);
    if (mode == TransactionMode::ReadOnlySnapshot && m_engine == OraEngine::PostgreSql) {
        try {
            ExecSQL(u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s);
        } catch (const EOraError&) {
            m_database.rollback();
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
    m_inTransaction = inTransactionAfter;
    m_lastError = 0;
}

void TOraSession::Savepoint(const QString& name) {
    requireSavepointName(name);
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
        raise(OraErrorContext::Statement, query.lastError());
    }
}

QSqlDatabase& TOraSession::database() {
    if (m_database.isValid() && !m_database.isOpen()) {
        // The server ended an open connection: say why, not merely that there is none.
        m_lastError = oraerr::kEndOfChannel;
        throw EOraError(oraerr::kEndOfChannel, u"Połączenie z bazą danych zostało przerwane: "_s +
                                                   connectionLossCause(m_database));
    }
    if (!Connected()) {
        m_lastError = oraerr::kNotConnected;
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    return m_database;
}

void TOraSession::raise(OraErrorContext context, const QSqlError& error) {
    EOraError mapped = toOraError(m_engine, context, error);
    m_lastError = mapped.ErrorCode();
    throw mapped;
}

void TOraSession::applyTimeout(int seconds) {
    if (seconds == m_appliedTimeoutSeconds) {
        return;
    }
    // Whole seconds from the program's own settings; nothing from outside reaches this text.
    ExecSQL(m_engine == OraEngine::PostgreSql
                ? u"SET statement_timeout = %1"_s.arg(qint64(seconds) * 1000)
                : u"PRAGMA busy_timeout = %1"_s.arg(seconds > 0 ? qint64(seconds) * 1000
                                                                : kSqliteDefaultBusyMs));
    m_appliedTimeoutSeconds = seconds;
}

}  // namespace tallyport
