#include "sql/DatabaseDialect.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The embedded database: a file opened through the SQLite library.
class SqliteDialect : public DatabaseDialect {
public:
    QString name() const override { return u"SQLite"_s; }
    // An export reads most of the file several times over; with SQLite's default page cache of
    // 2 MB it would read the same pages from the file again and again. 8 MB holds the indexes it
    // walks; more would count against the export's memory while the system's file cache serves
    // the table pages as fast. It is also the first statement to read the file, so a file that
    // is not a database fails here.
    QStringList sessionSetup() const override { return {u"PRAGMA cache_size = -8192"_s}; }  // KiB
    QString pingStatement() const override { return u"SELECT 1"_s; }
    QStringList serverVersionStatements() const override {
        return {u"SELECT sqlite_version()"_s};
    }
    // The snapshot is the read lock, taken at the first read and held to the end; in the
    // rollback journal mode it also holds off other connections' commits for that long.
    QString snapshotStatement() const override { return {}; }

    QString userObjectsStatement() const override {
        return uR"(
SELECT upper(name) AS OBJECT_NAME
  FROM sqlite_master
 WHERE upper(type) = upper(:object_type)
   AND name NOT LIKE 'sqlite\_%' ESCAPE '\'
 ORDER BY 1)"_s;
    }
    QString columnExistsStatement() const override {
        return uR"(
SELECT 1
  FROM sqlite_master m, pragma_table_info(m.name) p
 WHERE m.type IN ('table', 'view')
   AND upper(m.name) = upper(:table_name)
   AND upper(p.name) = upper(:column_name))"_s;
    }
    // A column declared "INTEGER PRIMARY KEY" is the row id, given one when left out.
    QString columnFilledByDatabaseStatement() const override {
        return columnExistsStatement() +
               u" AND (p.dflt_value IS NOT NULL OR (p.pk = 1 AND upper(p.type) = 'INTEGER'))"_s;
    }

    // REAL affinity keeps amounts and rates fractional (NUMERIC would store 23.00 as the
    // integer 23, and 23/100 is 0 there); dates are text in the bound form.
    QString columnType(ColumnKind kind) const override {
        switch (kind) {
            case ColumnKind::Money:
            case ColumnKind::Percent:
                return u"REAL"_s;
            case ColumnKind::DateTime:
                return u"TEXT"_s;
            case ColumnKind::Binary:
                return u"BLOB"_s;
            case ColumnKind::GeneratedKey:
                return u"INTEGER PRIMARY KEY AUTOINCREMENT CHECK (ID > 0)"_s;
        }
        return {};
    }
    // Declared lengths are not enforced.
    QString widenTextColumnStatement(const QString&, const QString&, int) const override {
        return {};
    }
    QString textColumnLengthStatement() const override { return {}; }
};

}  // namespace

const DatabaseDialect& sqliteDialect() {
    static const SqliteDialect dialect;
    return dialect;
}

}  // namespace tallyport
