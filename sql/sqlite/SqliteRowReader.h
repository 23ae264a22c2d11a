#pragma once

#include "sql/RowReader.h"

struct sqlite3;

namespace tallyport {

// Reads on a session's SQLite connection, in the transaction the session has open there. Values
// come out as the session's queries and conversions give them; the common shapes (whole
// numbers, floats, texts, ISO timestamps) are decoded without the QVariant of every value,
// which cost a tenth of a run.
std::unique_ptr<ReadConnection> openSqliteReadConnection(sqlite3* connection);

}  // namespace tallyport
