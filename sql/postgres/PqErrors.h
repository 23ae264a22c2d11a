#pragma once

#include "sql/EOraError.h"

struct pg_conn;
struct pg_result;

namespace tallyport {

// The failure `result` reports (the connection's last when it reports none), with the program's
// error number: by its SQLSTATE, and by the client's text where libpq gives only that (a failed
// connection). Once the connection has broken, every failure on it is that loss.
EOraError pqError(pg_conn* connection, const pg_result* result, OraErrorContext context);

// The same for a failure met while running statements.
[[noreturn]] void raisePqError(pg_conn* connection, const pg_result* result);

}  // namespace tallyport
