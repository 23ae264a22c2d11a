/*
 * Hands out the main database module's session, or null while no module exists.
 */
#include "registry/MainModuleSession.h"

#include "db/MainODAC.h"

namespace tallyport {

TOraSession* mainModuleSessionOrNone() {
    TdmMainODAC* mainModule = dmMainODAC();
    return mainModule == nullptr ? nullptr : &mainModule->GetSession();
}

}  // namespace tallyport
