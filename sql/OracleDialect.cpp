#include "sql/DatabaseDialect.h"
#include "sql/TOraQuery.h"
#include "sql/TOraValue.h"

#include <QRegularExpression>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The head office's own Oracle, reached through Oracle's ODBC driver.
class OracleDialect : public DatabaseDialect {
public:
    QString name() const override { return u"Oracle"_s; }

    // Dates and numbers cross the link as text in these forms, whatever the client's locale:
    // no amount may become "12,50" and no date another shape. DATE holds whole seconds. Text
    // is ordered and compared by its code points, as on the other databases, not by the
    // NLS_LANG of the client machine: two offices get the same file from the same data.
    QStringList sessionSetup() const override {
        return {u"ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY-MM-DD HH24:MI:SS'"_s,
                u"ALTER SESSION SET NLS_TIMESTAMP_FORMAT = 'YYYY-MM-DD HH24:MI:SS.FF3'"_s,
                u"ALTER SESSION SET NLS_NUMERIC_CHARACTERS = '.,'"_s,
                u"ALTER SESSION SET NLS_SORT = BINARY NLS_COMP = BINARY"_s};
    }
    QString pingStatement() const override { return u"SELECT 1 FROM DUAL"_s; }
    QString serverVersionStatement() const override {
        return u"SELECT VERSION FROM PRODUCT_COMPONENT_VERSION WHERE UPPER(PRODUCT) LIKE 'ORACLE%'"_s;
    }
    // Oracle's reads are consistent within a read-only transaction.
    QString snapshotStatement() const override { return u"SET TRANSACTION READ ONLY"_s; }
    // A session of Oracle has no statement time-out to set.
    QString timeoutStatement(int) const override { return {}; }

    QString userObjectsStatement() const override {
        return uR"(
SELECT UPPER(OBJECT_NAME) AS OBJECT_NAME
  FROM USER_OBJECTS
 WHERE OBJECT_TYPE = UPPER(:object_type)
 ORDER BY 1)"_s;
    }
    QString columnExistsStatement() const override {
        return uR"(
SELECT 1
  FROM USER_TAB_COLUMNS
 WHERE UPPER(TABLE_NAME) = UPPER(:table_name)
   AND UPPER(COLUMN_NAME) = UPPER(:column_name))"_s;
    }

    // The driver cannot be relied on to hand back RETURNING ... INTO values: the key is taken
    // from the sequence first and inserted as given.
    qint64 keyFromSequence(TOraSession& session, const QString& sequence) const override {
        static const QRegularExpression identifier(u"^[A-Za-z][A-Za-z0-9_$#]{0,29}$"_s);
        if (!identifier.match(sequence).hasMatch()) {
            throw Error(u"Niepoprawna nazwa sekwencji: %1"_s.arg(sequence));
        }
        TOraQuery next(&session);
        next.SetSQL(u"SELECT %1.NEXTVAL AS ID FROM DUAL"_s.arg(sequence));
        next.Open();
        return next.FieldByName(u"ID"_s).AsInteger();
    }
    bool returnsInsertedValues() const override { return false; }

    QString columnType(ColumnKind kind) const override {
        switch (kind) {
            case ColumnKind::Money:
                return u"NUMBER(15,2)"_s;
            case ColumnKind::Percent:
                return u"NUMBER(5,2)"_s;
            case ColumnKind::DateTime:
                return u"DATE"_s;
            case ColumnKind::Binary:
                return u"BLOB"_s;
            case ColumnKind::GeneratedKey:
                return u"NUMBER(10) NOT NULL PRIMARY KEY CHECK (ID > 0)"_s;
        }
        return {};
    }
    // In characters: a length in bytes, the default semantics, holds fewer of Polish letters.
    QString widenTextColumnStatement(const QString& table, const QString& column,
                                     int length) const override {
        return u"ALTER TABLE %1 MODIFY %2 VARCHAR2(%3 CHAR)"_s.arg(table, column).arg(length);
    }
    // A length in bytes surely holds a quarter as many characters (four bytes at most each).
    QString textColumnLengthStatement() const override {
        return uR"(
SELECT CHAR_LENGTH AS DECLARED,
       CASE WHEN CHAR_USED = 'C' THEN CHAR_LENGTH ELSE FLOOR(DATA_LENGTH / 4) END AS HOLDS
  FROM USER_TAB_COLUMNS
 WHERE TABLE_NAME = UPPER(:table_name)
   AND COLUMN_NAME = UPPER(:column_name)
   AND CHAR_LENGTH > 0)"_s;
    }

    // Amounts as text in the session's number format; date-times as whole seconds in its date
    // format, never rounded into the next second.
    QVariant bindingValue(const QVariant& value) const override {
        if (oravalue::isMoney(value)) {
            return oravalue::moneyText(value.value<Money>());
        }
        if (oravalue::isBoundDateTime(value)) {
            return oravalue::wholeSecondText(value.value<BoundDateTime>());
        }
        return value;
    }

    // Oracle's driver gives the ORA number as its native code and in its message; the ODBC
    // SQLSTATE is the last resort.
    int errorNumber(OraErrorContext, const DriverError& error) const override {
        bool numeric = false;
        const int native = error.nativeCode.toInt(&numeric);
        if (numeric && native > 0) {
            return native;
        }
        if (const int number = oraerr::fromOracleMessage(error.message)) {
            return number;
        }
        return oraerr::fromSqlState(error.sqlState);
    }
};

}  // namespace

const DatabaseDialect& oracleDialect() {
    static const OracleDialect dialect;
    return dialect;
}

}  // namespace tallyport
