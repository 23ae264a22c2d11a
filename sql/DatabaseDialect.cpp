/*
 * Only PostgreSQL and Oracle are candidates, compared case-insensitively with the trimmed name, so
 * "SQLite" or an unknown name gives null.
 */
#include "sql/DatabaseDialect.h"

namespace tallyport {

const DatabaseDialect* dialectForDbmsName(const QString& dbmsName) {
    for (const DatabaseDialect* dialect : {&postgresDialect(), &oracleDialect()}) {
        if (dbmsName.trimmed().compare(dialect->name(), Qt::CaseInsensitive) == 0) {
            return dialect;
        }
    }
    return nullptr;
}

}  // namespace tallyport
