/*
 * Reads a value held as a QVariant back in the type a caller asks for, and produces the text forms
 * used for date-times and money. Each As* getter first maps a null to the type's empty value. It
 * then checks the project's own metatypes, Money and BoundDateTime, before the Qt types, so a
 * value set through SetAsMoney or SetAsDateTime comes back without passing through text or a
 * binary float. Text printed by a driver is parsed last, and a value that cannot be read raises
 * Error quoting that value.
 */
#include "sql/TOraValue.h"

#include "sql/PrintedValue.h"
#include "support/Error.h"

#include <QDateTime>

#include <cmath>
#include <cstdlib>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

using oravalue::isBoundDateTime;
using oravalue::isMoney;
using oravalue::moneyText;

// Both binary float types count, so a Float from a driver is printed and rounded the same way as a
// Double.
bool isFloat(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::Double || type == QMetaType::Float;
}

// The second argument finishes the message with the wanted type's Polish word; the offending value
// is shown through its own toString.
[[noreturn]] void conversionError(const QVariant& value, const char* what) {
    throw Error(u"Wartość '%1' nie jest %2"_s.arg(value.toString(), QString::fromUtf8(what)));
}

// Accepts a bare ten-character date, which means midnight, or a date followed by a space or 'T'
// and an ISO time with optional milliseconds. Blank text gives the zero date-time rather than an
// error.
DateTime parseDateTime(const QString& text, const QVariant& original) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return DateTime();
    }
    const QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    QTime time(0, 0);
    if (trimmed.size() > 10) {
        time = QTime::fromString(trimmed.mid(11), Qt::ISODateWithMs);
    }
    // The separator needs its own check because mid(11) skips index 10, so any character there
    // would otherwise be accepted.
    if (!date.isValid() || !time.isValid() ||
        (trimmed.size() > 10 && trimmed[10] != u' ' && trimmed[10] != u'T')) {
        conversionError(original, "datą");
    }
    // UTC has no daylight-saving gaps, so the clock reading is kept as it is.
    return DateTime::fromQDateTime(QDateTime(date, time, Qt::UTC));
}

// A number as a driver printed it, with the decimal point: drivers that print by the client's
// numeric locale write a decimal comma, and print no group separators.
double printedNumber(const QVariant& value, bool* ok) {
    return value.toString().replace(u',', u'.').toDouble(ok);
}

}  // namespace

QString TOraValue::AsString() const {
    const QVariant value = Value();
    if (value.isNull()) {
        return {};
    }
    if (isMoney(value)) {
        return moneyText(value.value<Money>());
    }
    if (isBoundDateTime(value)) {
        return oravalue::dateTimeText(value.value<BoundDateTime>().value);
    }
    if (isFloat(value)) {
        return QString::number(value.toDouble(), 'g', 15);  // never all 17 digits of a binary
    }
    // A plain QDateTime from a driver is given the same text form as a bound date-time.
    if (value.metaType().id() == QMetaType::QDateTime) {
        return oravalue::dateTimeText(DateTime::fromQDateTime(value.toDateTime()));
    }
    return value.toString();
}

qint64 TOraValue::AsInteger() const {
    const QVariant value = Value();
    if (value.isNull()) {
        return 0;
    }
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    if (isMoney(value)) {
        return std::llround(value.value<Money>().toDouble());
    }
    bool ok = false;
    const qint64 whole = value.toLongLong(&ok);
    // Floats are left out here so that they reach the llround path below and are rounded, not
    // taken as the integer toLongLong gives.
    if (ok && !isFloat(value)) {
        return whole;
    }
    const double number = printedNumber(value, &ok);  // "12.00" from an exact numeric column
    // Infinity and NaN parse as numbers but have no integer to round to.
    if (!ok || !std::isfinite(number)) {
        conversionError(value, "liczbą całkowitą");
    }
    return std::llround(number);
}

double TOraValue::AsFloat() const {
    const QVariant value = Value();
    if (value.isNull()) {
        return 0.0;
    }
    if (isMoney(value)) {
        return value.value<Money>().toDouble();
    }
    bool ok = false;
    // Integers, doubles and printed text all take the same parse; an integer prints as plain
    // digits, so it always parses.
    const double number = printedNumber(value, &ok);
    if (!ok) {
        conversionError(value, "liczbą");
    }
    return number;
}

Money TOraValue::AsMoney() const {
    const QVariant value = Value();
    if (value.isNull()) {
        return Money();
    }
    if (isMoney(value)) {
        return value.value<Money>();
    }
    if (isFloat(value)) {
        return Money::fromDouble(value.toDouble());
    }
    // Text and integers go through printedMoney, which takes a pointer and a length; the local
    // QByteArray keeps those bytes alive for the call.
    const QByteArray text = value.toString().trimmed().toLatin1();
    return printedMoney(text.constData(), static_cast<int>(text.size()));
}

DateTime TOraValue::AsDateTime() const {
    const QVariant value = Value();
    if (value.isNull()) {
        return DateTime();
    }
    if (isBoundDateTime(value)) {
        // The rounding stored with a bound date-time is dropped; only the date-time itself is
        // returned.
        return value.value<BoundDateTime>().value;
    }
    switch (value.metaType().id()) {
        case QMetaType::QDateTime:
            return DateTime::fromQDateTime(value.toDateTime());
        case QMetaType::QDate:
            return DateTime::fromDate(value.toDate());
        case QMetaType::QString:
            // String columns are parsed strictly, and malformed text raises Error.
            return parseDateTime(value.toString(), value);
        default:
            // conversionError never returns, so no return is needed after the switch.
            conversionError(value, "datą");
    }
}

QByteArray TOraValue::AsBytes() const {
    const QVariant value = Value();
    // Text comes back as UTF-8 bytes. Every other type goes through QVariant's own byte
    // conversion, where a null gives an empty array.
    if (value.metaType().id() == QMetaType::QString) {
        return value.toString().toUtf8();
    }
    return value.toByteArray();
}

void TOraValue::SetAsDateTime(DateTime value, WholeSecond rounding) {
    // The rounding travels inside the variant together with the value, and wholeSecondText is what
    // reads it.
    Assign(QVariant::fromValue(BoundDateTime{value, rounding}));
}

namespace oravalue {

QString dateTimeText(DateTime value) {
    const QDateTime clock = value.toQDateTime();
    // Date and time are formatted separately, which yields the fixed form with the milliseconds
    // always padded to three digits.
    return clock.date().toString(u"yyyy-MM-dd"_s) + u' ' + clock.time().toString(u"HH:mm:ss.zzz"_s);
}

QString wholeSecondText(const BoundDateTime& value) {
    QDateTime clock = value.value.toQDateTime();
    const int milliseconds = clock.time().msec();
    clock = clock.addMSecs(-milliseconds);
    // The fraction is cut off first, and Up adds a second only if there was one: 10:00:00.000
    // stays as it is, while 10:00:00.001 becomes 10:00:01.
    if (milliseconds > 0 && value.rounding == WholeSecond::Up) {
        clock = clock.addSecs(1);
    }
    return clock.toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

QString moneyText(Money value) {
    const std::int64_t units = value.units();
    // Negating in unsigned arithmetic lets the most negative units value be taken without signed
    // overflow.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    QString text = QString::number(static_cast<qulonglong>(magnitude / Money::kScale));
    // The remainder is padded to four digits. For example, units -125000 give a magnitude of
    // 125000, a whole part "12" and a fraction "5000" that trims to "5", so the result is "-12.5".
    QString fraction =
        u"%1"_s.arg(static_cast<qulonglong>(magnitude % Money::kScale), 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0')) {
        fraction.chop(1);
    }
    // A whole amount has its fraction trimmed to nothing and is printed without a decimal point.
    if (!fraction.isEmpty()) {
        text += u'.' + fraction;
    }
    return units < 0 ? u'-' + text : text;
}

bool isMoney(const QVariant& value) {
    // The exact registered metatype must match, so a plain number variant is never taken for
    // Money.
    return value.metaType() == QMetaType::fromType<Money>();
}

bool isBoundDateTime(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<BoundDateTime>();
}

}  // namespace oravalue

}  // namespace tallyport
