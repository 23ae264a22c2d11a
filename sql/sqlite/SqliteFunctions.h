#pragma once

struct sqlite3;

namespace tallyport {

// Gives an open SQLite connection the functions that the portable statements use and SQLite
// lacks or has in another form: mod (integer for integers, like Oracle and PostgreSQL),
// upper (every Unicode letter, not only ASCII) and concat (nulls count as empty text).
// Returns false when SQLite refuses one of them.
bool registerSqliteFunctions(sqlite3* connection);

}  // namespace tallyport
