/*
 * Runs the query's expanded text. A trailing RETURNING ... INTO runs as a row-returning query
 * whose first row fills the INTO parameters. Any other text runs as it is and counts the rows it
 * affected.
 */
#include "sql/TOraSQL.h"

#include "sql/TOraSession.h"

#include <QSqlRecord>

namespace tallyport {

void TOraSQL::Execute() {
    const QString& expanded = expandedSQL();
    const std::optional<sqltext::ReturningInto> returning = sqltext::splitReturningInto(expanded);
    if (!m_autoCommit && !session().InTransaction()) {
        session().StartTransaction();
    }
    m_rowsProcessed = 0;
    QSqlQuery& query = run(returning ? returning->statement : expanded);
    if (!returning) {
        m_rowsProcessed = query.numRowsAffected();
        return;
    }
    while (query.next()) {
        // Later rows are only counted. For example, three returned rows give m_rowsProcessed 3,
        // with the parameters holding the first row's values.
        if (++m_rowsProcessed > 1) {
            continue;  // one row's values fit the parameters
        }
        for (qsizetype i = 0; i < returning->targets.size(); ++i) {
            ParamByName(returning->targets[i]).SetValue(query.value(static_cast<int>(i)));
        }
    }
    query.finish();
}

QString TOraSQL::runnableText() const {
    const QString& expanded = expandedSQL();
    const std::optional<sqltext::ReturningInto> returning = sqltext::splitReturningInto(expanded);
    return returning ? returning->statement : expanded;
}

}  // namespace tallyport
