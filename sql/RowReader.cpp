#include "sql/RowReader.h"

#include "sql/DriverHandle.h"
#include "sql/PqRowReader.h"
#include "sql/SqliteRowReader.h"
#include "sql/TOraSession.h"
#include "sql/odbc/OdbcLink.h"
#include "sql/odbc/OdbcRowReader.h"

#include <QSqlDatabase>

namespace tallyport {

std::unique_ptr<ReadConnection> openReadConnection(TOraSession& session) {
    const QSqlDatabase& connection = session.database();
    if (connection.driverName() == u"QPSQL") {
        return openPqReadConnection(connection);
    }
    if (connection.driverName() == u"QSQLITE") {
        return openSqliteReadConnection(connection);
    }
    // A session opens no other driver than these three.
    SQLHDBC odbcConnection = driverHandle<void>(connection, "void*");
    if (odbcConnection == SQL_NULL_HDBC) {
        throw EOraError(oraerr::kNotConnected, QStringLiteral("Brak połączenia z bazą danych"));
    }
    return openOdbcReadConnection(
        std::make_shared<odbc::OdbcLink>(odbcConnection, session.Dialect()));
}

}  // namespace tallyport
