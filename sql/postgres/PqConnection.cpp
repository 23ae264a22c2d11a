#include "sql/postgres/PqConnection.h"

#include "sql/DatabaseDialect.h"
#include "sql/SqlText.h"
#include "sql/postgres/PqLink.h"
#include "sql/postgres/PqRowReader.h"
#include "sql/postgres/PqValues.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

bool failed(const PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
}

// The result of what was just sent, raising its failure. The first failure says why: a server
// that ended the connection sent its reason before the client met the closed connection.
Result received(PqLink& link, int sent) {
    if (sent == 0) {
        link.raise(nullptr);
    }
    Result kept;
    while (PGresult* next = PQgetResult(link.handle())) {
        if (kept == nullptr || !failed(kept.get())) {
            kept.reset(next);
        } else {
            PQclear(next);
        }
    }
    if (failed(kept.get())) {
        link.raise(kept.get());
    }
    return kept;
}

Result run(PqLink& link, const QByteArray& text) {
    return received(link, PQsendQuery(link.handle(), text.constData()));
}

QByteArray nextStatementName() {
    static std::atomic<qulonglong> counter{0};
    return "tallyport_statement_" + QByteArray::number(++counter);
}

// A text without placeholders runs as it is, each time: the server prepares no DDL. A text with
// them is prepared once on the server, under a name of its own.
class PqStatement : public EngineStatement {
public:
    PqStatement(PqLink& link, const QString& text) : m_link(link) {
        const QString numbered = sqltext::numberPlaceholders(text);
        m_text = numbered.toUtf8();
        if (numbered == text) {
            return;
        }
        m_name = nextStatementName();
        received(m_link, PQsendPrepare(m_link.handle(), m_name.constData(), m_text.constData(), 0,
                                       nullptr));
    }

    ~PqStatement() override {
        if (!m_name.isEmpty() && PQstatus(m_link.handle()) == CONNECTION_OK) {
            Result(PQexec(m_link.handle(), ("DEALLOCATE " + m_name).constData()));
        }
    }
    PqStatement(const PqStatement&) = delete;
    PqStatement& operator=(const PqStatement&) = delete;

    void execute(std::span<const QVariant> values) override {
        close();
        if (m_name.isEmpty()) {
            m_result = run(m_link, m_text);
            return;
        }
        const PqParameters parameters(values);
        m_result =
            received(m_link, PQsendQueryPrepared(m_link.handle(), m_name.constData(),
                                                 parameters.count(), parameters.values(),
                                                 parameters.lengths(), parameters.formats(), 0));
    }

    int columnCount() const override { return m_result ? PQnfields(m_result.get()) : 0; }
    QString columnName(int column) const override {
        return QString::fromUtf8(PQfname(m_result.get(), column));
    }
    bool next() override { return m_result && ++m_row < PQntuples(m_result.get()); }
    QVariant value(int column) const override { return pqValue(m_result.get(), m_row, column); }
    qint64 rowsAffected() const override {
        return m_result ? std::atoll(PQcmdTuples(m_result.get())) : 0;
    }
    void close() override {
        m_result.reset();
        m_row = -1;
    }

private:
    PqLink& m_link;
    QByteArray m_text;
    QByteArray m_name;  // of the statement prepared on the server; empty for a text run as it is
    Result m_result;
    int m_row = -1;
};

class PqConnection : public EngineConnection {
public:
    explicit PqConnection(PGconn* connection) : m_link(connection) {}
    PqConnection(const PqConnection&) = delete;
    PqConnection& operator=(const PqConnection&) = delete;

    const DatabaseDialect& dialect() const override { return postgresDialect(); }
    QString databaseName() const override { return dialect().name(); }

    void requireOpen() override { m_link.requireOpen(); }

    std::unique_ptr<EngineStatement> prepare(const QString& text) override {
        return std::make_unique<PqStatement>(m_link, text);
    }
    void execute(const QString& text) override { run(m_link, text.toUtf8()); }

    void begin() override { execute(u"BEGIN"_s); }
    // A transaction that failed on the way ends at COMMIT with a rollback, and says so only in
    // the command's status.
    void commit() override {
        const Result result = run(m_link, "COMMIT");
        if (qstrcmp(PQcmdStatus(result.get()), "ROLLBACK") == 0) {
            throw EOraError(oraerr::kOtherEngineError,
                            u"Serwer wycofał transakcję, w której wystąpił błąd"_s);
        }
    }
    void rollback() override { execute(u"ROLLBACK"_s); }

    // Whole seconds from the program's own settings; nothing from outside reaches this text.
    void setStatementTimeout(int seconds) override {
        execute(u"SET statement_timeout = %1"_s.arg(qint64(seconds) * 1000));
    }

    // The request goes to the server on a connection of its own; the statement then fails with
    // error 1013.
    std::function<void()> statementCancel() override {
        const std::shared_ptr<PGcancel> request(PQgetCancel(m_link.handle()), PQfreeCancel);
        return [request] {
            if (request) {
                char why[256];
                PQcancel(request.get(), why, sizeof why);
            }
        };
    }

    std::unique_ptr<ReadConnection> openReads() override { return openPqReadConnection(m_link); }

private:
    PqLink m_link;
};

}  // namespace

std::unique_ptr<EngineConnection> connectPostgres(const ConnectionTarget& target,
                                                  const QString& userName,
                                                  const QString& password) {
    const QByteArray host = target.host.toUtf8();
    const QByteArray port = QByteArray::number(target.port);
    const QByteArray database = target.databaseName.toUtf8();
    const QByteArray user = userName.toUtf8();
    const QByteArray secret = password.toUtf8();
    // Timestamps print in ISO form whatever the server's default.
    const char* const keys[] = {"host",
                                "port",
                                "dbname",
                                "user",
                                "password",
                                "connect_timeout",
                                "application_name",
                                "client_encoding",
                                "options",
                                nullptr};
    const char* const values[] = {host.constData(),     port.constData(),
                                  database.constData(), user.constData(),
                                  secret.constData(),   "10",
                                  "tallyport",          "UTF8",
                                  "-c DateStyle=ISO",   nullptr};
    PGconn* handle = PQconnectdbParams(keys, values, 0);
    if (PQstatus(handle) != CONNECTION_OK) {
        const EOraError error = pqConnectFailure(handle);
        PQfinish(handle);
        throw error;
    }
    auto connection = std::make_unique<PqConnection>(handle);
    for (const QString& statement : connection->dialect().sessionSetup()) {
        connection->execute(statement);
    }
    return connection;
}

}  // namespace tallyport
