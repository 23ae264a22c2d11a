#include "app/CancelSender.h"

#include "sql/access/TOraSession.h"

#include <cerrno>

#include <semaphore.h>

namespace tallyport {

// A POSIX semaphore: posting one is among the few things a signal handler may do.
struct CancelSender::Wake {
    Wake() { sem_init(&semaphore, 0, 0); }
    ~Wake() { sem_destroy(&semaphore); }
    Wake(const Wake&) = delete;
    Wake& operator=(const Wake&) = delete;

    void post() noexcept { sem_post(&semaphore); }
    void wait() noexcept {
        while (sem_wait(&semaphore) != 0 && errno == EINTR) {
        }
    }

    sem_t semaphore;
};

static_assert(std::atomic<bool>::is_always_lock_free, "set in a signal handler");

StatementCancelTarget statementCancelOf(TOraSession& session) {
    return session.StatementCancel();
}

CancelSender::CancelSender(StatementCancelTarget target)
    : m_target(std::move(target)), m_wake(std::make_unique<Wake>()), m_thread([this] { run(); }) {}

CancelSender::~CancelSender() {
    m_ending = true;
    m_wake->post();
    m_thread.join();
}

void CancelSender::send() noexcept {
    if (!m_pending.exchange(true)) {
        m_wake->post();
    }
}

void CancelSender::run() {
    for (;;) {
        m_wake->wait();
        if (m_ending) {
            return;
        }
        m_pending = false;
        m_target();
    }
}

}  // namespace tallyport
