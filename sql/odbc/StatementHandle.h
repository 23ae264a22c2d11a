#pragma once

#include <QString>

#include <sql.h>

namespace tallyport::odbc {

class OdbcLink;

// One statement handle on a link: its calls that wait on the server run with the link's
// time-out and can be cancelled from another thread meanwhile; every failure raises the
// link's error.
class StatementHandle {
public:
    explicit StatementHandle(OdbcLink& link);
    ~StatementHandle();
    StatementHandle(const StatementHandle&) = delete;
    StatementHandle& operator=(const StatementHandle&) = delete;

    SQLHSTMT get() const { return m_handle; }
    OdbcLink& link() const { return m_link; }

    void prepare(const QString& text);
    // Runs the prepared statement, or a text as it is; a statement that changed no rows is no
    // failure.
    void execute();
    void executeDirect(const QString& text);
    // The next row, or block of rows where rows are bound in blocks; false after the last.
    bool fetch();
    // Ends the current result, so that the statement can run again.
    void closeCursor();

    // Raises the statement's failure when `result` is one.
    void check(SQLRETURN result) const;
    [[noreturn]] void raise() const;

private:
    template <typename Call>
    SQLRETURN waitOnServer(Call call);

    OdbcLink& m_link;
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
    int m_appliedTimeout = 0;
};

}  // namespace tallyport::odbc
