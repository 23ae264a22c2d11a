#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace tallyport {

// The Qt Sql driver's own connection handle when it is of the named type, else null. Qt names
// the type as the driver declared it: libpq's connection is "pg_conn*" (the struct behind
// PGconn), SQLite's "sqlite3*".
template <typename Handle>
Handle* driverHandle(const QSqlDatabase& database, const char* typeName) {
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), typeName) != 0) {
        return nullptr;
    }
    return *static_cast<Handle* const*>(handle.constData());
}

}  // namespace tallyport
