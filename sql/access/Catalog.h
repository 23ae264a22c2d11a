#pragma once

#include <QString>
#include <QStringList>

namespace tallyport {

class TOraSession;

// Oracle's dictionary questions answered from each engine's own catalogue, for the objects
// of the session's current schema. Names come back upper-cased.

// Object types as Oracle names them: TABLE, VIEW, INDEX, SEQUENCE, TRIGGER, PROCEDURE,
// FUNCTION (SQLite has no sequences, procedures or functions in its catalogue).
QStringList userObjectNames(TOraSession& session, const QString& objectType);

// Table and column matched without regard to case.
bool columnExists(TOraSession& session, const QString& table, const QString& column);

}  // namespace tallyport
