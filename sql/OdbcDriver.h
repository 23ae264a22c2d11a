#pragma once

#include <QString>

class QSqlDatabase;
class QSqlQuery;

namespace tallyport::odbc {

// What Qt's ODBC driver is given as its database name: the alias's connection string with the
// profile's user and password added, in braces where a character of theirs could end them.
QString driverDatabaseName(const QString& connectionString, const QString& userName,
                           const QString& password);

// The database's name as the ODBC driver reports it (SQL_DBMS_NAME); empty when it cannot say.
QString dbmsName(const QSqlDatabase& database);

// The SQLSTATE of a statement that just failed; empty when there is none.
QString sqlState(const QSqlQuery& failed);

// The Oracle number of a failed connection, before the database is known: from an Oracle
// message, a PostgreSQL client's message or the driver manager's; 0 when none fits.
int connectErrorNumber(const QString& message);

}  // namespace tallyport::odbc
