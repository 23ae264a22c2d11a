#pragma once

#include "startup/MainModuleSession.h"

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

// The registries work on the main module's session unless given another. Opening the global
// registry replaces any previous one; the result is that of SetDefaultPath.
bool OpenGlobalReg(bool checkPath, TOraSession* session = mainModuleSessionOrNone());
// The local and user registries are made once and then only pointed at their paths again.
bool OpenLocalReg(const QString& stationName, bool checkPath,
                  TOraSession* session = mainModuleSessionOrNone());
// The user registry creates its entries with the service level.
bool OpenUserReg(const QString& userName, bool checkPath,
                 TOraSession* session = mainModuleSessionOrNone());
// Frees the user, the local and the global registry, in this order.
void CloseRegs();

}  // namespace tallyport
