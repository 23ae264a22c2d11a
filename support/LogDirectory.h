#pragma once

#include <QString>
#include <QStringView>

namespace tallyport {

class MachineSettings;

// Where the diagnostic logs of this machine go and whether they are written at all.
struct LogSettings {
    QString directory;  // ends with a separator, or empty for the current directory
    bool enabled = true;
};

// "c:\vantora\log\" on Windows; elsewhere the per-user state folder's "tallyport/log/".
QString builtInLogDirectory();

// Reads the directory and the switch from the machine-wide key "\Software\Orvel\Log" (values
// "Log" and "ZapisLogow"), creating the key with the built-in folder and the switch on when it is
// missing, and creates the folder. Never fails: what cannot be read keeps the built-in values.
LogSettings resolveLogSettings(MachineSettings& settings);

// A log file's path in the directory: trailing blanks removed and a name given with a drive
// ("c:\...\x.log") reduced to its bare file name.
QString logFilePath(const QString& directory, QStringView fileName);

}  // namespace tallyport
