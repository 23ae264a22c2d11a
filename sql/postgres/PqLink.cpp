#include "sql/postgres/PqLink.h"

#include <QtGlobal>

#include <libpq-fe.h>

namespace tallyport {

namespace {

EOraError numbered(PGconn* connection, const PGresult* result, OraErrorContext context) {
    const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result != nullptr ? PQresultErrorMessage(result) : nullptr;
    if (message == nullptr || *message == '\0') {
        message = PQerrorMessage(connection);
    }
    const DriverError error{QString::fromLatin1(state), {}, QString::fromUtf8(message)};
    int number = context == OraErrorContext::Connect ? oraerr::fromLibpqMessage(error.message) : 0;
    if (number == 0) {
        number = oraerr::fromPostgres(error.nativeCode, error.message);
    }
    return engineError(context, number, error);
}

// A FATAL (or PANIC) notice is the server's last word: the connection ends with it.
bool endsTheConnection(const PGresult* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity != nullptr &&
           (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
}

}  // namespace

PqLink::PqLink(PGconn* connection) : m_connection(connection) {
    PQsetNoticeReceiver(m_connection, &PqLink::receiveNotice, this);
}

PqLink::~PqLink() {
    PQfinish(m_connection);
}

void PqLink::receiveNotice(void* link, const PGresult* notice) {
    const QString text = QString::fromUtf8(PQresultErrorMessage(notice)).simplified();
    if (endsTheConnection(notice)) {
        static_cast<PqLink*>(link)->m_loss = connectionLost(text).message();
        return;
    }
    qInfo("%s", qUtf8Printable(text));
}

EOraError PqLink::remembered(EOraError failure) {
    if (!m_loss.isEmpty()) {
        return EOraError(oraerr::kEndOfChannel, m_loss);
    }
    if (failure.ErrorCode() == oraerr::kEndOfChannel) {
        m_loss = failure.message();
    }
    return failure;
}

EOraError PqLink::failure(const PGresult* result) {
    return remembered(numbered(m_connection, result, OraErrorContext::Statement));
}

void PqLink::raise(const PGresult* result) {
    throw failure(result);
}

void PqLink::requireOpen() {
    if (PQstatus(m_connection) == CONNECTION_BAD) {
        throw remembered(connectionLost(QString::fromUtf8(PQerrorMessage(m_connection))));
    }
}

EOraError pqConnectFailure(PGconn* connection) {
    return numbered(connection, nullptr, OraErrorContext::Connect);
}

}  // namespace tallyport
