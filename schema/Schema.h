#pragma once

#include <QString>

namespace tallyport {

class DatabaseDialect;
class TOraSession;

// The DDL of the central schema for one database (tables, indexes, REJESTR's id assignment).
QString centralSchemaScript(const DatabaseDialect& dialect);

// Creates the central schema on the session's empty database in one transaction.
void createCentralSchema(TOraSession& session);

}  // namespace tallyport
