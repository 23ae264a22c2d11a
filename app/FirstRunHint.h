#pragma once

#include <QString>

namespace tallyport {

class ProgramFiles;

// What a failed connection means when no alias file names a database (there is none, or only
// the package's commented examples) and there is no embedded database "xe.db": most likely a
// first run, before the administrator named the central database. Says where the alias file goes, how to make a sample database for a trial and how
// to check the connection. Empty otherwise: the failure is then the set-up's own, and its
// message says why.
QString firstRunHint(const ProgramFiles& files);

}  // namespace tallyport
