#pragma once

#include "startup/Clock.h"

namespace tallyport::test {

// Time that moves only when something sleeps: retry loops of minutes run in an instant.
class FakeClock final : public Clock {
public:
    std::chrono::milliseconds now() const override { return m_now; }
    void sleep(std::chrono::milliseconds duration) override { m_now += duration; }

private:
    std::chrono::milliseconds m_now{1'000'000};
};

}  // namespace tallyport::test
