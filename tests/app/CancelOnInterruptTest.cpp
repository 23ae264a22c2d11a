#include "app/CancelOnInterrupt.h"

#include <QSemaphore>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace tallyport {
namespace {

// Long enough for any machine, short enough that a wrong cancel fails instead of hanging.
constexpr int kBoundMs = 10'000;

// Ctrl+C while the server does not answer the statement's cancel: the handler returns at once
// with the request recorded, the cancel waits on a thread of its own, and the scope's end waits
// until it gives up.
TEST(CancelOnInterruptTest, HandlerOnlyRecordsTheRequestAndTheCancelWaitsElsewhere) {
    QSemaphore cancelling;
    QSemaphore giveUp;
    std::thread::id cancelledOn;
    bool gaveUp = false;
    {
        const CancelOnInterrupt interrupt([&] {
            cancelledOn = std::this_thread::get_id();
            cancelling.release();
            gaveUp = giveUp.tryAcquire(1, kBoundMs);
        });
        EXPECT_FALSE(CancelOnInterrupt::requested());
        std::raise(SIGINT);  // handled on this thread before raise returns
        EXPECT_TRUE(CancelOnInterrupt::requested());
        ASSERT_TRUE(cancelling.tryAcquire(1, kBoundMs));
        EXPECT_NE(cancelledOn, std::this_thread::get_id());
        giveUp.release();
    }
    EXPECT_TRUE(gaveUp) << "the cancel was sent on the interrupted thread";
}

// The operator who will not wait for a clean stop presses Ctrl+C again: the program ends, even
// while the cancel goes unanswered.
TEST(CancelOnInterruptDeathTest, SecondInterruptEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QSemaphore never;
            const CancelOnInterrupt interrupt([&] { never.tryAcquire(1, kBoundMs); });
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace tallyport
