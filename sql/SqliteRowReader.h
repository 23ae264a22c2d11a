#pragma once

#include "sql/RowReader.h"

#include <QSqlDatabase>

namespace tallyport {

// Reads through the SQLite library on the connection behind the handle of Qt's SQLite driver
// (QSQLITE), in the transaction the session has open there. Values come out as that driver and
// the session's conversions give them; the common shapes (whole numbers, floats, texts, ISO
// timestamps) are decoded without the QVariant of every value, which cost a tenth of a run.
std::unique_ptr<ReadConnection> openSqliteReadConnection(const QSqlDatabase& database);

}  // namespace tallyport
