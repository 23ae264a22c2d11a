#pragma once

#include "sql/EngineConnection.h"

#include <QString>

#include <memory>

namespace tallyport {

// Connects through the ODBC driver that `connectionString` names ("DSN=...", "Driver={...};..."
// or a data source's bare name) as `userName`, whose password no message shows. The database
// behind it must be one the program knows by its SQL_DBMS_NAME (Oracle, PostgreSQL); its
// session is set up as its dialect asks. Everything runs on standard ODBC calls in the C and SQL
// types that Oracle's own ODBC driver supports. A failure raises EOraError, permanent when
// waiting cannot mend it (no such data source or driver, a database of another kind).
std::unique_ptr<EngineConnection> connectOdbc(const QString& connectionString,
                                              const QString& userName, const QString& password);

}  // namespace tallyport
