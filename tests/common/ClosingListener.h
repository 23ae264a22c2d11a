#pragma once

#include <atomic>
#include <thread>

namespace tallyport::test {

// A port on 127.0.0.1 that takes every connection and closes it at once, as a server that is
// restarting or a proxy without its server does: a client is told "server closed the connection
// unexpectedly", a failure that waiting may mend. Listens while it lives.
class ClosingListener {
public:
    ClosingListener();
    ~ClosingListener();
    ClosingListener(const ClosingListener&) = delete;
    ClosingListener& operator=(const ClosingListener&) = delete;

    int port() const { return m_port; }

private:
    void serve();

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_ending = false;
    std::thread m_thread;
};

}  // namespace tallyport::test
