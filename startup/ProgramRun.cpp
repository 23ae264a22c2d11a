/*
 * Runs one external program and waits for it without freezing the event loop. The process's output
 * goes to the null device, waitForSuccess polls it in short steps against a deadline on the
 * injected clock, and the destructor kills a run still going.
 */
#include "startup/ProgramRun.h"

#include "startup/Clock.h"

#include <QCoreApplication>

namespace tallyport {

namespace {

constexpr std::chrono::milliseconds kPollInterval{200};

}  // namespace

ProgramRun::ProgramRun(Clock& clock) : m_clock(clock) {
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
}

ProgramRun::~ProgramRun() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool ProgramRun::start(const QString& program, const QStringList& arguments) {
    m_process.start(program, arguments);
    return m_process.waitForStarted();
}

bool ProgramRun::waitForSuccess(std::chrono::milliseconds limit) {
    const std::chrono::milliseconds deadline = m_clock.now() + limit;
    while (m_process.state() != QProcess::NotRunning) {
        if (m_clock.now() >= deadline) {
            m_process.kill();
            m_process.waitForFinished();
            return false;
        }
        // Each step blocks at most 200 ms and then handles pending events, so a limit of 90
        // seconds means about 450 steps.
        m_process.waitForFinished(static_cast<int>(kPollInterval.count()));
        QCoreApplication::processEvents();
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

}  // namespace tallyport
