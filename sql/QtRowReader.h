#pragma once

#include "sql/ConnectionTarget.h"
#include "sql/RowReader.h"

#include <QSqlDatabase>

namespace tallyport {

class DatabaseDialect;

// What the Qt reader must know of the connection: how values are bound and errors numbered,
// and whether the driver is ODBC's, whose SQLSTATE Qt does not pass on.
struct QtReadDatabase {
    const DatabaseDialect& dialect;
    ConnectionWay way;
};

// Reads through Qt Sql on the session's connection, converting values as the session's own
// queries do.
std::unique_ptr<ReadConnection> openQtReadConnection(const QSqlDatabase& database,
                                                     const QtReadDatabase& kind);

}  // namespace tallyport
