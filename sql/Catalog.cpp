/*
 * Answers two catalogue questions about the session's current schema: the names of its objects of
 * one type, and whether a table or view has a given column. The SQLite or PostgreSQL text is
 * picked by the session's engine and run with named parameters. Names are compared upper-cased, so
 * callers may pass any case, and object names come back upper-cased.
 */
#include "sql/Catalog.h"

#include "sql/TOraQuery.h"
#include "sql/TOraSession.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// Leaves out SQLite's internal objects, whose names start with sqlite_. The ESCAPE makes the
// underscore a literal character rather than a wildcard.
const QString kSqliteObjects =
    uR"(
SELECT upper(name) AS OBJECT_NAME
  FROM sqlite_master
 WHERE upper(type) = upper(:object_type)
   AND name NOT LIKE 'sqlite\_%' ESCAPE '\'
 ORDER BY 1)"_s;

// Maps PostgreSQL's relation and routine kinds onto the type words callers pass: partitioned
// tables count as tables and materialized views as views. Internal triggers are skipped.
const QString kPostgresObjects =
    uR"(
SELECT upper(c.relname) AS OBJECT_NAME
  FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = current_schema()
   AND CASE c.relkind WHEN 'r' THEN 'TABLE' WHEN 'p' THEN 'TABLE' WHEN 'v' THEN 'VIEW'
                      WHEN 'm' THEN 'VIEW' WHEN 'i' THEN 'INDEX' WHEN 'S' THEN 'SEQUENCE'
       END = upper(:object_type)
UNION ALL
SELECT upper(p.proname)
  FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
 WHERE n.nspname = current_schema()
   AND CASE p.prokind WHEN 'p' THEN 'PROCEDURE' WHEN 'f' THEN 'FUNCTION' END = upper(:object_type)
UNION ALL
SELECT upper(t.tgname)
  FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
                    JOIN pg_namespace n ON n.oid = c.relnamespace
 WHERE n.nspname = current_schema() AND NOT t.tgisinternal AND upper(:object_type) = 'TRIGGER'
 ORDER BY 1)"_s;

const QString kSqliteColumn =
    uR"(
SELECT 1
  FROM sqlite_master m, pragma_table_info(m.name) p
 WHERE m.type IN ('table', 'view')
   AND upper(m.name) = upper(:table_name)
   AND upper(p.name) = upper(:column_name))"_s;

const QString kPostgresColumn =
    uR"(
SELECT 1
  FROM information_schema.columns
 WHERE table_schema = current_schema()
   AND upper(table_name) = upper(:table_name)
   AND upper(column_name) = upper(:column_name))"_s;

}  // namespace

QStringList userObjectNames(TOraSession& session, const QString& objectType) {
    TOraQuery query(&session);
    // Every engine other than SQLite gets the PostgreSQL text.
    query.SetSQL(session.Engine() == OraEngine::Sqlite ? kSqliteObjects : kPostgresObjects);
    query.ParamByName(u"object_type"_s).SetAsString(objectType);
    QStringList names;
    // Only the first column is read, with rows in the statement's order.
    for (query.Open(); !query.Eof(); query.Next()) {
        names.append(query.Field(0).AsString());
    }
    return names;
}

bool columnExists(TOraSession& session, const QString& table, const QString& column) {
    TOraQuery query(&session);
    query.SetSQL(session.Engine() == OraEngine::Sqlite ? kSqliteColumn : kPostgresColumn);
    query.ParamByName(u"table_name"_s).SetAsString(table);
    query.ParamByName(u"column_name"_s).SetAsString(column);
    query.Open();
    // The answer is whether any row came back; the selected value itself is not read.
    return !query.IsEmpty();
}

}  // namespace tallyport
