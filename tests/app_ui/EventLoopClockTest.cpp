#include "ui/EventLoopClock.h"

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace tallyport {
namespace {

using namespace std::chrono_literals;

// The window's waits between connection attempts: its events are handled meanwhile, and a stop
// ends the wait at once rather than when it was due.
TEST(EventLoopClockTest, HandlesEventsWhileWaitingAndIsCutShort) {
    EventLoopClock clock;
    bool handledWhileWaiting = false;
    bool dueAfterTheStop = false;
    const QObject test;  // the timers go with the test
    QTimer::singleShot(0, &test, [&] {
        handledWhileWaiting = true;
        clock.cutShort();
    });
    QTimer::singleShot(30s, &test, [&] { dueAfterTheStop = true; });
    clock.sleep(60s);
    EXPECT_TRUE(handledWhileWaiting);
    EXPECT_FALSE(dueAfterTheStop);
}

}  // namespace
}  // namespace tallyport
