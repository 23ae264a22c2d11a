#include "app/CancelOnInterrupt.h"

#include "sql/StatementCancel.h"

#include <atomic>
#include <csignal>

namespace tallyport {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
// The running statement's cancel, so that Ctrl+C also ends a statement that waits on the server.
std::atomic<const StatementCancel*> g_statementCancel = nullptr;
static_assert(std::atomic<const StatementCancel*>::is_always_lock_free, "read in a signal handler");

extern "C" void requestCancel(int) {
    g_interrupted = 1;
    if (const StatementCancel* statement = g_statementCancel.load()) {
        statement->cancel();
    }
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt() : m_previous(std::signal(SIGINT, requestCancel)) {
    g_interrupted = 0;
}

CancelOnInterrupt::CancelOnInterrupt(TOraSession& session)
    : m_statement(std::make_unique<StatementCancel>(session)) {
    g_interrupted = 0;
    g_statementCancel = m_statement.get();
    m_previous = std::signal(SIGINT, requestCancel);
}

CancelOnInterrupt::~CancelOnInterrupt() {
    std::signal(SIGINT, m_previous);
    g_statementCancel = nullptr;
}

bool CancelOnInterrupt::requested() {
    return g_interrupted != 0;
}

}  // namespace tallyport
