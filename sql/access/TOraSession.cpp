/*
 * Holds the one engine connection and routes every database call through connection() and
 * guarded(), so a missing or dead link raises EOraError and each failure's code becomes LastError.
 * Connect resolves the server text to a way in, presumes a dialect from it, then takes the
 * connection's own dialect. Disconnect drops the attached statements' prepared state before the
 * connection goes. m_inTransaction is set by StartTransaction and cleared by Commit, Rollback and
 * Disconnect.
 */
#include "sql/access/TOraSession.h"

#include "sql/DatabaseDialect.h"
#include "sql/EngineConnection.h"
#include "sql/RowReader.h"
#include "sql/access/OraStatement.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The dialect a way in implies before connecting; through ODBC the server tells it later.
const DatabaseDialect& presumedDialect(ConnectionWay way) {
    // Only PostgresServer implies PostgreSQL; every other way, ODBC included, presumes SQLite
    // until Connect takes the connection's dialect.
    return way == ConnectionWay::PostgresServer ? postgresDialect() : sqliteDialect();
}

void requireSavepointName(const QString& name) {
    // The name must be a letter or underscore followed by up to 62 letters, digits or underscores.
    // It is spliced into the SAVEPOINT text, so anything else is refused.
    static const QRegularExpression identifier(u"^[A-Za-z_][A-Za-z0-9_]{0,62}$"_s);
    if (!identifier.match(name).hasMatch()) {
        throw Error(u"Niepoprawna nazwa punktu zapisu: %1"_s.arg(name));
    }
}

}  // namespace

TOraSession::TOraSession()
    : m_aliases(AliasFiles::inFolder(QCoreApplication::applicationDirPath())),
      m_dialect(&sqliteDialect()) {}

TOraSession::~TOraSession() {
    Disconnect();
    // Iterates over a copy of the set, so that changes SetSession makes to m_statements cannot
    // disturb the loop.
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
    m_way = target.way;
    // Set before connecting, so a failed Connect still leaves the dialect of the way that was
    // attempted.
    m_dialect = &presumedDialect(target.way);
    try {
        m_connection = connectEngine(target, m_userName, m_password);
    } catch (EOraError& error) {
        // For an SQLite file the message is rebuilt to name the file, keeping the error code,
        // engine code and permanence.
        if (target.way == ConnectionWay::SqliteFile) {
            error = EOraError(
                error.ErrorCode(),
                u"Nie można otworzyć bazy danych %1: %2"_s.arg(target.sqliteFile, error.message()),
                error.EngineCode(), error.Permanent());
        }
        m_lastError = error.ErrorCode();
        throw;
    }
    m_dialect = &m_connection->dialect();
    m_inTransaction = false;
    m_lastError = 0;
    // A new connection has no timeout set yet, so the next applyTimeout with a nonzero value
    // reaches the engine.
    m_appliedTimeoutSeconds = 0;
}

void TOraSession::Disconnect() {
    for (OraStatement* statement : m_statements) {
        statement->releasePrepared();
    }
    m_connection.reset();
    m_inTransaction = false;
}

bool TOraSession::Connected() const {
    return m_connection != nullptr;
}

void TOraSession::Ping() {
    ExecSQL(m_dialect->pingStatement());
}

QString TOraSession::ServerName() const {
    return m_connection ? m_connection->databaseName() : m_dialect->name();
}

QString TOraSession::ServerVersion() {
    EngineConnection& engine = connection();
    const QStringList statements = m_dialect->serverVersionStatements();
    // Tries the dialect's version statements in order until one succeeds; only the failure of the
    // last one is raised. A statement that returns no row gives an empty text.
    for (qsizetype i = 0;; ++i) {
        try {
            return guarded([&] {
                const std::unique_ptr<EngineStatement> query = engine.prepare(statements[i]);
                query->execute({});
                return query->next() ? query->value(0).toString().trimmed() : QString();
            });
        } catch (const EOraError&) {
            if (i + 1 == statements.size()) {
                throw;
            }
        }
    }
}

bool TOraSession::ReturnsInsertedValues() const {
    return m_connection == nullptr || m_connection->returnsInsertedValues();
}

void TOraSession::StartTransaction(TransactionMode mode) {
    EngineConnection& engine = connection();
    guarded([&] { engine.begin(); });
    m_inTransaction = true;
    m_lastError = 0;
    const QString snapshot = m_dialect->snapshotStatement();
    // An empty snapshot statement means the dialect needs none, so the read-only mode adds nothing
    // there.
    if (mode == TransactionMode::ReadOnlySnapshot && !snapshot.isEmpty()) {
        try {
            ExecSQL(snapshot);
        } catch (const EOraError&) {
            // The transaction just begun is rolled back, so a failed snapshot leaves no
            // transaction open.
            m_inTransaction = false;
            try {
                engine.rollback();
            } catch (const EOraError&) {
                // The snapshot's own failure is the one to report.
            }
            throw;
        }
    }
}

void TOraSession::Commit() {
    EngineConnection& engine = connection();
    guarded([&] { engine.commit(); });
    m_inTransaction = false;
    m_lastError = 0;
}

void TOraSession::Rollback() {
    EngineConnection& engine = connection();
    guarded([&] { engine.rollback(); });
    m_inTransaction = false;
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
    EngineConnection& engine = connection();
    guarded([&] { engine.execute(sql); });
}

std::function<void()> TOraSession::StatementCancel() {
    return connection().statementCancel();
}

std::unique_ptr<ReadConnection> TOraSession::OpenReads() {
    EngineConnection& engine = connection();
    return guarded([&] { return engine.openReads(); });
}

// Every database call of the session passes through here, which also sets LastError when there is
// no connection at all.
EngineConnection& TOraSession::connection() {
    if (!m_connection) {
        m_lastError = oraerr::kNotConnected;
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    // The server may have ended an open connection: say why, not merely that there is none.
    guarded([&] { m_connection->requireOpen(); });
    return *m_connection;
}

void TOraSession::applyTimeout(int seconds) {
    // Skips the engine call when the same timeout is already in force. For example, asking for 30
    // seconds twice calls setStatementTimeout once.
    if (seconds == m_appliedTimeoutSeconds) {
        return;
    }
    EngineConnection& engine = connection();
    guarded([&] { engine.setStatementTimeout(seconds); });
    m_appliedTimeoutSeconds = seconds;
}

}  // namespace tallyport
