#pragma once

struct pg_cancel;
struct sqlite3;

namespace tallyport {

class TOraSession;

// Stops the statement that a connected session is running, from another thread or from a signal
// handler while the session's own thread waits in it: a PostgreSQL server is sent its cancel
// request (the statement fails with error 1013), an SQLite connection is interrupted. Made on
// the session's thread while it is connected; it must go before the session disconnects.
class StatementCancel {
public:
    explicit StatementCancel(TOraSession& session);
    ~StatementCancel();
    StatementCancel(const StatementCancel&) = delete;
    StatementCancel& operator=(const StatementCancel&) = delete;

    // Safe from any thread and from a signal handler. Nothing happens when no statement runs,
    // and a request the server cannot take is dropped: the caller stops between statements too.
    void cancel() const noexcept;

private:
    pg_cancel* m_postgres = nullptr;
    sqlite3* m_sqlite = nullptr;
};

}  // namespace tallyport
