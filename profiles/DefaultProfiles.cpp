/*
 * Builds the profiles that are written when none can be found: three local ones on a first run,
 * and one for a profile that was requested but is missing. Each password is the machine-settings
 * value named after the profile, or a built-in one when that value is absent.
 */
#include "profiles/DefaultProfiles.h"

#include "support/MachineSettings.h"

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

QString defaultPassword(const MachineSettings& settings, const QString& profileName,
                        const QString& installationPassword) {
    // Only a missing value falls back to the built-in password; a stored empty string is used as
    // it is.
    return settings.readString(kDefaultProfilePasswordsKey, profileName)
        .value_or(installationPassword);
}

// Every profile built here has direct mode off, so the server and port stay unused until direct
// mode is switched on.
TRecVantoraProfile localProfile(QString user, QString password, QString server) {
    return TRecVantoraProfile{u"SERV"_s, std::move(user),   std::move(password),
                              u"xe"_s,   std::move(server), u"1521"_s,
                              false};
}

}  // namespace

QList<NamedProfile> firstRunProfiles(const MachineSettings& settings) {
    const QString defaultName = u"Default"_s;
    const QString installName = u"Install"_s;
    const QString dirararoName = kDirararoProfileName.toString();
    return {
        {defaultName,
         localProfile(u"vantora"_s, defaultPassword(settings, defaultName, u"quisterbold"_s), {})},
        {installName,
         localProfile(u"system"_s, defaultPassword(settings, installName, u"quisterbold"_s), {})},
        {dirararoName,
         localProfile(u"dirararo"_s, defaultPassword(settings, dirararoName, u"pondrivek"_s), {})},
    };
}

TRecVantoraProfile dirararoProfile(const MachineSettings& settings) {
    return localProfile(u"dirararo"_s,
                        defaultPassword(settings, kDirararoProfileName.toString(), u"pondrivek"_s),
                        u"127.0.0.1"_s);
}

}  // namespace tallyport
