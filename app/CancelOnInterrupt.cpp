#include "app/CancelOnInterrupt.h"

#include <atomic>
#include <csignal>

namespace tallyport {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
// Sends the running statement's cancel, so that Ctrl+C also ends a statement that waits on the
// server.
std::atomic<CancelSender*> g_sender = nullptr;
static_assert(std::atomic<CancelSender*>::is_always_lock_free, "read in a signal handler");

extern "C" void requestCancel(int) {
    if (g_interrupted != 0) {
        // Asked twice: the operator will not wait for a clean stop (a server that does not answer
        // the cancel may hold it for long).
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
        return;
    }
    g_interrupted = 1;
    if (CancelSender* sender = g_sender.load()) {
        sender->send();
    }
}

}  // namespace

CancelOnInterrupt::CancelOnInterrupt() : m_previous(std::signal(SIGINT, requestCancel)) {
    g_interrupted = 0;
}

CancelOnInterrupt::CancelOnInterrupt(TOraSession& session)
    : CancelOnInterrupt(statementCancelOf(session)) {}

CancelOnInterrupt::CancelOnInterrupt(StatementCancelTarget statement)
    : m_sender(std::make_unique<CancelSender>(std::move(statement))) {
    g_interrupted = 0;
    g_sender = m_sender.get();
    m_previous = std::signal(SIGINT, requestCancel);
}

CancelOnInterrupt::~CancelOnInterrupt() {
    std::signal(SIGINT, m_previous);
    g_sender = nullptr;
}

bool CancelOnInterrupt::requested() {
    return g_interrupted != 0;
}

}  // namespace tallyport
