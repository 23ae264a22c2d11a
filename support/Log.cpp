/*
 * Writes the diagnostic lines and exception entries of the process. Both take their directory from
 * settings(), which resolves the machine settings once through std::call_once. Each path holds its
 * own mutex, so ordinary lines and stack-trace entries never wait on each other, while entries of
 * one kind are appended one at a time.
 */
#include "support/Log.h"

#include "support/DayLogFile.h"
#include "support/LogFile.h"
#include "support/StackTraceLog.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

QString withLogExtension(const QString& filePath) {
    // Only a dot fourth from the end counts: "sync.txt" stays as it is, while "sync" and "a.b"
    // become "sync.log" and "a.b.log".
    const bool hasExtension = filePath.size() >= 4 && filePath[filePath.size() - 4] == u'.';
    return hasExtension ? filePath : filePath + u".log"_s;
}

// The machine's own short date format, as the family's other programs stamp their logs.
QString plainTimeStamp(const QDateTime& now) {
    // A line written at 14:05:09.007 gets the date, a comma and "14:05:09:007", with the text
    // directly after it.
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + u',' +
           now.time().toString(u"HH:mm:ss:zzz");
}

}  // namespace

DiagnosticLog& DiagnosticLog::process() {
    static DiagnosticLog log;
    return log;
}

DiagnosticLog::DiagnosticLog(MachineSettings settings, Clock clock)
    : m_machineSettings(std::move(settings)),
      m_clock(std::move(clock)),
      m_settings{builtInLogDirectory(), true} {}

LogSettings DiagnosticLog::settings() noexcept {
    try {
        // When the resolution throws, std::call_once leaves the flag unset, so the next call tries
        // again.
        std::call_once(m_resolved, [this] { m_settings = resolveLogSettings(m_machineSettings); });
    } catch (...) {
        // The built-in directory stays in effect.
    }
    return m_settings;
}

void DiagnosticLog::write(QStringView fileName, QStringView text, int fileCount) noexcept {
    try {
        const std::lock_guard lock(m_writerLock);
        writeLine(fileName, text, fileCount, m_clock());
    } catch (...) {
        // Lost line; see the class comment.
    }
}

void DiagnosticLog::writeLine(QStringView fileName, QStringView text, int fileCount,
                              const QDateTime& now) {
    const LogSettings log = settings();
    if (!log.enabled) {
        return;
    }
    const QString path = logFilePath(log.directory, fileName);
    if (fileCount > 0) {
        DayLogFile(withLogExtension(path), fileCount).append(text, now);
    } else {
        appendToLogFile(path, plainTimeStamp(now) + text.toString() + kLogLineEnd);
    }
}

void DiagnosticLog::logException(QStringView caller, const std::exception* error,
                                 QStringView info) noexcept {
    try {
        const std::lock_guard lock(m_stackTraceLock);
        const QDateTime now = m_clock();
        const QString path = logFilePath(settings().directory, stackTraceFileName(now.date()));
        appendToLogFile(path, stackTraceEntry(now.time(), caller, error, info));
    } catch (...) {
        // Lost entry; see the class comment.
    }
}

}  // namespace tallyport
