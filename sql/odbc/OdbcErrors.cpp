#include "sql/odbc/OdbcErrors.h"

#include "sql/odbc/WideText.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tallyport::odbc {

using namespace Qt::StringLiterals;

DriverError diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
    std::array<SQLWCHAR, SQL_SQLSTATE_SIZE + 1> state{};
    std::vector<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH);
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    const auto firstRecord = [&] {
        return SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, 1, state.data(), &native,
                                            message.data(),
                                            static_cast<SQLSMALLINT>(message.size()), &length));
    };
    if (!firstRecord()) {
        return {{}, {}, u"Sterownik ODBC nie podał przyczyny błędu"_s};
    }
    // A longer message is asked for again, whole; the length counts characters.
    if (length >= static_cast<SQLSMALLINT>(message.size())) {
        message.resize(static_cast<std::size_t>(length) + 1);
        firstRecord();
    }
    length = std::min(length, static_cast<SQLSMALLINT>(message.size() - 1));
    return {QString::number(native), fromWide(state.data(), SQL_SQLSTATE_SIZE),
            fromWide(message.data(), length)};
}

EOraError connectFailure(const DriverError& error) {
    int number = oraerr::fromOracleMessage(error.message);
    if (number == 0) {
        number = oraerr::fromLibpqMessage(error.message);
    }
    const bool noSuchSource = number == 0 && error.message.contains("[Driver Manager]"_L1);
    if (noSuchSource) {
        number = oraerr::kUnknownService;
    }
    return engineError(OraErrorContext::Connect, number, error, noSuchSource);
}

EOraError oracleFailure(OraErrorContext context, const DriverError& error) {
    bool numeric = false;
    const int native = error.nativeCode.toInt(&numeric);
    int number = numeric && native > 0 ? native : oraerr::fromOracleMessage(error.message);
    if (number == 0) {
        number = oraerr::fromSqlState(error.sqlState);
    }
    return engineError(context, number, error);
}

EOraError postgresFailure(OraErrorContext context, const DriverError& error) {
    return engineError(context, oraerr::fromPostgres(error.sqlState, error.message), error);
}

}  // namespace tallyport::odbc
