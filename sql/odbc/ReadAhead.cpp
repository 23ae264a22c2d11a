#include "sql/odbc/ReadAhead.h"

namespace tallyport::odbc {

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

ReadAhead::Ticket ReadAhead::give(const void* owner, std::function<void()> job) {
    Ticket ticket = 0;
    {
        const std::lock_guard guard(m_lock);
        m_queue.push_back(Job{owner, std::move(job)});
        ticket = ++m_given;
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { serve(); });
        }
    }
    m_changed.notify_all();
    return ticket;
}

void ReadAhead::waitFor(Ticket ticket) {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_done >= ticket; });
}

void ReadAhead::settle() {
    std::unique_lock guard(m_lock);
    m_changed.wait(guard, [&] { return m_done == m_given; });
}

void ReadAhead::drop(const void* owner) {
    std::unique_lock guard(m_lock);
    for (Job& job : m_queue) {
        if (job.owner == owner) {
            job.work = nullptr;
        }
    }
    m_changed.wait(guard, [&] { return m_runningOwner != owner; });
}

void ReadAhead::serve() {
    std::unique_lock guard(m_lock);
    for (;;) {
        m_changed.wait(guard, [&] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            return;
        }
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        if (job.work) {
            m_runningOwner = job.owner;
            guard.unlock();
            job.work();
            guard.lock();
            m_runningOwner = nullptr;
        }
        ++m_done;
        m_changed.notify_all();
    }
}

}  // namespace tallyport::odbc
