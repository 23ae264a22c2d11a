/*
 * Splits one record line into views of its fields and tests single fields: digits, integers,
 * amounts held as integer hundredths, and calendar dates.
 */
#include "verify/RecordFields.h"

#include <QDate>

namespace tallyport {

using namespace Qt::StringLiterals;

std::optional<QString> splitRecord(QStringView line, QList<QStringView>& fields) {
    fields.clear();
    qsizetype pos = 0;
    const qsizetype size = line.size();
    while (true) {
        qsizetype end = pos;
        // A quoted field runs to the first quote not followed by another. In "a""b",1 the quote at
        // index 2 is skipped as doubled, and the one at 5 closes the field.
        if (pos < size && line[pos] == u'"') {
            qsizetype quote = line.indexOf(u'"', pos + 1);
            while (quote >= 0 && quote + 1 < size && line[quote + 1] == u'"') {
                quote = line.indexOf(u'"', quote + 2);
            }
            if (quote < 0) {
                return u"cudzysłów otwarty w kolumnie %1 nie jest zamknięty"_s.arg(pos + 1);
            }
            end = quote + 1;
            if (end < size && line[end] != u',') {
                // end is the 0-based index just past the closing quote, which is also that quote's
                // 1-based column.
                return u"po cudzysłowie zamykającym w kolumnie %1 brak przecinka"_s.arg(end);
            }
        } else {
            end = line.indexOf(u',', pos);
            if (end < 0) {
                end = size;
            }
            if (const qsizetype quote = line.sliced(pos, end - pos).indexOf(u'"'); quote >= 0) {
                return u"cudzysłów w kolumnie %1 wewnątrz pola bez cudzysłowów"_s.arg(pos + quote +
                                                                                      1);
            }
        }
        fields.append(line.sliced(pos, end - pos));
        // A trailing comma leaves one more pass with pos equal to size, which adds a final empty
        // field. So "a," splits into a and an empty field, and an empty line gives one empty
        // field.
        if (end == size) {
            return std::nullopt;
        }
        pos = end + 1;
    }
}

bool isQuoted(QStringView field) {
    return field.size() >= 2 && field.front() == u'"' && field.back() == u'"';
}

// Requires what isQuoted checks: at least two characters.
QString unquoted(QStringView field) {
    QString text = field.sliced(1, field.size() - 2).toString();
    text.replace(u"\"\""_s, u"\""_s);
    return text;
}

// An empty field passes, so the Digits shape allows none.
bool isDigits(QStringView field) {
    for (const QChar c : field) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

bool isInteger(QStringView field) {
    if (field.startsWith(u'-')) {
        field = field.sliced(1);
    }
    return !field.isEmpty() && isDigits(field);
}

std::optional<qint64> amountInHundredths(QStringView field) {
    const bool negative = field.startsWith(u'-');
    const QStringView digits = negative ? field.sliced(1) : field;
    // The point must stand third from the end. For "-1234.50" the digits are "1234.50" and point
    // is 4, so the value is 1234*100+50, negated to -123450; "01.50" and ".50" fail.
    const qsizetype point = digits.size() - 3;
    // Up to 15 integer digits: the database's amounts, far from the 64-bit limit.
    if (point < 1 || point > 15 || digits[point] != u'.' || !isDigits(digits.first(point)) ||
        !isDigits(digits.sliced(point + 1)) || (point > 1 && digits.front() == u'0')) {
        return std::nullopt;
    }
    const qint64 value =
        digits.first(point).toLongLong() * 100 + digits.sliced(point + 1).toLongLong();
    return negative ? -value : value;
}

QString formatHundredths(qint64 hundredths) {
    // Sign and magnitude are formatted apart so the cents keep two digits: -5 gives "-0.05".
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? u"-"_s : QString()) + QString::number(magnitude / 100) + u'.' +
           QString::number(magnitude % 100).rightJustified(2, u'0');
}

bool isDate(QStringView field) {
    // The time part must be all zeros. QDate rejects days such as 20230230 that the digits alone
    // would allow.
    return field.size() == 14 && isDigits(field) && field.sliced(8) == u"000000" &&
           QDate(field.first(4).toInt(), field.sliced(4, 2).toInt(), field.sliced(6, 2).toInt())
               .isValid();
}

}  // namespace tallyport
