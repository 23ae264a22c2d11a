/*
 * Checks a table name against a plain identifier pattern before building a SELECT * statement from
 * it.
 */
#include "sql/access/TOraTable.h"

#include <QRegularExpression>

namespace tallyport {

using namespace Qt::StringLiterals;

void TOraTable::SetTableName(const QString& tableName) {
    // Up to 128 characters, with $ and # allowed after the first.
    static const QRegularExpression plainName(u"^[A-Za-z_][A-Za-z0-9_$#]{0,127}$"_s);
    if (!plainName.match(tableName).hasMatch()) {
        throw Error(u"Niepoprawna nazwa tabeli: %1"_s.arg(tableName));
    }
    m_tableName = tableName;
    SetSQL(u"SELECT * FROM "_s + tableName);
}

}  // namespace tallyport
