#pragma once

#include "profiles/ConnectionSettings.h"

namespace tallyport {

class TOraSession;

// Points a session at a profile's database: "DBSerwer:DBPort/DBname" in direct mode, the alias
// otherwise, with the profile's user and password.
void setSessionTargetFromProfile(TOraSession& session, const TRecVantoraProfile& profile);

}  // namespace tallyport
