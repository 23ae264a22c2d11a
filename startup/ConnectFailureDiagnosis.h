#pragma once

#include <QString>

namespace tallyport {

// What the main module does after one failed connection attempt, chosen by the Oracle error
// number and the number of failures so far.
struct ConnectFailureAction {
    QString message;  // shown to the operator when not empty
    bool startLocalDatabase = false;
    bool waitBriefly = false;  // an unreachable listener early on: a further 100 ms
    bool giveUp = false;       // a wrong password, from the 4th failure on
};

// `text` is the error's own text, already free of the password.
ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount);

}  // namespace tallyport
