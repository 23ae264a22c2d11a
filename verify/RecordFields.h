#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Reading the fields of one EDI++ record: a line of fields separated by commas, a text field in
// double quotes (a double quote inside it doubled), every other field bare.
namespace tallyport {

// Splits `line` into its fields, quoted fields with their quotes; on a quote left open or text
// after a closing quote, says why and where.
std::optional<QString> splitRecord(QStringView line, QList<QStringView>& fields);

bool isQuoted(QStringView field);
// The text of a quoted field: without its quotes, a doubled quote read as one.
QString unquoted(QStringView field);

// "-1234.50" (a minus, digits without leading zeros, a point, two decimals) in hundredths.
std::optional<qint64> amountInHundredths(QStringView field);
QString formatHundredths(qint64 hundredths);
// "YYYYMMDD000000" naming a day of the calendar.
bool isDate(QStringView field);
bool isDigits(QStringView field);
// Digits with a minus in front or none.
bool isInteger(QStringView field);

}  // namespace tallyport
