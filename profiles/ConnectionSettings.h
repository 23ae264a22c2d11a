#pragma once

#include <QString>

namespace tallyport {

// The values of one connection profile.
struct TRecVantoraProfile {
    QString StationName;
    QString DBUserName;
    QString DBPassword;
    QString DBname;    // client alias, or the service name in direct mode
    QString DBSerwer;  // direct mode only
    QString DBPort;    // direct mode only
    bool DBNetON = false;

    bool operator==(const TRecVantoraProfile&) const = default;
};

// What start-up copies into the process's connection settings from the chosen profile.
struct ConnectionSettings {
    QString profileName;
    TRecVantoraProfile profile;
};

}  // namespace tallyport
