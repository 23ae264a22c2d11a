#include "sql/odbc/StatementHandle.h"

#include "sql/odbc/OdbcErrors.h"
#include "sql/odbc/OdbcLink.h"
#include "sql/odbc/WideText.h"

#include <sqlext.h>

namespace tallyport::odbc {

using namespace Qt::StringLiterals;

StatementHandle::StatementHandle(OdbcLink& link) : m_link(link) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link.handle(), &m_handle))) {
        m_handle = SQL_NULL_HSTMT;
        link.raiseConnectionFailure();
    }
}

// Never registered as running here: a cancel cannot meet the handle as it goes.
StatementHandle::~StatementHandle() {
    SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

void StatementHandle::prepare(const QString& text) {
    check(SQLPrepareW(m_handle, wideText(text), wideLength(text)));
}

void StatementHandle::execute() {
    check(waitOnServer([this] { return SQLExecute(m_handle); }));
}

void StatementHandle::executeDirect(const QString& text) {
    check(waitOnServer([&] { return SQLExecDirectW(m_handle, wideText(text), wideLength(text)); }));
}

bool StatementHandle::fetch() {
    const SQLRETURN result = waitOnServer([this] { return SQLFetch(m_handle); });
    check(result);
    return result != SQL_NO_DATA;
}

void StatementHandle::closeCursor() {
    SQLFreeStmt(m_handle, SQL_CLOSE);
}

void StatementHandle::check(SQLRETURN result) const {
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
        raise();
    }
}

void StatementHandle::raise() const {
    DriverError error = diagnostics(SQL_HANDLE_STMT, m_handle);
    if (error.sqlState.isEmpty() && m_link.cancelSent()) {
        // A driver may end a cancelled call without a word (PostgreSQL's, when the cancel meets
        // the call before the server has the statement): it is the cancel all the same.
        error.sqlState = u"HY008"_s;
        error.message = u"Polecenie przerwane na żądanie"_s;
    }
    throw m_link.failure(OraErrorContext::Statement, error);
}

template <typename Call>
SQLRETURN StatementHandle::waitOnServer(Call call) {
    if (const int timeout = m_link.statementTimeout(); timeout != m_appliedTimeout) {
        check(SQLSetStmtAttr(m_handle, SQL_ATTR_QUERY_TIMEOUT,
                             reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)),
                             SQL_IS_UINTEGER));
        m_appliedTimeout = timeout;
    }
    const RunningStatement running(m_link, m_handle);
    return call();
}

}  // namespace tallyport::odbc
