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
QString fromWindows1250(QByteArrayView bytes);

}  // namespace tallyport
