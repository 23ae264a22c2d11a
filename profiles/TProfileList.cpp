/*
 * Keeps the list of named connection profiles, stored one file per profile in the Profile folder
 * under the program folder, and reads and writes them. The constructor lists the files, converts
 * registry profiles when there are none, and writes the first-run defaults when there are still
 * none. m_profList holds the names and is refreshed only by ReadAllProfiles, which WriteProfileNET
 * calls after each write. With ProfileWrites::InMemory, writes go into m_unwritten by path, and
 * listing and reading check it before the disk.
 */
#include "profiles/TProfileList.h"

#include "profiles/DefaultProfiles.h"
#include "profiles/LegacyProfileStore.h"
#include "profiles/ProfileFile.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/ReadRegularFile.h"
#include "support/Text.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr QStringView kLogFileName = u"vantoraProfil_.log";
constexpr int kLogDays = 3;
// Far beyond the dozen short lines of a profile or a language code.
constexpr qint64 kMaxProfileFileSize = 64 * 1024;
// Puts the error message on its own line in log entries.
const QString kCrLf = u"\r\n"_s;

// Names match without regard to case; blanks around a name do not count, and no name at all
// means the profile "Default".
QString lookupName(const QString& name) {
    // "" or "  " becomes "Default"; " Test " becomes "Test".
    const QString trimmed = trimmedText(name);
    return trimmed.isEmpty() ? u"Default"_s : trimmed;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What a read starts from. The password is empty rather than a built-in one, so that a profile
// that cannot be read never connects with a password nobody configured.
TRecVantoraProfile unreadProfile() {
    return TRecVantoraProfile{{}, u"vantora"_s, {}, u"xe"_s, {}, u"1521"_s, false};
}

// What the family's programs connect with after a failed read, port 1351 included.
TRecVantoraProfile fallbackProfile() {
    return TRecVantoraProfile{u"SERV"_s, u"vantora"_s, {}, u"xe"_s, {}, u"1351"_s, false};
}

}  // namespace

// File names are appended straight to this result, so the code relies on the trailing slash: home
// "C:/App/" gives "C:/App/Profile/".
QString TProfileList::profileFolderIn(const QString& home) {
    return QDir(home).absoluteFilePath(u"Profile/"_s);
}

// m_profileFolder is built from m_programFolder, so the class must declare m_programFolder first
// for that value to be set in time.
TProfileList::TProfileList(QString programFolder, MachineSettings machineSettings,
                           DiagnosticLog& diagnosticLog, ProfileWrites writes)
    : m_machineSettings(std::move(machineSettings)),
      m_log(diagnosticLog),
      m_programName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
      m_programFolder(QDir(programFolder).absolutePath() + u'/'),
      m_profileFolder(profileFolderIn(m_programFolder)),
      m_writes(writes) {
    // A folder that cannot be created is only logged; later file writes then fail and return
    // false.
    if (m_writes == ProfileWrites::ToFiles && !QDir().mkpath(m_profileFolder)) {
        writeLog(u"Zakładanie katalogu Profile nie można utworzyć katalogu "_s + m_profileFolder);
    }
    writeLog(u"Start"_s);
    writeLog(u"Aplikacja :"_s + m_programFolder);
    writeLog(u"Profile   :"_s + m_profileFolder);

    ReadAllProfiles();
    if (m_profList.isEmpty()) {
        MakeConversion();
        ReadAllProfiles();
        if (!m_profList.isEmpty()) {
            writeLog(u"Brak profili - Wykonano konwersje z rejestrów windows"_s);
        }
    }
    if (m_profList.isEmpty()) {
        writeLog(u"Brak profili - Tworze domyślne"_s);
        // WriteProfileNET2 writes without relisting, so the list is rebuilt only once, after all
        // three profiles are written.
        for (const NamedProfile& named : firstRunProfiles(m_machineSettings)) {
            WriteProfileNET2(named.name, named.profile);
        }
        ReadAllProfiles();
    }
}

void TProfileList::ReadAllProfiles() {
    m_profList.clear();
    QStringList files =
        QDir(m_profileFolder)
            .entryList({u'*' + kProfileFileExtension.toString()}, QDir::Files | QDir::Hidden);
    // Profiles held in memory join the list unless a file with the same name is already listed.
    for (const QString& path : m_unwritten.keys()) {
        if (const QString file = QFileInfo(path).fileName(); !files.contains(file)) {
            files << file;
        }
    }
    for (QString file : files) {
        // The extension is cut at its first appearance, in any case: "Test.VANTORAPROFIL" gives
        // "Test".
        m_profList.append(file.remove(file.indexOf(kProfileFileExtension, 0, Qt::CaseInsensitive),
                                      kProfileFileExtension.size()));
    }
    writeLog(u"Start: "_s + QString::number(m_profList.size()));
    m_profList.sort(Qt::CaseInsensitive);
}

// Checks the list from the last ReadAllProfiles call, not the disk.
bool TProfileList::ProfileExist(const QString& name) {
    const QString lookup = lookupName(name);
    const bool found = m_profList.contains(lookup, Qt::CaseInsensitive);
    if (!found) {
        writeLog(u"Nie znaleziono profilu : "_s + lookup);
    }
    return found;
}

QString TProfileList::GetCheckProfileParam(const QString& defaultName,
                                           const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // The first argument with either prefix wins, and its name is kept untrimmed. "-P=" alone
        // gives an empty name, which lookupName later reads as "Default". "-PROFILE=" never
        // matches "-P=", because its third character is R.
        if (argument.startsWith(u"-P=", Qt::CaseInsensitive)) {
            const QString name = argument.sliced(3);
            writeLog(u" -P= "_s + name);
            return name;
        }
        if (argument.startsWith(u"-PROFILE=", Qt::CaseInsensitive)) {
            const QString name = argument.sliced(9);
            writeLog(u"-PROFILE="_s + name);
            return name;
        }
    }
    return defaultName.isEmpty() ? u"Default"_s : defaultName;
}

bool TProfileList::ReadProfileNET2(const QString& name, TRecVantoraProfile& profile) {
    const QString lookup = lookupName(name);
    const QString path = profileFilePath(lookup);
    m_lastFileName = path;
    profile = unreadProfile();
    bool read = false;
    try {
        if (const std::optional<QByteArray> content = storedContent(path)) {
            const ProfileFileValues values = parseProfileFile(*content);
            profile = values.profile;
            // Success needs the file's first line to match the profile name, plus a non-empty user
            // and password. A file that parses under another name still leaves its values in
            // profile, while the function returns false.
            read = sameName(values.name, lookup) && !profile.DBUserName.isEmpty() &&
                   !profile.DBPassword.isEmpty();
        }
    } catch (const Error& error) {
        writeLog(u"Błąd odczytu profilu: "_s + lookup + kCrLf + error.message());
    }
    if (read) {
        writeLog(u"Profil : "_s + lookup + u" - "_s + profile.DBUserName + u' ' + profile.DBSerwer +
                 u' ' + profile.DBname + u"   "_s + path);
    } else {
        writeLog(u"Profil : "_s + lookup + u" - Błąd odczytu lub brak pliku: "_s + path);
    }
    return read;
}

bool TProfileList::ReadProfileNET(const QString& name, TRecVantoraProfile& profile) {
    if (ReadProfileNET2(name, profile)) {
        return true;
    }
    // Any failed read, including a file with the wrong name, hands back fallbackProfile instead.
    profile = fallbackProfile();
    return false;
}

bool TProfileList::WriteProfileNET2(const QString& name, const TRecVantoraProfile& profile) {
    const QString lookup = lookupName(name);
    const QString path = profileFilePath(lookup);
    m_lastFileName = path;
    if (m_writes == ProfileWrites::InMemory) {
        // The content is built with the lookup name, so the first line matches when
        // ReadProfileNET2 reads it back. It returns true even though nothing reached the disk.
        m_unwritten.insert(path, profileFileContent(lookup, profile));
        writeLog(u"Profil : "_s + lookup + u" - Nie zapisano (tylko odczyt)  "_s +
                 profile.DBUserName + u' ' + profile.DBname + u' ' + path);
        return true;
    }
    try {
        saveProfileFile(path, lookup, profile);
    } catch (const Error& error) {
        writeLog(u"Błąd zapisu profilu: "_s + lookup + kCrLf + error.message());
        return false;
    }
    writeLog(u"Profil : "_s + lookup + u" - Zapisano  "_s + profile.DBUserName + u' ' +
             profile.DBname + u' ' + path);
    return true;
}

bool TProfileList::WriteProfileNET(const QString& name, const TRecVantoraProfile& profile) {
    const bool written = WriteProfileNET2(name, profile);
    ReadAllProfiles();
    return written;
}

QString TProfileList::GetConnectionStr(const QString& name, TConnectStringInStandardStyle style) {
    TRecVantoraProfile profile;
    ReadProfileNET(name, profile);
    // With direct mode on, issNo gives "user/password@server:port/alias", issYes gives the alias
    // alone, and any other style gives "server:port". With direct mode off, the alias is always
    // used. A failed read yields fallbackProfile, which gives "vantora/@xe".
    QString address = profile.DBname;
    if (profile.DBNetON && style != TConnectStringInStandardStyle::issYes) {
        address = profile.DBSerwer + u':' + profile.DBPort;
        if (style == TConnectStringInStandardStyle::issNo) {
            address += u'/' + profile.DBname;
        }
    }
    return profile.DBUserName + u'/' + profile.DBPassword + u'@' + address;
}

void TProfileList::MakeConversion() {
    for (const QString& name : legacyProfileNames(m_machineSettings)) {
        const auto profile = readLegacyProfile(m_machineSettings, name);
        // Each registry profile is written under its registry name. One that fails validation or
        // writing is skipped without a log line.
        if (profile && WriteProfileNET2(name, *profile)) {
            writeLog(u"Pobrano profile "_s + name + u" z rejestrów windows"_s);
        }
    }
}

QString TProfileList::GeLangCode() {
    const QString defaultCode = u"PL"_s;
    const QString path = m_profileFolder + u"Jezyk"_s + kProfileFileExtension.toString() + u"Kod"_s;
    try {
        // An existing file is returned trimmed, so an empty file gives an empty code rather than
        // "PL". A missing file is created with "PL" only when writing to files.
        if (const std::optional<QByteArray> content = readRegularFile(path, kMaxProfileFileSize)) {
            return trimmedText(fromWindows1250(*content));
        }
        if (m_writes == ProfileWrites::ToFiles) {
            AtomicFile::save(path, toWindows1250(defaultCode));
        }
    } catch (const Error&) {
        // The code stays "PL" either way.
    }
    return defaultCode;
}

ConnectionSettings TProfileList::CreateDirararo(const QStringList& arguments) {
    return CreateOtherProfile(GetCheckProfileParam(kDirararoProfileName.toString(), arguments));
}

ConnectionSettings TProfileList::CreateOtherProfile(const QString& name) {
    ConnectionSettings settings{name, {}};
    // A missing profile is first written from dirararoProfile under the requested name and then
    // read back. profileName keeps the name exactly as given, untrimmed.
    if (!ProfileExist(settings.profileName)) {
        WriteProfileNET(settings.profileName, dirararoProfile(m_machineSettings));
    }
    ReadProfileNET(settings.profileName, settings.profile);
    return settings;
}

// The file of the profile, found without regard to case as on the family's own platform, so
// that "-p=test" finds "Test.VantoraProfil" on a case-sensitive file system too.
QString TProfileList::profileFilePath(const QString& lookupName) const {
    const QString fileName = filteredProfileName(lookupName) + kProfileFileExtension.toString();
    // Content written only to memory takes precedence over a file with the same name.
    for (const QString& path : m_unwritten.keys()) {
        if (QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) == 0) {
            return path;
        }
    }
    const QStringList existing =
        QDir(m_profileFolder).entryList({fileName}, QDir::Files | QDir::Hidden);
    // When no file matches, the filtered name is used as it is, and that is where a new file will
    // be written.
    return m_profileFolder + (existing.isEmpty() ? fileName : existing.first());
}

std::optional<QByteArray> TProfileList::storedContent(const QString& path) const {
    if (const auto unwritten = m_unwritten.constFind(path); unwritten != m_unwritten.constEnd()) {
        return *unwritten;
    }
    return readRegularFile(path, kMaxProfileFileSize);
}

void TProfileList::writeLog(const QString& text) {
    m_log.write(kLogFileName, m_programName + u"  :  "_s + text, kLogDays);
}

}  // namespace tallyport
