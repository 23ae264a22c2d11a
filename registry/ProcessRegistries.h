#pragma once

#include <QString>

namespace tallyport {

class TOraSession;
class TRegAccess;

// The process's three registries, opened by the start-up on the main session and used from the
// main thread: the global one on "\GLOBAL", this workstation's on "\WORKSTATIONS\<station>" and
// the user's on "\USERS\<user>". Each is none until opened.
TRegAccess* GlobalReg();
TRegAccess* LocalReg();
TRegAccess* UserReg();

// Replaces any global registry with a new one; the result is that of SetDefaultPath.
bool OpenGlobalReg(TOraSession* session, bool checkPath);
// The local and user registries are made once and then only pointed at their paths again.
bool OpenLocalReg(TOraSession* session, const QString& stationName, bool checkPath);
// The user registry creates its entries with the service level.
bool OpenUserReg(TOraSession* session, const QString& userName, bool checkPath);
// Frees the user, the local and the global registry, in this order.
void CloseRegs();

}  // namespace tallyport
