#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace tallyport {

// "MainODAC.Log" in the process's log directory, with the other diagnostic logs: the current
// directory of a program is no place anybody looks for them, and often not writable.
QString mainModuleLogPath();

// The main database module's error log. Written whatever the log switch says, one line per error:
// "2026-02-11  14:05  Błąd : 1017 - text". A line that cannot be written is lost.
void writeMainModuleLog(int code, QStringView text,
                        const QDateTime& now = QDateTime::currentDateTime(),
                        const QString& filePath = mainModuleLogPath()) noexcept;

}  // namespace tallyport
