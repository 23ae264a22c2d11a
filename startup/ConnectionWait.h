#pragma once

#include <QString>

#include <chrono>

namespace tallyport {

// Shows the operator a database connection that the main module waits for between its
// attempts, and lets them stop waiting: the window shows it in its waiting window.
class ConnectionWait {
public:
    virtual ~ConnectionWait() = default;
    // Before a wait for the next attempt: why the last attempt failed, as diagnosed, and how
    // long the attempts may still go on.
    virtual void retrying(const QString& diagnosis, std::chrono::milliseconds left) = 0;
    // Asked after each wait; true ends the attempts, the session unconnected.
    virtual bool stopRequested() const = 0;
    // The attempts have ended, connected or not.
    virtual void ended() = 0;
};

}  // namespace tallyport
