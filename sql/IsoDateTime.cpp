/*
 * Turns the date or timestamp text a database prints into a UTC DateTime. Fields sit at fixed
 * positions and are read by two local helpers, which stop at the given length rather than at a
 * terminator. Whether the time and the fraction are present is decided by the length alone. Qt
 * then checks that the date and time exist.
 */
#include "sql/IsoDateTime.h"

namespace tallyport {

std::optional<DateTime> isoDateTime(const char* text, int length) {
    const auto number = [text, length](int from, int digits, int& value) {
        // A field running past `length` fails before any character is read, so a short text never
        // reads beyond its end.
        if (from + digits > length) {
            return false;
        }
        value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    const auto at = [text, length](int index, char expected) {
        return index < length && text[index] == expected;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    bool ok =
        number(0, 4, year) && at(4, '-') && number(5, 2, month) && at(7, '-') && number(8, 2, day);
    // A text of exactly ten characters is a date alone and stands for midnight, since the time
    // fields stay 0.
    if (ok && length > 10) {
        ok = at(10, ' ') && number(11, 2, hour) && at(13, ':') && number(14, 2, minute) &&
             at(16, ':') && number(17, 2, second);
    }
    if (ok && length > 19) {
        // A point needs at least one digit after it.
        ok = at(19, '.') && length > 20;
        // Each digit weighs a tenth of the one before: ".1234" gives 100 + 20 + 3 + 0 = 123 ms.
        for (int i = 20, scale = 100; ok && i < length; ++i, scale /= 10) {
            ok = text[i] >= '0' && text[i] <= '9';
            ms += (text[i] - '0') * scale;  // nothing past the millisecond, where scale is 0
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    // Failed parsing leaves month 0, which QDate rejects, as it rejects month 13 or a day past the
    // month's end.
    if (!ok || !date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return DateTime::fromQDateTime(QDateTime(date, time, Qt::UTC));
}

}  // namespace tallyport
