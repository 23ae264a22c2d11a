/*
 * Writes one error line of the main database module into "MainODAC.Log" in the diagnostic log
 * directory. Each line holds the date, the time, the code and the text, and any exception the
 * write raises is swallowed.
 */
#include "support/MainModuleLog.h"

#include "support/Log.h"
#include "support/LogFile.h"

using namespace Qt::StringLiterals;

namespace tallyport {

QString mainModuleLogPath() {
    return logFilePath(DiagnosticLog::process().settings().directory, u"MainODAC.Log");
}

void writeMainModuleLog(int code, QStringView text, const QDateTime& now,
                        const QString& filePath) noexcept {
    try {
        // The format puts two spaces after the date and two after the time, as in the header's
        // sample line.
        appendToLogFile(filePath, now.toString(u"yyyy-MM-dd  HH:mm  ") + u"Błąd : "_s +
                                      QString::number(code) + u" - "_s + text.toString() +
                                      kLogLineEnd);
    } catch (...) {
        // A failure to log never reaches the failing connection's caller.
    }
}

}  // namespace tallyport
