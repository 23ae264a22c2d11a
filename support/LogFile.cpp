/*
 * Appends text to a log file in Windows-1250 and reports whether every byte was written.
 */
#include "support/LogFile.h"

#include "support/Text.h"

#include <QFile>

namespace tallyport {

bool appendToLogFile(const QString& filePath, QStringView text) {
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray bytes = toWindows1250(text);
    return file.write(bytes) == bytes.size();
}

}  // namespace tallyport
