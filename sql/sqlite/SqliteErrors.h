#pragma once

#include "sql/EOraError.h"

struct sqlite3;

namespace tallyport {

// The failure `code` that SQLite gave on the connection, with the program's error number: a busy
// or locked database is 54, an interrupt 1013, a file that cannot be opened 12154; the schema
// errors that upgrade scripts meet when run twice are told by their text. A file that is missing,
// damaged or no database fails a connection for good.
EOraError sqliteError(sqlite3* connection, int code, OraErrorContext context);

}  // namespace tallyport
