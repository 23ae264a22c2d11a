#include "schema/Schema.h"

#include "sql/TOraScript.h"
#include "sql/TOraSession.h"

#include <QFile>

#include <array>
#include <utility>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

QString resourceText(const QString& name) {
    QFile file(u":/schema/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"Brak zasobu schematu %1"_s.arg(name));
    }
    return QString::fromUtf8(file.readAll());
}

using TypeMap = std::array<std::pair<QLatin1StringView, QLatin1StringView>, 5>;

// SQLite: REAL affinity keeps amounts and rates fractional (NUMERIC would store 23.00 as the
// integer 23, and 23/100 is 0 there); dates are text in the bound form.
constexpr TypeMap kSqliteTypes{{
    {"%MONEY%"_L1, "REAL"_L1},
    {"%PERCENT%"_L1, "REAL"_L1},
    {"%DATETIME%"_L1, "TEXT"_L1},
    {"%BINARY%"_L1, "BLOB"_L1},
    {"%REJESTR_ID%"_L1, "INTEGER PRIMARY KEY AUTOINCREMENT CHECK (ID > 0)"_L1},
}};

constexpr TypeMap kPostgresTypes{{
    {"%MONEY%"_L1, "numeric(15,2)"_L1},
    {"%PERCENT%"_L1, "numeric(5,2)"_L1},
    {"%DATETIME%"_L1, "timestamp(3)"_L1},
    {"%BINARY%"_L1, "bytea"_L1},
    {"%REJESTR_ID%"_L1, "integer NOT NULL PRIMARY KEY CHECK (ID > 0)"_L1},
}};

}  // namespace

QString centralSchemaScript(OraEngine engine) {
    QString script = resourceText(u"central.sql"_s);
    for (const auto& [marker, type] : engine == OraEngine::Sqlite ? kSqliteTypes : kPostgresTypes) {
        script.replace(marker, type);
    }
    if (engine == OraEngine::PostgreSql) {
        script += u"\n;\n"_s + resourceText(u"postgresql.sql"_s);
    }
    return script;
}

void createCentralSchema(TOraSession& session) {
    TOraScript script(&session);
    script.SetSQL(centralSchemaScript(session.Engine()));
    session.StartTransaction();
    try {
        script.Execute();
        session.Commit();
    } catch (...) {
        session.Rollback();
        throw;
    }
}

}  // namespace tallyport
