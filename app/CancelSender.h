#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace tallyport {

class TOraSession;

// Stops the statement a session runs: safe from any thread, and may block until the database
// server answers (a PostgreSQL cancel request waits for the server's main process).
using StatementCancelTarget = std::function<void()>;

// The target of a connected session, made on its thread; it must go before the session
// disconnects.
StatementCancelTarget statementCancelOf(TOraSession& session);

// Hands cancel requests to a statement's cancel on a thread of its own, so that a server that
// does not answer holds neither the thread that asks (the window's, a signal handler) nor any
// lock it holds.
class CancelSender {
public:
    explicit CancelSender(StatementCancelTarget target);
    // Waits for a cancel on its way: what the target uses may go once this has.
    ~CancelSender();
    CancelSender(const CancelSender&) = delete;
    CancelSender& operator=(const CancelSender&) = delete;

    // Returns at once; safe from any thread and from a signal handler. Requests made while one is
    // on its way are sent once more after it.
    void send() noexcept;

private:
    void run();

    struct Wake;
    const StatementCancelTarget m_target;
    std::unique_ptr<Wake> m_wake;
    std::atomic<bool> m_pending = false;
    std::atomic<bool> m_ending = false;
    std::thread m_thread;
};

}  // namespace tallyport
