#pragma once

#include "sql/RowReader.h"

#include <QSqlDatabase>

namespace tallyport {

class DatabaseDialect;

// Reads through the ODBC API on the connection behind the handle of Qt's ODBC driver (QODBC),
// in the transaction the session has open there: each statement's columns are bound once and
// its rows fetched in blocks, decoded straight into the program's types. Qt's driver asks the
// driver for every value on its own and makes a QVariant of it, several times the cost.
std::unique_ptr<ReadConnection> openOdbcReadConnection(const QSqlDatabase& database,
                                                       const DatabaseDialect& dialect);

}  // namespace tallyport
