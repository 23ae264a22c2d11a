/*
 * Takes the PostgreSQL cancel object and the SQLite handle from the session's connection at
 * construction, so that cancel() reaches the running statement without touching the session
 * itself.
 */
#include "sql/StatementCancel.h"

#include "sql/DriverHandle.h"
#include "sql/TOraSession.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace tallyport {

StatementCancel::StatementCancel(TOraSession& session) {
    const QSqlDatabase& database = session.database();
    // driverHandle yields null for another driver, so only a PostgreSQL connection gets a cancel
    // object, which the destructor frees.
    if (PGconn* connection = driverHandle<PGconn>(database, "pg_conn*")) {
        m_postgres = PQgetCancel(connection);
    }
    m_sqlite = driverHandle<sqlite3>(database, "sqlite3*");
}

StatementCancel::~StatementCancel() {
    if (m_postgres != nullptr) {
        PQfreeCancel(m_postgres);
    }
}

void StatementCancel::cancel() const noexcept {
    if (m_postgres != nullptr) {
        char why[256];  // on the stack: PQcancel may run in a signal handler
        PQcancel(m_postgres, why, sizeof why);
    }
    if (m_sqlite != nullptr) {
        sqlite3_interrupt(m_sqlite);
    }
}

}  // namespace tallyport
