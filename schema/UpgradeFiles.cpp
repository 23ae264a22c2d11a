#include "schema/UpgradeFiles.h"

#include "support/ReadRegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace tallyport {

using namespace Qt::StringLiterals;

QString readUpgradeScript(const QString& path) {
    // Far beyond any step's script; a larger file is not one.
    constexpr qint64 kMaxScriptSize = 64 * 1024 * 1024;
    return QString::fromUtf8(readRegularFile(path, kMaxScriptSize).value_or(QByteArray()));
}

void appendUpgradeLog(const QString& path, const QString& statement, const QString& message) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return;
    }
    const QString entry = QDateTime::currentDateTime().toString(u"yyyy-MM-dd,HH:mm:ss"_s) +
                          u"\r\n"_s + statement + u"\r\n"_s + message + u"\r\n"_s;
    file.write(entry.toUtf8());
}

}  // namespace tallyport
