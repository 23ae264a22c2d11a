/*
 * Answers two catalogue questions by running a statement that the session's dialect supplies. Each
 * function runs in a local query on the given session, binding names by parameter. userObjectNames
 * collects the first column of every row, and columnExists only checks whether any row came back.
 */
#include "sql/access/Catalog.h"

#include "sql/DatabaseDialect.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"

namespace tallyport {

using namespace Qt::StringLiterals;

QStringList userObjectNames(TOraSession& session, const QString& objectType) {
    TOraQuery query(&session);
    query.SetSQL(session.Dialect().userObjectsStatement());
    query.ParamByName(u"object_type"_s).SetAsString(objectType);
    QStringList names;
    for (query.Open(); !query.Eof(); query.Next()) {
        names.append(query.Field(0).AsString());
    }
    return names;
}

bool columnExists(TOraSession& session, const QString& table, const QString& column) {
    TOraQuery query(&session);
    query.SetSQL(session.Dialect().columnExistsStatement());
    query.ParamByName(u"table_name"_s).SetAsString(table);
    query.ParamByName(u"column_name"_s).SetAsString(column);
    query.Open();
    // Any returned row counts as a match; its contents are never read.
    return !query.IsEmpty();
}

}  // namespace tallyport
