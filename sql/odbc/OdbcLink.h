#pragma once

#include "sql/EOraError.h"
#include "sql/TOraValue.h"

#include <sql.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace tallyport {
class DatabaseDialect;
}

namespace tallyport::odbc {

// What every statement on one open ODBC connection shares: the connection's handle, the
// database behind it (its SQL text, how its errors are numbered, what its date-times keep),
// the time-out for statements, and the statement now waiting on the server, which another
// thread may cancel. The handle belongs to whoever opened the connection.
class OdbcLink {
public:
    OdbcLink(SQLHDBC connection, const DatabaseDialect& dialect);
    OdbcLink(const OdbcLink&) = delete;
    OdbcLink& operator=(const OdbcLink&) = delete;

    SQLHDBC handle() const { return m_connection; }
    const DatabaseDialect& dialect() const { return m_dialect; }

    // The driver's failure as the program's error, numbered as the database numbers it.
    EOraError failure(OraErrorContext context, const DriverError& error) const;
    // A failed call on the connection's own handle.
    [[noreturn]] void raiseConnectionFailure() const;

    // A date-time parameter as the text the database compares: Oracle's DATE keeps whole
    // seconds, so there it is moved to one as the value asks.
    QString dateTimeText(const BoundDateTime& value) const;

    // Seconds a statement may run from its next execution on; 0 is no limit.
    void setStatementTimeout(int seconds) { m_timeoutSeconds = std::max(seconds, 0); }
    int statementTimeout() const { return m_timeoutSeconds; }

    // From another thread: asks the driver to stop the statement now waiting on the server,
    // if any. The statement's own thread goes on without waiting for this.
    void cancelRunning();
    // Whether a cancel reached the statement that waited on the server last.
    bool cancelSent();

private:
    friend class RunningStatement;

    SQLHDBC m_connection;
    const DatabaseDialect& m_dialect;
    bool m_behindOracle;
    std::atomic<int> m_timeoutSeconds = 0;  // read by the read-ahead thread too
    // The statement registered while it waits on the server; held locked while it is
    // cancelled, so that its thread cannot free it meanwhile.
    std::mutex m_runningLock;
    SQLHSTMT m_running = SQL_NULL_HSTMT;
    bool m_cancelSent = false;
};

// Registers a statement as the link's running one for its lifetime: made right before a call
// that waits on the server and gone right after it.
class RunningStatement {
public:
    RunningStatement(OdbcLink& link, SQLHSTMT statement);
    ~RunningStatement();
    RunningStatement(const RunningStatement&) = delete;
    RunningStatement& operator=(const RunningStatement&) = delete;

private:
    OdbcLink& m_link;
};

}  // namespace tallyport::odbc
