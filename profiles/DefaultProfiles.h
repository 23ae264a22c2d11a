#pragma once

#include "profiles/ConnectionSettings.h"

#include <QList>
#include <QString>
#include <QStringView>

namespace tallyport {

class MachineSettings;

// The passwords of the profiles written on a first run are machine-wide settings: key
// "\Software\Orvel\Vantora\DefaultProfilePasswords", one value per profile name ("Default",
// "Install", "Dirararo"). A missing value keeps the product family's installation password, so
// that a fresh installation still connects; an installation that changed the database passwords
// sets them there.
inline constexpr QStringView kDefaultProfilePasswordsKey =
    u"\\Software\\Orvel\\Vantora\\DefaultProfilePasswords";

// The profile start-up connects with unless the command line names another.
inline constexpr QStringView kDirararoProfileName = u"Dirararo";

struct NamedProfile {
    QString name;
    TRecVantoraProfile profile;
};

// "Default", "Install" and "Dirararo", written when the profile folder holds no profile at all.
QList<NamedProfile> firstRunProfiles(const MachineSettings& settings);

// What start-up writes for a missing profile it was asked to connect with.
TRecVantoraProfile dirararoProfile(const MachineSettings& settings);

}  // namespace tallyport
