#include "source/RowReader.h"

#include "source/PqRowReader.h"
#include "source/QtRowReader.h"
#include "source/SqliteRowReader.h"
#include "sql/TOraSession.h"

#include <QSqlDriver>

namespace tallyport {

std::unique_ptr<ReadConnection> openReadConnection(TOraSession& session) {
    const QSqlDatabase& connection = session.SqlConnection();
    if (connection.driverName() == u"QPSQL") {
        return openPqReadConnection(connection.driver()->handle());
    }
    if (connection.driverName() == u"QSQLITE") {
        return openSqliteReadConnection(connection.driver()->handle());
    }
    return openQtReadConnection(connection, session.Engine());
}

}  // namespace tallyport
