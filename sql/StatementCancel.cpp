#include "sql/StatementCancel.h"

#include "sql/TOraSession.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace tallyport {

namespace {

// The driver's own handle when it is of the named type, else null. Qt names the type as the
// driver declared it: libpq's connection is "pg_conn*" (the struct behind PGconn).
template <typename Handle>
Handle* driverHandle(const QVariant& handle, const char* typeName) {
    if (qstrcmp(handle.typeName(), typeName) != 0) {
        return nullptr;
    }
    return *static_cast<Handle* const*>(handle.constData());
}

}  // namespace

StatementCancel::StatementCancel(TOraSession& session) {
    const QVariant handle = session.database().driver()->handle();
    if (PGconn* connection = driverHandle<PGconn>(handle, "pg_conn*")) {
        m_postgres = PQgetCancel(connection);
    }
    m_sqlite = driverHandle<sqlite3>(handle, "sqlite3*");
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
