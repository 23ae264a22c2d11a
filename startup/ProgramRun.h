#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tallyport {

class Clock;

// One run of an external program, waited for on the main thread while pending events are
// handled, so that a shown window stays alive. Its output is discarded: a server it starts
// inherits the output and must not write into a pipe nobody reads.
class ProgramRun {
public:
    explicit ProgramRun(Clock& clock);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // The arguments go to the program as they are, never through a shell. False when it cannot
    // be started.
    bool start(const QString& program, const QStringList& arguments);
    // True when the program ended by itself with exit code 0; one still running after `limit`
    // (counted on the clock) is killed.
    bool waitForSuccess(std::chrono::milliseconds limit);

private:
    Clock& m_clock;
    QProcess m_process;
};

}  // namespace tallyport
