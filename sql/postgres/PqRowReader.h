#pragma once

#include "sql/RowReader.h"

namespace tallyport {

class PqLink;

// Reads on a session's PostgreSQL connection, in the transaction the session has open there,
// decoding the text results straight into the program's types. No other statement of the
// session may run while runs asked ahead are on their way.
std::unique_ptr<ReadConnection> openPqReadConnection(PqLink& link);

}  // namespace tallyport
