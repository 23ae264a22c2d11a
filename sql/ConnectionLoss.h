#pragma once

#include <QString>

class QSqlDatabase;

namespace tallyport {

// Why an open connection broke, in the client library's words ("terminating connection due to
// administrator command", "server closed the connection unexpectedly"); empty when it cannot
// tell. Qt Sql reports only that the connection is no longer open.
QString connectionLossCause(const QSqlDatabase& database);

}  // namespace tallyport
