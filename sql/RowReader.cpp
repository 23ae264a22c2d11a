#include "sql/RowReader.h"

#include "sql/OdbcRowReader.h"
#include "sql/PqRowReader.h"
#include "sql/SqliteRowReader.h"
#include "sql/TOraSession.h"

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
    return openOdbcReadConnection(connection, session.Dialect());
}

}  // namespace tallyport
