/*
 * Passes a resolved target to the matching engine's connect function. The user name and password
 * go only to PostgreSQL and ODBC; SQLite takes just the file path.
 */
#include "sql/EngineConnection.h"

#include "sql/odbc/OdbcConnection.h"
#include "sql/postgres/PqConnection.h"
#include "sql/sqlite/SqliteConnection.h"

namespace tallyport {

std::unique_ptr<EngineConnection> connectEngine(const ConnectionTarget& target,
                                                const QString& userName, const QString& password) {
    switch (target.way) {
        case ConnectionWay::SqliteFile:
            return connectSqlite(target.sqliteFile);
        case ConnectionWay::PostgresServer:
            return connectPostgres(target, userName, password);
        case ConnectionWay::Odbc:
            return connectOdbc(target.odbcConnectionString, userName, password);
    }
    // Reached only for a ConnectionWay value outside the three listed, and raised as permanent.
    throw EOraError(oraerr::kUnknownService, QStringLiteral("Nieznany sposób połączenia"), {},
                    true);
}

}  // namespace tallyport
