#pragma once

class QSqlDatabase;

namespace tallyport {

// Gives an open SQLite connection the functions that the portable statements use and SQLite
// lacks or has in another form: mod (integer for integers, like Oracle and PostgreSQL),
// upper (every Unicode letter, not only ASCII) and concat (nulls count as empty text).
// Returns false when the connection has no SQLite handle.
bool registerSqliteFunctions(const QSqlDatabase& database);

}  // namespace tallyport
