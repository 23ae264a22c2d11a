#pragma once

#include "support/LogDirectory.h"
#include "support/MachineSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <exception>
#include <functional>
#include <mutex>

namespace tallyport {

// The process's diagnostic logs in the machine's log directory. The directory and the on/off
// switch are read from the machine-wide settings on the first log activity and never again.
// Nothing here throws or reports failure: a line that cannot be written is lost, because
// diagnostics must never stop the work they describe.
class DiagnosticLog {
public:
    using Clock = std::function<QDateTime()>;

    // The one instance the program writes through.
    static DiagnosticLog& process();

    explicit DiagnosticLog(MachineSettings settings = MachineSettings(),
                           Clock clock = &QDateTime::currentDateTime);

    // Appends one line unless the switch is off. `fileName` is a bare name (a name with a drive is
    // reduced to one). With `fileCount` 0 the line goes to that file as "<short date>,HH:mm:ss:zzz"
    // + text; above 0 into the day file of a log that keeps `fileCount` days (at least 21),
    // ".log" being added to a name without a three-letter extension.
    void write(QStringView fileName, QStringView text, int fileCount = 0) noexcept;

    // Appends an exception, or none, to the day's stack-trace file, whatever the switch says.
    void logException(QStringView caller, const std::exception* error, QStringView info) noexcept;

    // The directory and switch in effect, read from the machine settings on the first call.
    LogSettings settings() noexcept;

private:
    void writeLine(QStringView fileName, QStringView text, int fileCount, const QDateTime& now);

    MachineSettings m_machineSettings;
    Clock m_clock;
    std::once_flag m_resolved;
    LogSettings m_settings;
    std::mutex m_writerLock;
    std::mutex m_stackTraceLock;
};

}  // namespace tallyport
