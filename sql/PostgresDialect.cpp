#include "sql/DatabaseDialect.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// A PostgreSQL server, through libpq or through ODBC.
class PostgresDialect : public DatabaseDialect {
public:
    QString name() const override { return u"PostgreSQL"_s; }
    QString pingStatement() const override { return u"SELECT 1"_s; }
    QStringList serverVersionStatements() const override { return {u"SHOW server_version"_s}; }
    QString snapshotStatement() const override {
        return u"SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"_s;
    }

    QString userObjectsStatement() const override {
        return uR"(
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
    }
    QString columnExistsStatement() const override {
        return uR"(
SELECT 1
  FROM information_schema.columns
 WHERE table_schema = current_schema()
   AND upper(table_name) = upper(:table_name)
   AND upper(column_name) = upper(:column_name))"_s;
    }
    QString columnFilledByDatabaseStatement() const override {
        return columnExistsStatement() +
               u" AND (column_default IS NOT NULL OR is_identity = 'YES')"_s;
    }
    QString sequenceValueStatement(const QString& sequence) const override {
        return u"SELECT nextval('%1') AS ID"_s.arg(sequence);
    }

    // Keys come from the sequence through the table's trigger (the schema's own definition).
    QString columnType(ColumnKind kind) const override {
        switch (kind) {
            case ColumnKind::Money:
                return u"numeric(15,2)"_s;
            case ColumnKind::Percent:
                return u"numeric(5,2)"_s;
            case ColumnKind::DateTime:
                return u"timestamp(3)"_s;
            case ColumnKind::Binary:
                return u"bytea"_s;
            case ColumnKind::GeneratedKey:
                return u"integer NOT NULL PRIMARY KEY CHECK (ID > 0)"_s;
        }
        return {};
    }
    QString widenTextColumnStatement(const QString& table, const QString& column,
                                     int length) const override {
        return u"ALTER TABLE %1 ALTER COLUMN %2 TYPE varchar(%3)"_s.arg(table, column).arg(length);
    }
    QString textColumnLengthStatement() const override {
        return uR"(
SELECT CHARACTER_MAXIMUM_LENGTH AS DECLARED, CHARACTER_MAXIMUM_LENGTH AS HOLDS
  FROM INFORMATION_SCHEMA.COLUMNS
 WHERE TABLE_SCHEMA = CURRENT_SCHEMA()
   AND UPPER(TABLE_NAME) = UPPER(:table_name)
   AND UPPER(COLUMN_NAME) = UPPER(:column_name)
   AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL)"_s;
    }

    // PostgreSQL's ODBC driver writes a statement's values into its text and runs it as a new
    // cursor each time; the keyed reads of an export, a thousand keys a run, were planned anew
    // on every run. Prepared once and run by EXECUTE (which the driver sends without a cursor),
    // they keep one plan for the transaction.
    std::optional<KeptRead> keptOdbcRead(const QString& name,
                                         const QString& numberedText) const override {
        return KeptRead{
            {postgresOnePlanStatement(), u"PREPARE "_s + name + u" AS "_s + numberedText},
            u"EXECUTE "_s + name,
            u"DEALLOCATE "_s + name};
    }
};

}  // namespace

QString postgresOnePlanStatement() {
    return u"SELECT set_config('plan_cache_mode', 'force_generic_plan', true) "
           u"WHERE current_setting('server_version_num')::integer >= 120000"_s;
}

const DatabaseDialect& postgresDialect() {
    static const PostgresDialect dialect;
    return dialect;
}

}  // namespace tallyport
