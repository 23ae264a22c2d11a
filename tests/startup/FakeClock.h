#pragma once

#include "startup/Clock.h"

#include <functional>

namespace tallyport::test {

// Time that moves only when something sleeps: retry loops of minutes run in an instant.
class FakeClock final : public Clock {
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void sleep(std::chrono::milliseconds duration) override {
        if (whileSleeping) {
            whileSleeping();
        }
        m_now += duration;
    }

    // What a test does while the program waits, at every sleep.
    std::function<void()> whileSleeping;

private:
    std::chrono::milliseconds m_now{1'000'000};
};

}  // namespace tallyport::test
