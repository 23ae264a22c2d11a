#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tallyport {

// Removes every leading and trailing character whose code is 32 or below.
QString trimmedText(QStringView text);

// The export file's code page. A character that Windows-1250 cannot represent becomes "?"
// (one per character, whatever its UTF-16 length).
QByteArray toWindows1250(QStringView text);
// toWindows1250 appended to `bytes`, for writers that assemble a record without a copy per field.
void appendWindows1250(QByteArray& bytes, QStringView text);
// Each byte becomes its character; the five bytes that Windows-1250 leaves unassigned become the
// control characters of the same codes.
QString fromWindows1250(QByteArrayView bytes);
// True for 0x81, 0x83, 0x88, 0x90 and 0x98, to which Windows-1250 assigns no character.
bool isUnassignedInWindows1250(char byte);

}  // namespace tallyport
