#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace tallyport {

// The longest scrambled text the family's files hold; a plain value of more than 110 characters
// does not fit and reads back as empty.
inline constexpr qsizetype kScrambledTextLimit = 255;

// Hides a value from a casual reader of a profile file (this is no encryption): trailing blanks
// dropped, a time stamp of `stamp` put in front, every Windows-1250 byte rotated and written in
// hexadecimal, the check sum of that text in front.
QString Szyfr(QStringView plain, const QDateTime& stamp = QDateTime::currentDateTime());

// The plain value, or empty when the check sum does not match or the text is not scrambled.
QString DeSzyfr(QStringView scrambled);

// CRC-16 with the reflected polynomial 0xA001, initial value 0 and no final XOR.
quint16 profileChecksum(QByteArrayView bytes);

}  // namespace tallyport
