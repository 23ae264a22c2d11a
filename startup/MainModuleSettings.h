#pragma once

#include "profiles/ConnectionSettings.h"

#include <QStringView>

#include <chrono>

namespace tallyport {

class MachineSettings;

// The switches of the main database module's connection and schema checks.
struct ConnectionSwitches {
    bool RetryDiagnostics = true;  // act on the Oracle error number while retrying
    bool StopOnFirstError = false;
    bool CheckVersionOn = true;
    bool CheckStructuresOn = true;
    bool OfferUpgrade = false;  // an outdated schema is offered for upgrade, not only reported
    // The failure that ends the connection run is shown as it happens; off, the caller reports
    // it (LastConnectFailure) in its own last message, so that it is not said twice.
    bool ShowEndingFailure = true;
    // How long the connection is retried; the command line and the tests shorten it.
    std::chrono::milliseconds ConnectDeadline = std::chrono::seconds(300);
};

// What the main module connects with: the profile values start-up copied in, and the switches.
struct MainModuleSettings {
    ConnectionSettings connection;
    ConnectionSwitches switches;
};

// The value under kDefaultProfilePasswordsKey that holds the password of the built-in connection
// used when no profile is read; missing, the family's installation password applies.
inline constexpr QStringView kWithoutProfilesPasswordName = u"WithoutProfiles";

// Profile "DEFAULT": alias "vantora", user "vantora", station "SERV", direct mode off
// (127.0.0.1:1521 when switched on).
ConnectionSettings initialConnectionSettings(const MachineSettings& machineSettings);

}  // namespace tallyport
