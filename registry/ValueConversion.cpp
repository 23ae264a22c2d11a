/*
 * Converts a registry value stored under one type letter into another. ConvertValue picks a
 * converter by both the variant's held alternative and the stored letter, and each converter
 * accepts only the requested letters its table allows. Asking for the stored type itself gives
 * nothing on every path. Text formatting and parsing follow the default QLocale.
 */
#include "registry/ValueConversion.h"

#include <QLocale>

#include <cmath>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr double kFourDecimals = 10000.0;
// Beyond this a value scaled to four decimals leaves the exact range of the fixed-point type.
constexpr double kFixedPointLimit = 922337203685477.0;

// A float counts as whole when it rounds to a whole number at four decimals: 3.00004 scales to
// 30000 and gives 3, while 2.5 scales to 25000, leaves 5000 and gives nothing.
std::optional<qint64> wholeNumber(double value) {
    if (!std::isfinite(value) || std::abs(value) >= kFixedPointLimit) {
        return std::nullopt;
    }
    const double scaled = std::round(value * kFourDecimals);
    if (std::fmod(scaled, kFourDecimals) != 0.0) {
        return std::nullopt;
    }
    return static_cast<qint64>(scaled / kFourDecimals);
}

// The float pattern ".0,0000": thousands grouped, five decimals, and no digit before the
// decimal separator when the whole part is zero.
QString floatText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    // The magnitude is formatted and the sign added afterwards, so the leading zero can be
    // stripped: 0.5 becomes "0.50000", then ".50000", and -0.5 gives "-.50000"; negative zero
    // compares equal to 0.0 and gets no sign.
    QString digits = locale.toString(std::abs(value), 'f', 5);
    if (digits.startsWith(locale.zeroDigit() + locale.decimalPoint())) {
        digits.remove(0, locale.zeroDigit().size());
    }
    return std::signbit(value) && value != 0.0 ? locale.negativeSign() + digits : digits;
}

std::optional<RegistryValue> textAsFloat(const QString& text) {
    QLocale locale;
    // Group separators make the parse fail, and the result is rounded to four decimals, so
    // "0.123456" reads as 0.1235.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || std::abs(value) >= kFixedPointLimit) {
        return std::nullopt;
    }
    return std::round(value * kFourDecimals) / kFourDecimals;
}

std::optional<RegistryValue> textAsInteger(const QString& text) {
    // Any ASCII letter, point or comma rejects the text before parsing, so "1e3" and "1.0" give
    // nothing.
    for (const QChar c : text.toUpper()) {
        if ((c >= u'A' && c <= u'Z') || c == u'.' || c == u',') {
            return std::nullopt;
        }
    }
    // Only a truly empty text reads as 0; blank text passes this check and then fails to parse.
    if (text.isEmpty()) {
        return qint64(0);
    }
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<RegistryValue>(value) : std::nullopt;
}

std::optional<RegistryValue> textAsBool(const QString& text) {
    const QString word = text.trimmed().toUpper();
    if (word.isEmpty()) {
        return qint64(0);
    }
    // Only the first character is tested for the digits, so "10" reads as true and "0x" as false.
    if (word.front() == u'1' || word == "TAK"_L1 || word == "YES"_L1) {
        return qint64(1);
    }
    if (word.front() == u'0' || word == "NIE"_L1 || word == "NO"_L1) {
        return qint64(0);
    }
    return std::nullopt;
}

std::optional<RegistryValue> fromDate(DateTime value, QChar requested) {
    if (requested != regtype::kString) {
        return std::nullopt;
    }
    return QLocale().toString(value.date(), QLocale::ShortFormat);
}

std::optional<RegistryValue> fromFloat(double value, QChar requested) {
    if (requested == regtype::kInteger) {
        const std::optional<qint64> whole = wholeNumber(value);
        return whole ? std::optional<RegistryValue>(*whole) : std::nullopt;
    }
    if (requested == regtype::kString) {
        return floatText(value);
    }
    return std::nullopt;
}

std::optional<RegistryValue> fromInteger(qint64 value, QChar requested) {
    if (requested == regtype::kFloat) {
        return static_cast<double>(value);
    }
    // An integer becomes a boolean only when it is 0 or 1; 2 gives nothing.
    if (requested == regtype::kBool && (value == 0 || value == 1)) {
        return value;
    }
    if (requested == regtype::kString) {
        return QString::number(value);
    }
    return std::nullopt;
}

std::optional<RegistryValue> fromBool(qint64 value, QChar requested) {
    if (requested == regtype::kFloat) {
        return static_cast<double>(value);
    }
    if (requested == regtype::kInteger) {
        return value;
    }
    if (requested == regtype::kString) {
        return QString::number(value);
    }
    return std::nullopt;
}

std::optional<RegistryValue> fromText(const QString& value, QChar requested) {
    if (requested == regtype::kFloat) {
        return textAsFloat(value);
    }
    if (requested == regtype::kInteger) {
        return textAsInteger(value);
    }
    if (requested == regtype::kBool) {
        return textAsBool(value);
    }
    return std::nullopt;
}

}  // namespace

std::optional<RegistryValue> ConvertValue(const RegistryValue& value, QChar storedType,
                                          QChar requestedType) {
    // A held alternative that does not match the stored letter, such as text under the integer
    // letter, falls through to nothing.
    if (const auto* date = std::get_if<DateTime>(&value); date && storedType == regtype::kDate) {
        return fromDate(*date, requestedType);
    }
    if (const auto* number = std::get_if<double>(&value); number && storedType == regtype::kFloat) {
        return fromFloat(*number, requestedType);
    }
    // Booleans are held as qint64 too, so the stored letter alone tells integers and booleans
    // apart.
    if (const auto* whole = std::get_if<qint64>(&value)) {
        if (storedType == regtype::kInteger) {
            return fromInteger(*whole, requestedType);
        }
        if (storedType == regtype::kBool) {
            return fromBool(*whole, requestedType);
        }
    }
    if (const auto* text = std::get_if<QString>(&value); text && storedType == regtype::kString) {
        return fromText(*text, requestedType);
    }
    return std::nullopt;
}

}  // namespace tallyport
