#pragma once

#include <QString>

namespace tallyport {

class ProgramFiles;

// What a failed connection means when there is neither an alias file nor the embedded
// database "xe.db": most likely a first run, before the administrator named the central
// database. Says where the alias file goes, how to make a sample database for a trial and how
// to check the connection. Empty otherwise: the failure is then the set-up's own, and its
// message says why.
QString firstRunHint(const ProgramFiles& files);

}  // namespace tallyport
