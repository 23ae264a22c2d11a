#include "startup/ConnectFailureDiagnosis.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The family's message boxes have always broken these lines as LF, CR.
const QString kLineBreak = u"\n\r"_s;

constexpr int kLocalStartAfterDatabaseDown = 15;
constexpr int kSilentListenerFailures = 10;
constexpr int kPasswordFailuresTolerated = 3;
constexpr int kMessageAtFailure = 6;
constexpr int kLocalStartAtFailure = 30;

}  // namespace

ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount) {
    ConnectFailureAction action;
    QString message = text + u" Nr błędu: "_s + QString::number(errorNumber);
    switch (errorNumber) {
        case 1:
        case 1033:   // initialisation or shutdown in progress
        case 1034:   // database not available
        case 12514:  // listener does not know the service
        case 12528:  // instance blocking new connections
            action.startLocalDatabase = errorCount == kLocalStartAfterDatabaseDown;
            return action;
        case 12541:  // no listener
            if (errorCount > kSilentListenerFailures) {
                action.message = message;
            } else {
                action.waitBriefly = true;
            }
            return action;
        case 1017:
            message += kLineBreak + u"Błędna nazwa użytkownika lub hasło."_s;
            if (errorCount > kPasswordFailuresTolerated) {
                action.message = message;
                action.giveUp = true;
                return action;
            }
            break;
        case 12154:
            message += kLineBreak + u"Błędny alias lub nazwa bazy."_s;
            break;
        case 12535:
            message += kLineBreak + u"Np. brak dostepu do servera bazy, lub sieć odłączona."_s;
            break;
        case 12500:
        case 12542:
            message.clear();
            break;
        default:
            break;
    }
    if (errorCount == kMessageAtFailure && !message.isEmpty()) {
        action.message = message;
    }
    action.startLocalDatabase = errorCount == kLocalStartAtFailure;
    return action;
}

}  // namespace tallyport
