#include "sql/odbc/OdbcLink.h"

#include "sql/DatabaseDialect.h"
#include "sql/odbc/OdbcErrors.h"

#include <sqlext.h>

namespace tallyport::odbc {

OdbcLink::OdbcLink(SQLHDBC connection, const DatabaseDialect& dialect)
    : m_connection(connection), m_dialect(dialect), m_behindOracle(&dialect == &oracleDialect()) {}

EOraError OdbcLink::failure(OraErrorContext context, const DriverError& error) const {
    return m_behindOracle ? oracleFailure(context, error) : postgresFailure(context, error);
}

void OdbcLink::raiseConnectionFailure() const {
    throw failure(OraErrorContext::Statement, diagnostics(SQL_HANDLE_DBC, m_connection));
}

QString OdbcLink::dateTimeText(const BoundDateTime& value) const {
    return m_behindOracle ? oravalue::wholeSecondText(value) : oravalue::dateTimeText(value.value);
}

void OdbcLink::cancelRunning() {
    const std::lock_guard guard(m_runningLock);
    if (m_running != SQL_NULL_HSTMT) {
        // A cancel that fails leaves the statement to end by itself: nothing to report.
        SQLCancel(m_running);
        m_cancelSent = true;
    }
}

bool OdbcLink::cancelSent() {
    const std::lock_guard guard(m_runningLock);
    return m_cancelSent;
}

RunningStatement::RunningStatement(OdbcLink& link, SQLHSTMT statement) : m_link(link) {
    const std::lock_guard guard(m_link.m_runningLock);
    m_link.m_running = statement;
    m_link.m_cancelSent = false;
}

RunningStatement::~RunningStatement() {
    const std::lock_guard guard(m_link.m_runningLock);
    m_link.m_running = SQL_NULL_HSTMT;
}

}  // namespace tallyport::odbc
