/*
 * Formats single EDI++ fields straight into a byte buffer. Text is cut, encoded and cleared of the
 * two separators. Dates and amounts are written from the end of a fixed buffer. The filters keep
 * only ASCII digits and capitals. EdiRecord calls these after writing each field's comma.
 */
#include "export/EdiFields.h"

#include "support/Text.h"

#include <charconv>
#include <iterator>

namespace tallyport {

namespace {

bool isKept(char16_t code, bool alphanumeric) {
    return (code >= u'0' && code <= u'9') || (alphanumeric && code >= u'A' && code <= u'Z');
}

// `value` in `width` digits, zero-padded, ending at `end`.
void writeDigits(char* end, int value, int width) {
    // Fills right to left, lowest digit first. A value with more digits than `width` loses its top
    // digits: 2024 in width 2 gives "24".
    for (int place = 0; place < width; ++place) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

void appendPoleTekst(QByteArray& out, QStringView text, qsizetype maxLength) {
    out += '"';
    // Taken after the opening quote, so the scan below touches only the encoded text and never the
    // field's own quotes.
    const qsizetype start = out.size();
    appendWindows1250(out, text.left(maxLength));
    // Both are ASCII, and no other character encodes to their bytes.
    for (char* c = out.data() + start; c != out.data() + out.size(); ++c) {
        if (*c == ',') {
            *c = ' ';
        } else if (*c == '"') {
            *c = '\'';
        }
    }
    out += '"';
}

void appendPoleData(QByteArray& out, DateTime value) {
    if (value.isZero()) {
        return;
    }
    const std::optional<DateTime::Civil> date = value.civilDate();
    if (!date) {
        // Years QDate prints in its own way, if at all.
        out += value.date().toString(u"yyyyMMdd").toLatin1() + "000000";
        return;
    }
    // Only the eight date digits are overwritten and the six zeros of the time stay. The `- 1`
    // below leaves out the terminating null.
    char field[] = "YYYYMMDD000000";
    writeDigits(field + 4, date->year, 4);
    writeDigits(field + 6, date->month, 2);
    writeDigits(field + 8, date->day, 2);
    out.append(field, sizeof field - 1);
}

void appendPoleKwota(QByteArray& out, Money amount) {
    char digits[Money::kFixed2MaxChars];
    const char* first = amount.writeFixed2(std::end(digits));
    out.append(first, std::end(digits) - first);
}

void appendNumber(QByteArray& out, qint64 value) {
    char digits[24];
    // 24 chars hold any qint64, which needs at most 19 digits and a sign.
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr - digits);
}

void appendTylkoZnaki(QByteArray& out, QStringView text, bool alphanumeric) {
    for (const QChar c : text) {
        if (isKept(c.unicode(), alphanumeric)) {
            // The narrowing loses nothing because only ASCII digits and capitals get here.
            // "ab-12C" gives "12C" when alphanumeric and "12" otherwise.
            out += static_cast<char>(c.unicode());
        }
    }
}

QString TylkoZnaki(QStringView text, bool alphanumeric) {
    QByteArray kept;
    appendTylkoZnaki(kept, text, alphanumeric);
    return QString::fromLatin1(kept);
}

QByteArray namedSectionHead(QByteArrayView name) {
    return "[NAGLOWEK]\r\n\"" + name.toByteArray() + "\"\r\n\r\n[ZAWARTOSC]\r\n";
}

}  // namespace tallyport
