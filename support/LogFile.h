#pragma once

#include <QString>
#include <QStringView>

namespace tallyport {

// Log lines end with CR LF and are written in Windows-1250, as the product family's other
// programs write and read them.
inline const QString kLogLineEnd = QStringLiteral("\r\n");

// Opens the file for appending (creating it), writes the text and closes it again, so that no
// log file stays open between lines. False when any of that fails.
bool appendToLogFile(const QString& filePath, QStringView text);

}  // namespace tallyport
