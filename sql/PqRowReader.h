#pragma once

#include "sql/RowReader.h"

#include <QSqlDatabase>

namespace tallyport {

// Reads through libpq on the connection behind the handle of Qt's PostgreSQL driver (QPSQL), in
// the transaction the session has open there, decoding the text results straight into the
// program's types. No statement of Qt's own may be stepping on that connection while these
// readers run, nor run while runs asked ahead are on their way.
std::unique_ptr<ReadConnection> openPqReadConnection(const QSqlDatabase& database);

}  // namespace tallyport
