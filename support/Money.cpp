#include "Money.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace tallyport {

namespace {

constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max() / 10;

}  // namespace

std::optional<Money> Money::parse(QStringView text) {
    qsizetype pos = 0;
    const qsizetype end = text.size();
    bool negative = false;
    if (pos < end && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    // Collect the significant digits with the position of the decimal point, then apply the
    // exponent, so that "1.5e-3" and "0.0015" are the same number without a binary float.
    QString digits;
    qsizetype pointAt = -1;
    for (; pos < end; ++pos) {
        const QChar c = text[pos];
        if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
        } else if (c == u'.' && pointAt < 0) {
            pointAt = digits.size();
        } else {
            break;
        }
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    if (pointAt < 0) {
        pointAt = digits.size();
    }
    if (pos < end && (text[pos] == u'e' || text[pos] == u'E')) {
        bool ok = false;
        const int exponent = text.mid(pos + 1).toInt(&ok);
        if (!ok || exponent > 30 || exponent < -30) {
            return std::nullopt;
        }
        pointAt += exponent;
        pos = end;
    }
    if (pos != end) {
        return std::nullopt;
    }

    // Value = digits * 10^(pointAt - digits.size()); we want it in units of 10^-4.
    std::int64_t units = 0;
    const qsizetype lastKept = pointAt + 4;  // index one past the last digit kept
    for (qsizetype i = 0; i < lastKept; ++i) {
        const int digit = i < digits.size() && i >= 0 ? digits[i].digitValue() : 0;
        if (units > kMaxUnits) {
            return std::nullopt;
        }
        units = units * 10 + digit;
    }
    if (lastKept >= 0 && lastKept < digits.size() && digits[lastKept].digitValue() >= 5) {
        ++units;
    }
    return Money(negative ? -units : units);
}

Money Money::fromDouble(double value) {
    return Money(static_cast<std::int64_t>(std::llround(value * kScale)));
}

QString Money::toFixed2() const {
    char digits[kFixed2MaxChars];
    const char* first = writeFixed2(std::end(digits));
    return QString::fromLatin1(first, std::end(digits) - first);
}

char* Money::writeFixed2(char* end) const {
    std::int64_t hundredths = m_units / 100;
    const std::int64_t remainder = std::llabs(m_units % 100);
    const std::int64_t direction = m_units < 0 ? -1 : 1;
    if (remainder > 50 || (remainder == 50 && (hundredths % 2) != 0)) {
        hundredths += direction;
    }
    const bool negative = hundredths < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    // Written backwards: amounts are printed for every document, and building the text from
    // pieces cost several allocations each.
    char* first = end;
    std::uint64_t rest = magnitude;
    for (int place = 0; place < 3 || rest != 0; ++place) {
        if (place == 2) {
            *--first = '.';
        }
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (negative) {
        *--first = '-';
    }
    return first;
}

}  // namespace tallyport
