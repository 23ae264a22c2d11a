#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QtGlobal>

namespace tallyport {

// Values as a database client prints them in text: `length` characters of `text`, which need
// not end in a null. Each throws Error naming the text when it is not of the kind asked for.

// A sign, digits, a point: up to four decimals exactly, longer texts rounded as Money parses.
Money printedMoney(const char* text, int length);
// A whole number, or one from an exact numeric column ("12.00") rounded to the nearest.
qint64 printedInteger(const char* text, int length);
// An ISO date or timestamp, as isoDateTime reads it.
DateTime printedDateTime(const char* text, int length);

}  // namespace tallyport
