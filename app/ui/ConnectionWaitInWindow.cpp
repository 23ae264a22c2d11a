/*
 * Shows connection retries in the waiting window and ties its stop button to the wait only while
 * retries last. retrying connects the button once, stopRequested reports a click, and ended
 * disconnects and resets everything for the next wait.
 */
#include "ui/ConnectionWaitInWindow.h"

#include "ui/EventLoopClock.h"
#include "ui/TfWaiting.h"

namespace tallyport {

ConnectionWaitInWindow::ConnectionWaitInWindow(TfWaiting& window, EventLoopClock* clock)
    : m_window(window), m_clock(clock) {}

ConnectionWaitInWindow::~ConnectionWaitInWindow() {
    QObject::disconnect(m_stop);
}

void ConnectionWaitInWindow::retrying(const QString& diagnosis, std::chrono::milliseconds left) {
    // A default Connection tests false, so only the first retry connects; later ones reuse it.
    if (!m_stop) {
        // Only while the attempts go on: the same button stops an export otherwise.
        m_stop = QObject::connect(&m_window, &TfWaiting::stopRequested, [this] {
            m_stopRequested = true;
            if (m_clock != nullptr) {
                // Ends the current sleep at once, so the stop is seen without waiting out the
                // delay.
                m_clock->cutShort();
            }
        });
    }
    m_window.showConnectionRetry(diagnosis, left);
}

void ConnectionWaitInWindow::ended() {
    QObject::disconnect(m_stop);
    m_stop = {};
    // Reset so that the next series of retries starts unstopped and connects the button afresh.
    m_stopRequested = false;
    m_window.hide();
}

}  // namespace tallyport
