#pragma once

#include <QString>

namespace tallyport {

// What the main module does after one failed connection attempt, chosen by the Oracle error
// number and the number of failures so far.
struct ConnectFailureAction {
    QString diagnosis;  // the error's text, its number and what the number suggests
    bool show = false;  // tell the operator now
    bool startLocalDatabase = false;
    bool waitBriefly = false;  // an unreachable listener early on: a further 100 ms
    bool stop = false;         // at once: a failure that waiting cannot mend
};

// `text` is the error's own text, already free of the password; `permanent`: a failure that
// waiting cannot mend (EOraError::Permanent, waitingCannotMend), which ends the connection loop
// at the first one.
ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount,
                                            bool permanent);

// Failures that waiting cannot mend besides those EOraError::Permanent marks (a session target
// that names nothing usable, an embedded database file that is missing or damaged, a database of
// an unknown kind): credentials refused, a host name that is not known, an alias, database, ODBC
// driver or data source that names nothing, and a port the server's own machine refuses when
// that machine is this one (nothing listens there, and nothing would start it).
bool waitingCannotMend(int errorNumber, bool serverOnThisMachine);

}  // namespace tallyport
