#pragma once

namespace tallyport {

class TOraSession;

// The session of the process's main database module, or none before start-up registers one.
// Registries made without a session of their own work on it.
TOraSession* mainModuleSessionOrNone();

}  // namespace tallyport
