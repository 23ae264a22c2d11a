#pragma once

#include "startup/Clock.h"

class QEventLoop;

namespace tallyport {

// The machine's clock for the windows' thread: a wait runs the thread's event loop, so that the
// windows stay alive (repaint, take a click on "Przerwij") while the connection is retried, and
// can be cut short.
class EventLoopClock final : public Clock {
public:
    std::chrono::milliseconds now() const override;
    void sleep(std::chrono::milliseconds duration) override;
    // Ends the wait in progress at once; nothing when none is.
    void cutShort();

private:
    QEventLoop* m_waiting = nullptr;
};

}  // namespace tallyport
