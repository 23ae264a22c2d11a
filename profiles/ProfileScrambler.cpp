/*
 * Scrambles profile values in a reversible way. Szyfr prefixes a 15-character time stamp, rotates
 * every Windows-1250 byte left by three bits and writes each byte as two uppercase hex digits. It
 * then puts the four-digit check sum of that hex text in front. DeSzyfr checks the length and the
 * check sum, decodes the hex, rotates each byte back and drops the stamp.
 */
#include "profiles/ProfileScrambler.h"

#include "support/Text.h"

#include <QByteArray>

#include <optional>

namespace tallyport {

namespace {

constexpr qsizetype kStampLength = 15;
constexpr qsizetype kChecksumDigits = 4;
constexpr int kRotation = 3;

QStringView withoutTrailingBlanks(QStringView text) {
    while (!text.isEmpty() && text.back().unicode() <= 32) {
        text.chop(1);
    }
    return text;
}

// 0x41 (01000001) rotated left by three bits is 0x0A; rotateRight(0x0A) gives 0x41 back.
quint8 rotateLeft(quint8 byte) {
    return quint8((byte << kRotation) | (byte >> (8 - kRotation)));
}

quint8 rotateRight(quint8 byte) {
    return quint8((byte >> kRotation) | (byte << (8 - kRotation)));
}

// A check sum of 0x1F becomes "001F".
QString checksumDigits(QByteArrayView hexText) {
    return QString::number(profileChecksum(hexText), 16)
        .toUpper()
        .rightJustified(kChecksumDigits, u'0');
}

std::optional<int> hexDigit(QChar digit) {
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    return std::nullopt;
}

}  // namespace

quint16 profileChecksum(QByteArrayView bytes) {
    quint16 crc = 0;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        }
    }
    return crc;
}

QString Szyfr(QStringView plain, const QDateTime& stamp) {
    // The stamp makes two writings of one value differ.
    const QString stamped =
        stamp.toString(u"yyMMddHHmmsszzz") + withoutTrailingBlanks(plain).toString();
    QByteArray hexText;
    for (const char byte : toWindows1250(stamped)) {
        hexText +=
            QByteArray::number(rotateLeft(quint8(byte)), 16).toUpper().rightJustified(2, '0');
    }
    const QString scrambled = checksumDigits(hexText) + QString::fromLatin1(hexText);
    // A text that is cut here keeps 251 hex digits, an odd count, so DeSzyfr rejects it at the
    // length check.
    return scrambled.left(kScrambledTextLimit);
}

QString DeSzyfr(QStringView scrambled) {
    if (scrambled.size() < kChecksumDigits || (scrambled.size() - kChecksumDigits) % 2 != 0) {
        return {};
    }
    const QStringView hexText = scrambled.sliced(kChecksumDigits);
    if (scrambled.first(kChecksumDigits)
            .compare(checksumDigits(hexText.toLatin1()), Qt::CaseInsensitive) != 0) {
        return {};
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < hexText.size(); i += 2) {
        const auto high = hexDigit(hexText[i]);
        const auto low = hexDigit(hexText[i + 1]);
        if (!high || !low) {
            return {};
        }
        bytes += char(rotateRight(quint8(*high * 16 + *low)));
    }
    // Each Windows-1250 byte is one character, so dropping 15 characters drops exactly the stamp.
    return fromWindows1250(bytes).mid(kStampLength);
}

}  // namespace tallyport
