#include "sql/postgres/PqErrors.h"

#include "sql/postgres/ConnectionLoss.h"

#include <QString>

#include <libpq-fe.h>

namespace tallyport {

EOraError pqError(PGconn* connection, const PGresult* result, OraErrorContext context) {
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
    return failureOn(connection, engineError(context, number, error));
}

void raisePqError(PGconn* connection, const PGresult* result) {
    throw pqError(connection, result, OraErrorContext::Statement);
}

}  // namespace tallyport
