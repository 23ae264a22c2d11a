/*
 * now reads the system clock; sleep runs a nested event loop until its timer or cutShort ends it.
 */
#include "ui/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

namespace tallyport {

std::chrono::milliseconds EventLoopClock::now() const {
    return systemClock().now();
}

void EventLoopClock::sleep(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    // Saving the outer wait lets sleeps nest: cutShort ends only the innermost one, and the outer
    // one becomes current again afterwards.
    QEventLoop* const outer = m_waiting;
    m_waiting = &loop;
    loop.exec();
    m_waiting = outer;
}

void EventLoopClock::cutShort() {
    if (m_waiting != nullptr) {
        m_waiting->quit();
    }
}

}  // namespace tallyport
