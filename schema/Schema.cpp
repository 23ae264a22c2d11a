/*
 * Builds the central schema script from the resource central.sql, swapping each type marker for
 * the dialect's column type and appending a per-dialect resource when one exists, and runs it on a
 * session in a single transaction.
 */
#include "schema/Schema.h"

#include "sql/DatabaseDialect.h"
#include "sql/access/TOraScript.h"
#include "sql/access/TOraSession.h"

#include <QFile>

#include <array>
#include <utility>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

QString resourceText(const QString& name) {
    QFile file(u":/schema/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        // A resource that cannot be opened throws rather than giving an empty script.
        throw Error(u"Brak zasobu schematu %1"_s.arg(name));
    }
    return QString::fromUtf8(file.readAll());
}

// The markers of the definitions and the kinds of column they stand for.
constexpr std::array<std::pair<QLatin1StringView, ColumnKind>, 5> kTypeMarkers{{
    {"%MONEY%"_L1, ColumnKind::Money},
    {"%PERCENT%"_L1, ColumnKind::Percent},
    {"%DATETIME%"_L1, ColumnKind::DateTime},
    {"%BINARY%"_L1, ColumnKind::Binary},
    {"%REJESTR_ID%"_L1, ColumnKind::GeneratedKey},
}};

}  // namespace

QString centralSchemaScript(const DatabaseDialect& dialect) {
    QString script = resourceText(u"central.sql"_s);
    for (const auto& [marker, kind] : kTypeMarkers) {
        script.replace(marker, dialect.columnType(kind));
    }
    // How a database assigns REJESTR's ids, where it needs more than the column's type.
    const QString keys = dialect.name().toLower() + ".sql"_L1;
    // The resource name is the lowercased dialect name, and its text follows central.sql after a
    // separating semicolon line.
    if (QFile::exists(u":/schema/"_s + keys)) {
        script += u"\n;\n"_s + resourceText(keys);
    }
    return script;
}

void createCentralSchema(TOraSession& session) {
    TOraScript script(&session);
    script.SetSQL(centralSchemaScript(session.Dialect()));
    session.StartTransaction();
    try {
        script.Execute();
        session.Commit();
    } catch (...) {
        // Any exception undoes the whole script and is rethrown unchanged.
        session.Rollback();
        throw;
    }
}

}  // namespace tallyport
