#pragma once

#include "sql/EOraError.h"

#include <QString>

struct pg_conn;

namespace tallyport {

// From now on keeps what a PostgreSQL server says as it ends the connection: said while the
// connection is idle, libpq hands it to the notice processor, whose default prints it on
// standard error, and the next statement learns only that there is no connection. The server's
// other notices go to Qt's message log. Called on a fresh connection.
void keepServerFarewell(pg_conn* connection);

// A failure on a PostgreSQL connection: once the connection has broken, every failure on it is
// that loss as it was first known (the server's farewell, or the failure that met the loss),
// else `failure` itself.
EOraError failureOn(const pg_conn* connection, EOraError failure);

// The error for a connection that libpq reports as broken, which says no more: its loss as first
// known, else in the client library's words.
EOraError connectionLoss(const pg_conn* connection);

}  // namespace tallyport
