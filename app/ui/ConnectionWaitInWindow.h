#pragma once

#include "startup/ConnectionWait.h"

#include <QMetaObject>

namespace tallyport {

class EventLoopClock;
class TfWaiting;

// The waits between connection attempts, shown in the waiting window: what the program waits
// for and for how long, with "Przerwij" to stop waiting.
class ConnectionWaitInWindow final : public ConnectionWait {
public:
    // `clock`: the clock the waits run on, cut short by "Przerwij"; null when they cannot be.
    ConnectionWaitInWindow(TfWaiting& window, EventLoopClock* clock);
    ~ConnectionWaitInWindow() override;
    ConnectionWaitInWindow(const ConnectionWaitInWindow&) = delete;
    ConnectionWaitInWindow& operator=(const ConnectionWaitInWindow&) = delete;

    void retrying(const QString& diagnosis, std::chrono::milliseconds left) override;
    bool stopRequested() const override { return m_stopRequested; }
    void ended() override;

private:
    TfWaiting& m_window;
    EventLoopClock* m_clock;
    QMetaObject::Connection m_stop;
    bool m_stopRequested = false;
};

}  // namespace tallyport
