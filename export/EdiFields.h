#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Field encodings and blocks of the EDI++ file, shared by every section writer.
namespace tallyport {

// Cut to `maxLength` characters, commas to spaces, double quotes to apostrophes, in quotes.
QString PoleTekst(QStringView text, qsizetype maxLength);
// "YYYYMMDD000000", or empty for the zero date-time; the time of day is never written.
QString PoleData(DateTime value);
// "-1234.50": two decimals, half to even, a point, no sign on zero.
QString PoleKwota(Money amount);
// Keeps only "0"-"9", plus "A"-"Z" when `alphanumeric`.
QString TylkoZnaki(QStringView text, bool alphanumeric);

// "[NAGLOWEK]", the name in quotes, an empty line, "[ZAWARTOSC]": the head of the contractor
// register and of the trailing lists, which follow it with one record a line and an empty line.
QString namedSectionHead(QStringView name);

}  // namespace tallyport
