#pragma once

#include "sql/EOraError.h"

#include <QString>

namespace tallyport {

class TOraSession;

// The DDL of the central schema for one engine (tables, indexes, REJESTR's id assignment).
QString centralSchemaScript(OraEngine engine);

// Creates the central schema on the session's empty database in one transaction.
void createCentralSchema(TOraSession& session);

}  // namespace tallyport
