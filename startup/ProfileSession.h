#pragma once

#include "profiles/ConnectionSettings.h"

#include <QString>

namespace tallyport {

class TOraSession;

// The session's server text for a profile: "DBSerwer:DBPort/DBname" in direct mode, the alias
// otherwise.
QString profileServerText(const TRecVantoraProfile& profile);

// Points a session at a profile's database: "DBSerwer:DBPort/DBname" in direct mode, the alias
// otherwise, with the profile's user and password.
void setSessionTargetFromProfile(TOraSession& session, const TRecVantoraProfile& profile);

}  // namespace tallyport
