#pragma once

#include "sql/RowReader.h"

#include <memory>

namespace tallyport {

namespace odbc {
class OdbcLink;
}

// Reads through the ODBC API on a link's connection, in the transaction open there: each
// statement's columns are bound once and its rows fetched in blocks, decoded straight into the
// program's types. Asking the driver for every value on its own and making a QVariant of it
// costs several times as much. Runs asked ahead are executed and fetched on a thread of the
// connection's own while the program works on other rows.
std::unique_ptr<ReadConnection> openOdbcReadConnection(std::shared_ptr<odbc::OdbcLink> link);

}  // namespace tallyport
