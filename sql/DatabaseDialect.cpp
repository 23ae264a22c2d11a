#include "sql/DatabaseDialect.h"

#include "sql/ConnectionLoss.h"

namespace tallyport {

EOraError DatabaseDialect::toOraError(OraErrorContext context, const DriverError& error) const {
    const int number = errorNumber(context, error);
    if (number == oraerr::kEndOfChannel && context == OraErrorContext::Statement) {
        return connectionLost(error.message);
    }
    const QString& code = error.sqlState.isEmpty() ? error.nativeCode : error.sqlState;
    return EOraError(number != 0 ? number : oraerr::kOtherEngineError, error.message.trimmed(),
                     code, context == OraErrorContext::Connect && connectFailureIsPermanent(error));
}

const DatabaseDialect* dialectForDbmsName(const QString& dbmsName) {
    for (const DatabaseDialect* dialect : {&postgresDialect(), &oracleDialect()}) {
        if (dbmsName.trimmed().compare(dialect->name(), Qt::CaseInsensitive) == 0) {
            return dialect;
        }
    }
    return nullptr;
}

}  // namespace tallyport
