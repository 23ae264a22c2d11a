#pragma once

#include <chrono>

namespace tallyport {

// Time for waits and deadlines, so that a test can run a five-minute retry loop in an instant.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary start.
    virtual std::chrono::milliseconds now() const = 0;
    // Blocks the calling thread.
    virtual void sleep(std::chrono::milliseconds duration) = 0;
};

// The machine's monotonic clock.
Clock& systemClock();

}  // namespace tallyport
