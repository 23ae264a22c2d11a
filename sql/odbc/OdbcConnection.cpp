#include "sql/odbc/OdbcConnection.h"

#include "sql/DatabaseDialect.h"
#include "sql/odbc/ConnectionText.h"
#include "sql/odbc/OdbcErrors.h"
#include "sql/odbc/OdbcLink.h"
#include "sql/odbc/OdbcRowReader.h"
#include "sql/odbc/OdbcStatement.h"
#include "sql/odbc/StatementHandle.h"
#include "sql/odbc/WideText.h"

#include <sqlext.h>

#include <array>

namespace tallyport {

namespace odbc {

namespace {

using namespace Qt::StringLiterals;

// An environment of its own for each connection (Oracle's driver shares none) and the
// connection on it, freed in reverse order.
class ConnectionHandles {
public:
    ConnectionHandles() {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment))) {
            m_environment = SQL_NULL_HENV;
            throw EOraError(oraerr::kOtherEngineError, u"Nie można przygotować środowiska ODBC"_s);
        }
        if (!SQL_SUCCEEDED(SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection))) {
            const DriverError error = diagnostics(SQL_HANDLE_ENV, m_environment);
            m_connection = SQL_NULL_HDBC;
            SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
            throw connectFailure(error);
        }
    }
    ~ConnectionHandles() {
        if (m_connected) {
            SQLDisconnect(m_connection);
        }
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
    }
    ConnectionHandles(const ConnectionHandles&) = delete;
    ConnectionHandles& operator=(const ConnectionHandles&) = delete;

    SQLHDBC connection() const { return m_connection; }

    // No login time-out is set: Oracle's driver does not support one.
    void connect(const QString& text) {
        if (!SQL_SUCCEEDED(SQLDriverConnectW(m_connection, nullptr, wideText(text), SQL_NTS,
                                             nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT))) {
            throw connectFailure(diagnostics(SQL_HANDLE_DBC, m_connection));
        }
        m_connected = true;
    }

private:
    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    bool m_connected = false;
};

QString dbmsName(SQLHDBC connection) {
    std::array<SQLWCHAR, 256> name{};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(connection, SQL_DBMS_NAME, name.data(),
                                   static_cast<SQLSMALLINT>(sizeof name), &bytes))) {
        throw connectFailure(diagnostics(SQL_HANDLE_DBC, connection));
    }
    const qsizetype units = std::min<qsizetype>(bytes / static_cast<SQLSMALLINT>(sizeof(SQLWCHAR)),
                                                static_cast<qsizetype>(name.size()) - 1);
    return fromWide(name.data(), units);
}

const DatabaseDialect& knownDialect(const QString& dbmsName) {
    const DatabaseDialect* dialect = dialectForDbmsName(dbmsName);
    if (dialect == nullptr) {
        throw EOraError(
            oraerr::kUnknownService,
            u"Nieobsługiwany rodzaj bazy danych połączonej przez ODBC: \"%1\" (obsługiwane: "
            "Oracle, PostgreSQL)"_s.arg(dbmsName),
            {}, true);
    }
    return *dialect;
}

class OdbcConnection : public EngineConnection {
public:
    explicit OdbcConnection(const QString& text) {
        m_handles.connect(text);
        m_dbmsName = dbmsName(m_handles.connection());
        m_link = std::make_shared<OdbcLink>(m_handles.connection(), knownDialect(m_dbmsName));
        for (const QString& statement : m_link->dialect().sessionSetup()) {
            execute(statement);
        }
    }

    // A transaction left open ends unmade; the driver disconnects only without one.
    ~OdbcConnection() override {
        if (m_inTransaction) {
            SQLEndTran(SQL_HANDLE_DBC, m_handles.connection(), SQL_ROLLBACK);
            setAutocommit(true);
        }
    }

    const DatabaseDialect& dialect() const override { return m_link->dialect(); }
    QString databaseName() const override { return m_dbmsName; }

    // A lost connection shows in the next statement's failure (08S01).
    void requireOpen() override {}

    std::unique_ptr<EngineStatement> prepare(const QString& text) override {
        return std::make_unique<OdbcStatement>(*m_link, text);
    }

    void execute(const QString& text) override {
        StatementHandle statement(*m_link);
        statement.executeDirect(text);
    }

    void begin() override {
        if (!setAutocommit(false)) {
            m_link->raiseConnectionFailure();
        }
        m_inTransaction = true;
    }
    void commit() override { endTransaction(SQL_COMMIT); }
    void rollback() override { endTransaction(SQL_ROLLBACK); }

    void setStatementTimeout(int seconds) override { m_link->setStatementTimeout(seconds); }
    // Oracle's driver cannot be relied on to hand back RETURNING ... INTO values.
    bool returnsInsertedValues() const override { return &dialect() != &oracleDialect(); }

    std::function<void()> statementCancel() override {
        return [link = m_link] { link->cancelRunning(); };
    }

    std::unique_ptr<ReadConnection> openReads() override { return openOdbcReadConnection(m_link); }

private:
    bool setAutocommit(bool on) {
        const auto mode = static_cast<SQLULEN>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF);
        return SQL_SUCCEEDED(SQLSetConnectAttr(m_handles.connection(), SQL_ATTR_AUTOCOMMIT,
                                               reinterpret_cast<SQLPOINTER>(mode),
                                               SQL_IS_UINTEGER));
    }

    // Autocommit comes back even when the end fails: a failed end leaves no transaction worth
    // keeping, and the end's own failure is the one to report.
    void endTransaction(SQLSMALLINT completion) {
        const SQLHDBC connection = m_handles.connection();
        const bool ended = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection, completion));
        const DriverError endFailure =
            ended ? DriverError{} : diagnostics(SQL_HANDLE_DBC, connection);
        const bool restored = setAutocommit(true);
        m_inTransaction = !restored;
        if (!ended) {
            throw m_link->failure(OraErrorContext::Statement, endFailure);
        }
        if (!restored) {
            m_link->raiseConnectionFailure();
        }
    }

    ConnectionHandles m_handles;
    QString m_dbmsName;
    std::shared_ptr<OdbcLink> m_link;
    bool m_inTransaction = false;
};

}  // namespace

}  // namespace odbc

std::unique_ptr<EngineConnection> connectOdbc(const QString& connectionString,
                                              const QString& userName, const QString& password) {
    return std::make_unique<odbc::OdbcConnection>(
        odbc::connectionText(connectionString, userName, password));
}

}  // namespace tallyport
