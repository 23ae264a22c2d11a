#pragma once

#include "profiles/ConnectionSettings.h"
#include "support/Log.h"
#include "support/MachineSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallyport {

enum class TConnectStringInStandardStyle {
    issNo,                     // direct mode addresses server:port/alias
    issYes,                    // the address is always the alias
    issNoWithoutDatabaseName,  // direct mode addresses server:port
};

// Where a list's writes go. Kept in memory, they are seen by the list's own reads and listings
// and by no one else: a start-up followed through without changing a file (`tallyport check`).
enum class ProfileWrites { ToFiles, InMemory };

// The connection profiles of the product family: one file per profile in the folder "Profile"
// beside the program. Creating the list makes sure that profiles exist: when the folder holds
// none they are converted from the older registry store, or else the three first-run profiles
// are written. Failures are logged to "vantoraProfil_.log" and reported as false, never raised;
// no log line carries a password.
class TProfileList {
public:
    explicit TProfileList(QString programFolder = QCoreApplication::applicationDirPath(),
                          MachineSettings machineSettings = MachineSettings(),
                          DiagnosticLog& diagnosticLog = DiagnosticLog::process(),
                          ProfileWrites writes = ProfileWrites::ToFiles);

    // The folder "Profile" in `home`, ending with a separator.
    static QString profileFolderIn(const QString& home);

    // The profile names found by the last ReadAllProfiles, sorted without regard to case.
    const QStringList& ProfList() const { return m_profList; }
    const QString& DomyslnyKatalogProfili() const { return m_profileFolder; }
    // The path of the profile file last read or written; a write kept in memory names the file
    // it would have been.
    const QString& LastFileName() const { return m_lastFileName; }

    void ReadAllProfiles();
    bool ProfileExist(const QString& name);

    // The name after the first "-P=" or "-PROFILE=" (any case) among `arguments`, else
    // `defaultName` ("Default" when empty).
    QString GetCheckProfileParam(const QString& defaultName, const QStringList& arguments);

    // False when the file is missing or unreadable, names another profile, or lacks a user or
    // password; `profile` then holds what could be read.
    bool ReadProfileNET2(const QString& name, TRecVantoraProfile& profile);
    // As ReadProfileNET2, but a failed read leaves the fallback values in `profile`.
    bool ReadProfileNET(const QString& name, TRecVantoraProfile& profile);

    // Writes (or replaces) the profile's file, readable by its owner only where the platform
    // allows it. WriteProfileNET also refreshes the list.
    bool WriteProfileNET2(const QString& name, const TRecVantoraProfile& profile);
    bool WriteProfileNET(const QString& name, const TRecVantoraProfile& profile);

    // "user/password@address" for the client library; it holds the password, so never log it.
    QString GetConnectionStr(const QString& name, TConnectStringInStandardStyle style);

    // Writes every readable profile of the older registry store as a file.
    void MakeConversion();

    // The installation's language code from the file "Jezyk.VantoraProfilKod", written with "PL"
    // when missing; "PL" on any failure.
    QString GeLangCode();

    // The profile start-up connects with: the one named on the command line, or "Dirararo";
    // written with the built-in values first when it does not exist.
    ConnectionSettings CreateDirararo(const QStringList& arguments);
    // The named profile, written with the same built-in values first when it does not exist.
    ConnectionSettings CreateOtherProfile(const QString& name);

private:
    QString profileFilePath(const QString& lookupName) const;
    std::optional<QByteArray> storedContent(const QString& path) const;
    void writeLog(const QString& text);

    MachineSettings m_machineSettings;
    DiagnosticLog& m_log;
    QString m_programName;
    QString m_programFolder;
    QString m_profileFolder;
    QStringList m_profList;
    QString m_lastFileName;
    const ProfileWrites m_writes;
    // The files written in memory, by path.
    QHash<QString, QByteArray> m_unwritten;
};

}  // namespace tallyport
