#pragma once

#include "sql/EOraError.h"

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
    bool stop = false;         // at once: a database file that is missing or no database
};

// An embedded database file that does not exist or is not a database: waiting cannot mend
// either, so the connection loop ends at the first such failure.
bool databaseFileUnusable(OraEngine engine, const EOraError& error);

// `text` is the error's own text, already free of the password; `fileUnusable` as
// databaseFileUnusable says.
ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount,
                                            bool fileUnusable);

}  // namespace tallyport
