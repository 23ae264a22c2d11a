#pragma once

#include <QString>

namespace tallyport {

struct UpgradeFolders {
    QString scripts;  // the upgrade server's SQL files and the step modules' scripts
    QString logs;     // where the step logs go: the program's folder
};

// The text of an upgrade script file, decoded as the program's other files are (Windows-1250
// unless the bytes are UTF-8, see decodeTextFile); empty when there is no such file. Raises
// Error naming the file when it exists but cannot be read, is not a regular file (a pipe would
// hang the upgrade) or is too large, so that a step never passes for one without work; and
// naming the file and line when a byte decodes to no character or the text holds a replacement
// character (U+FFFD), so that nothing lost in an earlier conversion is stored.
QString readUpgradeScript(const QString& path);

// Appends one entry to an upgrade log, creating the file when missing: the date and time of now
// separated by a comma, then the statement and the error message, each line ended by CR LF, in
// Windows-1250 like every other log. A failure to log is ignored.
void appendUpgradeLog(const QString& path, const QString& statement, const QString& message);

}  // namespace tallyport
