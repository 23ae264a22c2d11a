#pragma once

#include "source/RowReader.h"
#include "sql/EOraError.h"

#include <QSqlDatabase>

namespace tallyport {

// Reads through Qt Sql on the session's connection, converting values as the session's own
// queries do.
std::unique_ptr<ReadConnection> openQtReadConnection(const QSqlDatabase& database,
                                                     OraEngine engine);

}  // namespace tallyport
