#pragma once

#include "sql/EngineConnection.h"

namespace tallyport {

// Opens an existing SQLite database file for reading and writing (a missing file is an error,
// never a new empty database), with the functions the portable statements need and the
// session's settings applied.
std::unique_ptr<EngineConnection> connectSqlite(const QString& file);

}  // namespace tallyport
