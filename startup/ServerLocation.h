#pragma once

#include "sql/ConnectionTarget.h"

namespace tallyport {

// Whether the database server a connection target names runs on this machine: a loopback
// address, "localhost", this machine's own name or a local socket folder. Through ODBC the
// server is read from the connection string ("Server", "Servername", or the host of Oracle's
// "Dbq"). False when it cannot tell: an SQLite file has no server, a data source name or an
// Oracle network alias hides it.
bool serverOnThisMachine(const ConnectionTarget& target);

}  // namespace tallyport
