#include "startup/ConnectFailureDiagnosis.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The family's message boxes have always broken these lines as LF, CR.
const QString kLineBreak = u"\n\r"_s;

constexpr int kLocalStartAfterDatabaseDown = 15;
constexpr int kSilentListenerFailures = 10;
constexpr int kMessageAtFailure = 6;
constexpr int kLocalStartAtFailure = 30;

// The line the operator is given beside the error's own text.
QString hintFor(int errorNumber) {
    switch (errorNumber) {
        case 1017:
            return u"Błędna nazwa użytkownika lub hasło."_s;
        case 12154:
            return u"Błędny alias lub nazwa bazy."_s;
        case 12535:
            return u"Np. brak dostepu do servera bazy, lub sieć odłączona."_s;
        case 12541:
            return u"Serwer bazy danych nie przyjmuje połączeń: nie działa albo port jest błędny."_s;
        case 12545:
            return u"Nieznana nazwa serwera bazy danych."_s;
        default:
            return {};
    }
}

}  // namespace

ConnectFailureAction diagnoseConnectFailure(int errorNumber, const QString& text, int errorCount,
                                            bool permanent) {
    ConnectFailureAction action;
    action.diagnosis = text + u" Nr błędu: "_s + QString::number(errorNumber);
    const QString hint = hintFor(errorNumber);
    if (!hint.isEmpty()) {
        action.diagnosis += kLineBreak + hint;
    }
    if (permanent) {
        action.show = true;
        action.stop = true;
        return action;
    }
    switch (errorNumber) {
        case 1:
        case 1033:   // initialisation or shutdown in progress
        case 1034:   // database not available
        case 12514:  // listener does not know the service
        case 12528:  // instance blocking new connections
            action.startLocalDatabase = errorCount == kLocalStartAfterDatabaseDown;
            return action;
        case 12541:  // no listener
            action.show = errorCount > kSilentListenerFailures;
            action.waitBriefly = !action.show;
            return action;
        case 12500:
        case 12542:
            break;  // never shown
        default:
            action.show = errorCount == kMessageAtFailure;
            break;
    }
    action.startLocalDatabase = errorCount == kLocalStartAtFailure;
    return action;
}

bool waitingCannotMend(int errorNumber, bool serverOnThisMachine) {
    switch (errorNumber) {
        case 1017:   // credentials refused
        case 12154:  // alias, database, ODBC driver or data source unknown
        case 12545:  // host name unknown
            return true;
        case 12541:  // connection refused
            return serverOnThisMachine;
        default:
            return false;
    }
}

}  // namespace tallyport
