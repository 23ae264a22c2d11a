#include "sql/PrintedValue.h"

#include "sql/IsoDateTime.h"
#include "support/Error.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void notA(const char* what, const char* text, int length) {
    throw Error(u"Wartość '%1' nie jest %2"_s.arg(QString::fromUtf8(text, length),
                                                  QString::fromUtf8(what)));
}

}  // namespace

Money printedMoney(const char* text, int length) {
    const char* p = text;
    const char* end = text + length;
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    std::int64_t whole = 0;
    int wholeDigits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++wholeDigits) {
        whole = whole * 10 + (*p - '0');
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    // A driver may print a number by the client's numeric locale (PostgreSQL's ODBC driver
    // writes "23,00" under a Polish one); it prints no group separators, so a comma can only
    // be the decimal one.
    if (p < end && (*p == '.' || *p == ',')) {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++fractionDigits) {
            fraction = fraction * 10 + (*p - '0');
        }
    }
    if (p == end && wholeDigits + fractionDigits > 0 && wholeDigits <= 14 && fractionDigits <= 4) {
        for (int i = fractionDigits; i < 4; ++i) {
            fraction *= 10;
        }
        const std::int64_t units = whole * Money::kScale + fraction;
        return Money::fromUnits(negative ? -units : units);
    }
    const std::optional<Money> parsed = Money::parse(QString::fromLatin1(text, length));
    if (!parsed) {
        notA("kwotą", text, length);
    }
    return *parsed;
}

qint64 printedInteger(const char* text, int length) {
    qint64 number = 0;
    const auto [rest, error] = std::from_chars(text, text + length, number);
    if (error == std::errc() && rest == text + length) {
        return number;
    }
    return std::llround(printedMoney(text, length).toDouble());
}

DateTime printedDateTime(const char* text, int length) {
    const std::optional<DateTime> parsed = isoDateTime(text, length);
    if (!parsed) {
        notA("datą", text, length);
    }
    return *parsed;
}

}  // namespace tallyport
