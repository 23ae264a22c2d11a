#pragma once

namespace tallyport {

class TdmMainODAC;
class TMultiLangManager;
class TRegAccess;

// The process's main database module, registries ("\GLOBAL", "\WORKSTATIONS\<station>",
// "\USERS\.") and language texts, as the start-up components that live hold them: null before a
// start-up, after it ends, and for the parts it was not asked for. For code that cannot be handed
// them; everything else takes a reference from its caller.
TdmMainODAC* dmMainODAC();
TRegAccess* GlobalReg();
TRegAccess* LocalReg();
TRegAccess* UserReg();
TMultiLangManager* MultiLangManager();

}  // namespace tallyport
