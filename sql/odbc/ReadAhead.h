#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tallyport::odbc {

// A thread that runs the reads asked ahead on one connection, one after another in the order
// asked, while the program works on other rows: ODBC has no portable way to leave a statement
// running on the server, so the connection's waiting and the driver's copying happen here
// instead. The program hands the connection over: while runs are asked and not yet read it
// makes no call of its own on the connection but to read them (every reader settles first).
// Each job keeps its own outcome; this only orders and counts them.
class ReadAhead {
public:
    using Ticket = std::uint64_t;

    ReadAhead() = default;
    // Every reader has gone by now, so no job is left; the thread ends.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Runs `job` after every job given before it; `owner` is the reader it belongs to. The job
    // must not throw: it keeps its own failure for its reader.
    Ticket give(const void* owner, std::function<void()> job);
    // Waits until the job of `ticket` has run.
    void waitFor(Ticket ticket);
    // Waits until every job given has run: the connection is the caller's again.
    void settle();
    // Forgets the jobs of `owner` not yet begun and waits for the one running, if it is
    // `owner`'s: a reader that goes.
    void drop(const void* owner);

private:
    struct Job {
        const void* owner;
        std::function<void()> work;  // empty once dropped
    };

    void serve();

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    const void* m_runningOwner = nullptr;
    Ticket m_given = 0;
    Ticket m_done = 0;
    bool m_stopping = false;
    std::thread m_thread;  // started with the first job
};

}  // namespace tallyport::odbc
