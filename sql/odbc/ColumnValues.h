#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace tallyport::odbc {

class StatementHandle;

// How a column's values are read, by the SQL type the driver describes it with. None needs a
// C type that Oracle's ODBC driver lacks: a BIGINT, which would need the 64-bit integer C type,
// is read as its digits.
enum class ColumnForm {
    Integer,         // TINYINT, SMALLINT, INTEGER: SQL_C_SLONG
    PrintedInteger,  // BIGINT: its digits
    Decimal,         // NUMERIC, DECIMAL: its exact digits
    Float,           // REAL, FLOAT, DOUBLE: SQL_C_DOUBLE
    DateTime,        // dates and timestamps: SQL_C_TYPE_TIMESTAMP
    Bytes,           // binary types: SQL_C_BINARY
    Text,            // everything else: SQL_C_WCHAR
};

ColumnForm columnForm(SQLSMALLINT sqlType);

// The clock reading of a timestamp, to the millisecond, in UTC so that no zone moves it.
QDateTime timestampClock(const SQL_TIMESTAMP_STRUCT& value);

// An exact number as a driver printed it, with a decimal point whatever the client's locale and
// a digit before it (Oracle prints ".5").
QString decimalText(QString printed);

// The value of `column` (from 1) in the statement's current row, read by SQLGetData in the
// engine's types: null, qint64, exact decimal text, double, QDateTime, QByteArray or QString.
// Long values are read whole, piece by piece.
QVariant readColumn(const StatementHandle& statement, SQLUSMALLINT column, ColumnForm form);

}  // namespace tallyport::odbc
