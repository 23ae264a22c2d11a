#pragma once

#include "sql/ConnectionTarget.h"

#include <QString>
#include <QStringList>

namespace tallyport {

// Where the program's files are: the one answer for the whole program.
//
// A program run from its own folder (a copied program, the demo, the tests) keeps everything
// beside itself. The installed program keeps the configuration file, the profiles, the language
// file and the user's own alias file in the user's configuration folder, and the databases that
// aliases name and the upgrade's scripts and logs in the user's data folder; without an alias
// file of the user's it reads the machine-wide one. Logs and machine-wide settings are where
// they always are.
class ProgramFiles {
public:
    // Everything in `folder`; `settingsFile` is the configuration file.
    ProgramFiles(QString folder, QString settingsFile);

    // Beside the running program: its folder and "<program>.ini".
    static ProgramFiles besideProgram();
    // The installed program's places: the user's configuration and data folders through
    // QStandardPaths ("~/.config/tallyport", "~/.local/share/tallyport"; "%APPDATA%\Tallyport" on
    // Windows) and the machine-wide folder ("/etc/tallyport", "%ProgramData%\Tallyport").
    static ProgramFiles installed();
    static ProgramFiles installed(const QString& configFolder, const QString& dataFolder,
                                  const QString& machineFolder);

    const QString& settingsFile() const { return m_settingsFile; }
    // The folder that holds the profiles' folder "Profile".
    const QString& profilesHome() const { return m_configFolder; }
    // The same, found without preparing anything: on the installed program's first use, before
    // the user has profiles, the machine-wide folder whose profiles that use copies.
    QString profilesHomeBeforePreparing() const;
    // Read when connecting: the user may add an alias file of their own at any time.
    AliasFiles aliasFiles() const;
    QString upgradeFolder() const;
    // The upgrade steps' logs.
    const QString& upgradeLogFolder() const { return m_dataFolder; }
    // The language file's path without its extension ("<base>.PL").
    const QString& languageFileBase() const { return m_languageFileBase; }

    // The installed program's first use: makes the user's folders and copies the machine-wide
    // configuration file and profiles into them when the user has none yet. Beside the program
    // there is nothing to do. Returns what could not be copied, one message each.
    QStringList prepareUserFolders() const;

    // "Pliki programu:" and one line per file or folder in use, for --help and check.
    QString describe() const;

private:
    ProgramFiles() = default;

    QString m_configFolder;
    QString m_dataFolder;
    QString m_machineFolder;  // empty beside the program
    QString m_settingsFile;
    QString m_languageFileBase;
};

}  // namespace tallyport
