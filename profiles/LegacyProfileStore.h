#pragma once

#include "profiles/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace tallyport {

class MachineSettings;

// The store that held the family's profiles in the registry before profile files existed: one
// key per profile under "\Software\Orvel\Vantora\Profiles", with a copy of each password under
// "\Software\winvantorabak\Vantora\Profiles". It is only read, once, to convert it to files.
inline constexpr QStringView kLegacyProfilesKey = u"\\Software\\Orvel\\Vantora\\Profiles";
inline constexpr QStringView kLegacyPasswordCopiesKey =
    u"\\Software\\winvantorabak\\Vantora\\Profiles";

QStringList legacyProfileNames(const MachineSettings& settings);

// Two layouts: the oldest holds "stationName" and "DBConnectStr" (user/password@alias); the newer
// one, marked by the layout number in scrambled "param4", holds scrambled "param0" to "param3"
// (station, user, password, alias) and plain "Serwer", "Port" and "NET". Nothing when user or
// password is missing or the password differs from its copy.
std::optional<TRecVantoraProfile> readLegacyProfile(const MachineSettings& settings,
                                                    const QString& name);

}  // namespace tallyport
