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

// "c:\vantora\log\" on Windows, one folder for every user of the machine; elsewhere the per-user
// state folder's "tallyport/log/".
QString builtInLogDirectory();

// Reads the directory and the switch from the machine-wide key "\Software\Orvel\Log" (values
// "Log" and "ZapisLogow") and creates the folder. A missing key means the built-in folder with the
// switch on; the key is then written for the administrator to edit only where that folder is
// shared by all users: a per-user folder stored machine-wide would send every other user's lines
// to the first user's home. Never fails: what cannot be read keeps the built-in values.
LogSettings resolveLogSettings(MachineSettings& settings);

// A log file's path in the directory: trailing blanks removed and a name given with a drive
// ("c:\...\x.log") reduced to its bare file name.
QString logFilePath(const QString& directory, QStringView fileName);

}  // namespace tallyport
