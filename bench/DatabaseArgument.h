#pragma once

#include <QString>

namespace tallyport {

class TOraSession;

// Points a session at the database a command line names: "sqlite:FILE" or
// "postgresql://USER:PASSWORD@HOST:PORT/DBNAME". With `createFile`, a missing SQLite file is
// created empty first (the session itself never creates one). Throws Error on a bad argument.
void setSessionTargetFromArgument(TOraSession& session, const QString& argument, bool createFile);

}  // namespace tallyport
