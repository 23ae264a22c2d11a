#include "sql/DatabaseDialect.h"
#include "sql/TOraValue.h"

#include <array>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// SQLite's primary result codes (of an extended result code's low byte).
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kInterrupt = 9;
constexpr int kCorrupt = 11;
constexpr int kCantOpen = 14;
constexpr int kNotADatabase = 26;

// Qt's SQLite driver waits this long for a lock unless told otherwise.
constexpr int kDefaultBusyMs = 5000;

std::optional<int> primaryCode(const DriverError& error) {
    bool numeric = false;
    const int code = error.nativeCode.toInt(&numeric);
    return numeric ? std::optional<int>(code & 0xff) : std::nullopt;
}

// SQLite tells the schema errors that upgrade scripts meet when run twice by their text only.
int fromMessage(const QString& message) {
    static const std::array<std::pair<QLatin1StringView, int>, 4> kTexts{{
        {"duplicate column name"_L1, oraerr::kColumnExists},
        {"already exists"_L1, oraerr::kNameInUse},
        {"already another table or index"_L1, oraerr::kNameInUse},
        {"no such index"_L1, oraerr::kIndexNotFound},
    }};
    for (const auto& [text, number] : kTexts) {
        if (message.contains(text, Qt::CaseInsensitive)) {
            return number;
        }
    }
    return 0;
}

// The embedded database: a file opened through Qt's SQLite driver.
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
    QString serverVersionStatement() const override { return u"SELECT sqlite_version()"_s; }
    // The snapshot is the read lock, taken at the first read and held to the end; in the
    // rollback journal mode it also holds off other connections' commits for that long.
    QString snapshotStatement() const override { return {}; }
    // SQLite has no statement time-out; a statement waits this long for another one's lock.
    QString timeoutStatement(int seconds) const override {
        return u"PRAGMA busy_timeout = %1"_s.arg(seconds > 0 ? qint64(seconds) * 1000
                                                             : kDefaultBusyMs);
    }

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

    // A text compared with an unaffiliated number is compared as text, so money is bound as
    // the number, which reads back rounded to money.
    QVariant bindingValue(const QVariant& value) const override {
        if (oravalue::isMoney(value)) {
            return value.value<Money>().toDouble();
        }
        if (oravalue::isBoundDateTime(value)) {
            return oravalue::dateTimeText(value.value<BoundDateTime>().value);
        }
        return value;
    }

    int errorNumber(OraErrorContext context, const DriverError& error) const override {
        switch (primaryCode(error).value_or(0)) {
            case kBusy:
            case kLocked:
                return oraerr::kResourceBusy;
            case kInterrupt:
                return oraerr::kOperationCancelled;
            case kCantOpen:
                if (context == OraErrorContext::Connect) {
                    return oraerr::kUnknownService;
                }
                break;
            default:
                break;
        }
        return fromMessage(error.message);
    }
    bool connectFailureIsPermanent(const DriverError& error) const override {
        const int code = primaryCode(error).value_or(0);
        return code == kCorrupt || code == kCantOpen || code == kNotADatabase;
    }
};

}  // namespace

const DatabaseDialect& sqliteDialect() {
    static const SqliteDialect dialect;
    return dialect;
}

}  // namespace tallyport
