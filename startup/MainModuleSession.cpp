/*
 * Looks the session up through the registered main module on every call, so it follows whatever
 * module dmMainODAC returns. The throwing form gives callers a reference they need not check for
 * null.
 */
#include "startup/MainModuleSession.h"

#include "sql/EOraError.h"
#include "startup/TdmMainODAC.h"

namespace tallyport {

using namespace Qt::StringLiterals;

TOraSession* mainModuleSessionOrNone() {
    TdmMainODAC* mainModule = dmMainODAC();
    return mainModule == nullptr ? nullptr : &mainModule->GetSession();
}

TOraSession& mainModuleSession() {
    TOraSession* session = mainModuleSessionOrNone();
    if (session == nullptr) {
        throw EOraError(oraerr::kNotConnected, u"Brak połączenia z bazą danych"_s);
    }
    return *session;
}

}  // namespace tallyport
