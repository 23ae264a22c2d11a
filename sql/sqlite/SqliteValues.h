#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace tallyport {

// Binds a value at a 1-based position in the form SQLite compares: whole numbers as integers,
// money as a float (a text compared with an unaffiliated number is compared as text, and REAL
// columns read back rounded to money), date-times as "yyyy-MM-dd HH:mm:ss.zzz" text. Returns
// SQLite's result code.
int bindSqliteValue(sqlite3_stmt* statement, int position, const QVariant& value);

// A column of the current row: null, qint64, double, QString or QByteArray by its storage class.
QVariant sqliteColumnValue(sqlite3_stmt* statement, int column);

// A text column of the current row, read without a conversion to UTF-8 and back.
QString sqliteColumnText(sqlite3_stmt* statement, int column);

}  // namespace tallyport
