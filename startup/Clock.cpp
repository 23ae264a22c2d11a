/*
 * Implements Clock on std::chrono::steady_clock, whose epoch is arbitrary, so only differences
 * between values of now() carry meaning.
 */
#include "startup/Clock.h"

#include <thread>

namespace tallyport {

namespace {

class SystemClock final : public Clock {
public:
    std::chrono::milliseconds now() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

}  // namespace

Clock& systemClock() {
    // A single function-local instance, created on the first call and shared by all callers.
    static SystemClock clock;
    return clock;
}

}  // namespace tallyport
