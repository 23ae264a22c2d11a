/*
 * Asks libpq for its last error text through the Qt Sql driver's own handle and collapses the
 * whitespace. When the handle is not a libpq connection, the result is an empty text.
 */
#include "sql/ConnectionLoss.h"

#include "sql/DriverHandle.h"

#include <libpq-fe.h>

namespace tallyport {

QString connectionLossCause(const QSqlDatabase& database) {
    const PGconn* connection = driverHandle<PGconn>(database, "pg_conn*");
    return connection != nullptr ? QString::fromUtf8(PQerrorMessage(connection)).simplified()
                                 : QString();
}

}  // namespace tallyport
