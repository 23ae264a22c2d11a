#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace tallyport {

// The main database module's error log, "MainODAC.Log" in the current directory. Written whatever
// the log switch says, one line per error: "2026-02-11  14:05  Błąd : 1017 - text". A line that
// cannot be written is lost.
void writeMainModuleLog(int code, QStringView text,
                        const QDateTime& now = QDateTime::currentDateTime(),
                        const QString& filePath = QStringLiteral("MainODAC.Log")) noexcept;

}  // namespace tallyport
