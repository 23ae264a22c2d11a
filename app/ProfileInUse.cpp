/*
 * Finds the profile a start-up would connect with and turns it into lines for the administrator.
 * find builds the profile list in memory only, so creating the named profile writes no file. It
 * then checks whether the profile's file exists and reads back, which tells built-in or fallback
 * values from values read from the file. describe formats the profile, its file, the user, the
 * direct server or alias, and the connection target. connectionText resolves that target as the
 * session does and leaves out the password.
 */
#include "app/ProfileInUse.h"

#include "profiles/DefaultProfiles.h"
#include "profiles/TProfileList.h"
#include "sql/ConnectionTarget.h"
#include "startup/ProfileSession.h"
#include "support/Error.h"

#include <QDir>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Where the profile leads, as the session would connect, with the user it gives and without its
// password.
QString connectionText(const TRecVantoraProfile& profile, const AliasFiles& aliases) {
    ConnectionTarget target;
    try {
        // A target that cannot be resolved throws Error; the reason then goes into this one line
        // instead of ending the whole description.
        target = resolveConnectionTarget(profileServerText(profile), profile.DBNetON, aliases);
    } catch (const Error& error) {
        return u"niemożliwe: "_s + error.message();
    }
    switch (target.way) {
        case ConnectionWay::SqliteFile:
            return u"sqlite:"_s + nativePath(target.sqliteFile) +
                   (QFileInfo::exists(target.sqliteFile) ? QString() : u" (plik nie istnieje)"_s);
        case ConnectionWay::PostgresServer:
            // The user comes from the profile; the password never appears in the text.
            return u"postgresql://%1@%2:%3/%4"_s.arg(profile.DBUserName, target.host)
                .arg(target.port)
                .arg(target.databaseName);
        case ConnectionWay::Odbc:
            return u"odbc:%1;UID=%2"_s.arg(target.odbcConnectionString, profile.DBUserName);
    }
    // Reached only when target.way holds none of the three handled ways.
    return {};
}

}  // namespace

ProfileInUse ProfileInUse::find(const ProgramFiles& files, const StartUpOptions& options) {
    TProfileList profiles(files.profilesHomeBeforePreparing(), MachineSettings(),
                          DiagnosticLog::process(), ProfileWrites::InMemory);
    const ConnectionSettings settings =
        profiles.CreateOtherProfile(options.profileName.value_or(kDirararoProfileName.toString()));
    ProfileInUse used{settings.profileName, profiles.LastFileName(), Source::File,
                      settings.profile};
    // Only the target of the read-back test; the values kept are those in settings.profile.
    TRecVantoraProfile readAgain;
    if (!QFileInfo::exists(used.file)) {
        used.source = Source::NotWritten;
    } else if (!profiles.ReadProfileNET2(used.name, readAgain)) {
        used.source = Source::Unreadable;
    }
    return used;
}

QStringList ProfileInUse::describe(const AliasFiles& aliases) const {
    QString profileLine = u"Profil: %1, plik %2"_s.arg(name, nativePath(file));
    if (source == Source::NotWritten) {
        profileLine +=
            u" (jeszcze go nie ma: pierwszy eksport zapisze go z wartościami "
            u"wbudowanymi)"_s;
    } else if (source == Source::Unreadable) {
        profileLine +=
            u" (nie daje się odczytać: użyto wartości zastępczych; przyczyna w "
            u"dzienniku vantoraProfil_.log)"_s;
    }
    const QString wayLine =
        profile.DBNetON
            ? u"Tryb bezpośredni: serwer %1:%2, baza %3"_s.arg(profile.DBSerwer, profile.DBPort,
                                                               profile.DBname)
            : u"Alias: %1, plik aliasów %2%3"_s.arg(
                  profile.DBname, nativePath(aliases.aliasFile),
                  QFileInfo::exists(aliases.aliasFile) ? QString() : u" (nie istnieje)"_s);
    return {profileLine, u"Użytkownik: "_s + profile.DBUserName, wayLine,
            u"Połączenie (bez hasła): "_s + connectionText(profile, aliases)};
}

}  // namespace tallyport
