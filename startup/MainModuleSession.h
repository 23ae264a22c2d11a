#pragma once

namespace tallyport {

class TOraSession;

// The session of the process's main database module, or none before start-up registers one.
TOraSession* mainModuleSessionOrNone();

// The same session for work that cannot go on without it: raises "Brak połączenia z bazą
// danych" when there is no main module.
TOraSession& mainModuleSession();

}  // namespace tallyport
