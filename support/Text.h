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
QString fromWindows1250(QByteArrayView bytes);

}  // namespace tallyport
