#pragma once

#include <QString>

namespace tallyport {

class TOraSession;

// Points a session at the database a command line names: "sqlite:FILE" or
// "postgresql://USER:PASSWORD@HOST:PORT/DBNAME". With `createFile`, a missing SQLite file is
// created empty first, its folder too (the session itself never creates one). Throws Error on a
// bad argument.
void setSessionTargetFromArgument(TOraSession& session, const QString& argument, bool createFile);

// The database an argument names, for the user to read: the SQLite file's absolute path, a
// server's address without the password.
QString describeDatabaseArgument(const QString& argument);

// Points a session in direct mode at the same PostgreSQL database through PostgreSQL's ODBC
// driver instead, by an alias written to "folder/aliases.ini"; results are fetched a block at a
// time (UseDeclareFetch=1), not loaded whole.
void reachThroughOdbc(TOraSession& session, const QString& folder);

}  // namespace tallyport
