#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// Field encodings and blocks of the EDI++ file, shared by every section writer. Fields are
// appended to the record being built as Windows-1250 bytes: a run formats millions of them, and
// one wide string each, converted afterwards, cost as much as reading the database.
namespace tallyport {

// Cut to `maxLength` characters, commas to spaces, double quotes to apostrophes, in quotes.
void appendPoleTekst(QByteArray& out, QStringView text, qsizetype maxLength);
// "YYYYMMDD000000", or nothing for the zero date-time; the time of day is never written.
void appendPoleData(QByteArray& out, DateTime value);
// "-1234.50": two decimals, half to even, a point, no sign on zero.
void appendPoleKwota(QByteArray& out, Money amount);
// A whole number in decimal digits.
void appendNumber(QByteArray& out, qint64 value);
// Keeps only "0"-"9", plus "A"-"Z" when `alphanumeric`.
void appendTylkoZnaki(QByteArray& out, QStringView text, bool alphanumeric);
QString TylkoZnaki(QStringView text, bool alphanumeric);

// "[NAGLOWEK]", the name in quotes, an empty line, "[ZAWARTOSC]": the head of the contractor
// register and of the trailing lists, which follow it with one record a line and an empty line.
QByteArray namedSectionHead(QByteArrayView name);

}  // namespace tallyport
