#include "sql/DatabaseDialect.h"

namespace tallyport {

EOraError DatabaseDialect::toOraError(OraErrorContext context, const DriverError& error) const {
    const int number = errorNumber(context, error);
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
