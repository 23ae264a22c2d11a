#include "sql/DatabaseDialect.h"

namespace tallyport {

EOraError DatabaseDialect::toOraError(OraErrorContext context, const DriverError& error) const {
    return engineError(context, errorNumber(context, error), error,
                       context == OraErrorContext::Connect && connectFailureIsPermanent(error));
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
