#pragma once

#include <QString>

namespace tallyport {

// The text of an upgrade script file (UTF-8); empty when there is no such file. Raises Error
// naming the file when it exists but cannot be read, is not a regular file (a pipe would hang
// the upgrade) or is too large, so that a step never passes for one without work.
QString readUpgradeScript(const QString& path);

// Appends one entry to an upgrade log, creating the file when missing: the date and time of now
// separated by a comma, then the statement and the error message, each line ended by CR LF.
// A failure to log is ignored.
void appendUpgradeLog(const QString& path, const QString& statement, const QString& message);

}  // namespace tallyport
