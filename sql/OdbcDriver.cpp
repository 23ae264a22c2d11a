#include "sql/OdbcDriver.h"

#include "sql/EOraError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace tallyport::odbc {

namespace {

using namespace Qt::StringLiterals;

// A value that could end its attribute or lose its blanks goes in braces; others stay plain,
// since some drivers (PostgreSQL's for the user name) keep the braces of a plain value.
QString attributeValue(const QString& value) {
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       value.trimmed() == value;
    if (plain) {
        return value;
    }
    QString escaped = value;
    escaped.replace(u'}', u"}}"_s);
    return u'{' + escaped + u'}';
}

SQLHANDLE handleOf(const QVariant& handle) {
    return handle.isValid() && handle.data() != nullptr
               ? *static_cast<SQLHANDLE const*>(handle.constData())
               : SQL_NULL_HANDLE;
}

}  // namespace

QString driverDatabaseName(const QString& connectionString, const QString& userName,
                           const QString& password) {
    QString text = connectionString.trimmed();
    while (text.endsWith(u';')) {
        text.chop(1);
    }
    // Qt's driver puts "DSN=" before a text that names neither a driver nor a server.
    const bool namesDriverOrServer = text.contains("DRIVER="_L1, Qt::CaseInsensitive) ||
                                     text.contains("SERVER="_L1, Qt::CaseInsensitive);
    if (!namesDriverOrServer && text.startsWith("DSN="_L1, Qt::CaseInsensitive)) {
        text = text.mid(4);
    }
    if (!userName.isEmpty()) {
        text += u";UID="_s + attributeValue(userName);
    }
    if (!password.isEmpty()) {
        text += u";PWD="_s + attributeValue(password);
    }
    return text;
}

QString dbmsName(const QSqlDatabase& database) {
    const SQLHANDLE connection = handleOf(database.driver()->handle());
    if (connection == SQL_NULL_HANDLE) {
        return {};
    }
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(connection, SQL_DBMS_NAME, name, sizeof name, &length))) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

QString sqlState(const QSqlQuery& failed) {
    const QSqlResult* result = failed.result();
    const SQLHANDLE statement = result == nullptr ? SQL_NULL_HANDLE : handleOf(result->handle());
    if (statement == SQL_NULL_HANDLE) {
        return {};
    }
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length))) {
        return {};
    }
    return QString::fromLatin1(reinterpret_cast<const char*>(state));
}

int connectErrorNumber(const QString& message) {
    if (const int number = oraerr::fromOracleMessage(message)) {
        return number;
    }
    if (const int number = oraerr::fromLibpqMessage(message)) {
        return number;
    }
    // No such data source or driver: the alias names nothing usable.
    return message.contains("[Driver Manager]"_L1) ? oraerr::kUnknownService : 0;
}

}  // namespace tallyport::odbc
