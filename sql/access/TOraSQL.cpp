/*
 * Runs a command through the session and, when the connection hands back RETURNING values, copies
 * the returned columns into the parameters named after INTO. runnableText picks the text that is
 * actually run: the statement as written, or the statement with its RETURNING clause left out,
 * depending on returnsValues.
 */
#include "sql/access/TOraSQL.h"

#include "sql/EngineConnection.h"
#include "sql/access/TOraSession.h"

namespace tallyport {

void TOraSQL::Execute() {
    // The text is split before running so that the INTO targets are known. Without returned values
    // it stays empty, and only the affected-row count is kept.
    const std::optional<sqltext::ReturningInto> returning =
        returnsValues() ? sqltext::splitReturningInto(expandedSQL()) : std::nullopt;
    if (!m_autoCommit && !session().InTransaction()) {
        session().StartTransaction();
    }
    m_rowsProcessed = 0;
    EngineStatement& command = run(runnableText());
    if (!returning) {
        m_rowsProcessed = command.rowsAffected();
        return;
    }
    guarded([&] {
        while (command.next()) {
            // Every returned row is counted, but only the first row's values reach the parameters.
            // For example, three returned rows give RowsProcessed 3, with the parameters holding
            // the first row's values.
            if (++m_rowsProcessed > 1) {
                continue;  // one row's values fit the parameters
            }
            for (qsizetype i = 0; i < returning->targets.size(); ++i) {
                ParamByName(returning->targets[i]).SetValue(command.value(static_cast<int>(i)));
            }
        }
    });
    command.close();
}

QString TOraSQL::runnableText() const {
    const QString& expanded = expandedSQL();
    const std::optional<sqltext::ReturningInto> returning = sqltext::splitReturningInto(expanded);
    if (!returning) {
        return expanded;
    }
    return returnsValues() ? returning->statement : returning->withoutClause;
}

// Without it the clause is left out, and its parameters keep what they were given.
bool TOraSQL::returnsValues() const {
    return Session() == nullptr || Session()->ReturnsInsertedValues();
}

}  // namespace tallyport
