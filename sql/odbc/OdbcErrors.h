#pragma once

#include "sql/EOraError.h"

#include <sql.h>

namespace tallyport::odbc {

// The first diagnostic record the driver keeps for a handle after a failed call.
DriverError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// A failed connection, before the database behind it is known: numbered from an Oracle
// message, from a PostgreSQL client's message, or as an unknown service when the driver manager
// finds no such data source or driver, which waiting cannot mend.
EOraError connectFailure(const DriverError& error);

// A failure on a connection to Oracle: its ORA number, as the driver's native code or in its
// message, else the number for the SQLSTATE.
EOraError oracleFailure(OraErrorContext context, const DriverError& error);
// A failure on a connection to PostgreSQL, whose driver reports native code 1 for everything:
// the number for the server's SQLSTATE, else for the client's message.
EOraError postgresFailure(OraErrorContext context, const DriverError& error);

}  // namespace tallyport::odbc
