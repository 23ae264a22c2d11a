#pragma once

#include "sql/EOraError.h"
#include "sql/TOraSession.h"

#include <QString>

namespace tallyport {

// What the main module does after one failed connection attempt, chosen by the Oracle error
// number and the number of failures so far.
struct ConnectFailureAction {
    QString diagnosis;  // the error's text, its number and what the number suggests
    bool show = false;  // tell the operator now
    bool startLocalDatabase = false;
    bool waitBriefly = false;  // an unreachable listener early on: a further 100 ms
    bool giveUp = false;       // a wrong password, from the 4th failure on
    bool stop = false;         // at once: a failure that waiting cannot mend
};

// Failures that waiting cannot mend, so that the connection loop ends at the first one: a
// session target that names nothing usable (an alias file refused as not a regular file or too
// large, an address that is no address), and an embedded database file that does not exist, is
// not a database or is damaged ("database disk image is malformed").
bool permanentConnectFailure(const TOraSession& session, const EOraError& error);

// `text` is the error's own text, already free of the password; `permanent` as
// permanentConnectFailure says.
ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount,
                                            bool permanent);

}  // namespace tallyport
