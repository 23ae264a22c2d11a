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
    bool giveUp = false;       // a wrong password, from the 4th failure on
    bool stop = false;         // at once: a failure that waiting cannot mend
};

// `text` is the error's own text, already free of the password; `permanent` as
// EOraError::Permanent says (a session target that names nothing usable, such as an alias file
// refused as not a regular file; an embedded database file that is missing, damaged or no
// database; a database of an unknown kind): the connection loop then ends at the first one.
ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount,
                                            bool permanent);

}  // namespace tallyport
