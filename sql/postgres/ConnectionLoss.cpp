#include "sql/postgres/ConnectionLoss.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <libpq-fe.h>

#include <mutex>

namespace tallyport {

namespace {

// How each broken connection's loss was first told, by connection. The entry of a connection
// that has gone is dropped when a new connection starts at its address.
struct Losses {
    std::mutex lock;
    QHash<const void*, QString> byConnection;
};

Losses& losses() {
    static Losses known;
    return known;
}

// A FATAL (or PANIC) notice is the server's last word: the connection ends with it.
bool endsTheConnection(const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity != nullptr &&
           (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

extern "C" void receiveNotice(void* connection, const PGresult* notice) {
    const QString text = QString::fromUtf8(PQresultErrorMessage(notice)).simplified();
    if (endsTheConnection(notice)) {
        Losses& known = losses();
        const std::lock_guard guard(known.lock);
        known.byConnection.insert(connection, connectionLost(text).message());
        return;
    }
    qInfo("%s", qUtf8Printable(text));
}

}  // namespace

void keepServerFarewell(PGconn* connection) {
    {
        Losses& known = losses();
        const std::lock_guard guard(known.lock);
        known.byConnection.remove(connection);
    }
    PQsetNoticeReceiver(connection, receiveNotice, connection);
}

EOraError failureOn(const pg_conn* connection, EOraError failure) {
    if (connection == nullptr) {
        return failure;
    }
    Losses& known = losses();
    const std::lock_guard guard(known.lock);
    if (const auto loss = known.byConnection.constFind(connection);
        loss != known.byConnection.cend()) {
        return EOraError(oraerr::kEndOfChannel, *loss);
    }
    if (failure.ErrorCode() == oraerr::kEndOfChannel) {
        known.byConnection.insert(connection, failure.message());
    }
    return failure;
}

EOraError connectionLoss(const PGconn* connection) {
    return failureOn(connection, connectionLost(QString::fromUtf8(PQerrorMessage(connection))));
}

}  // namespace tallyport
