#include "upgrade/UpgradeFiles.h"

#include "support/LogFile.h"
#include "support/ReadRegularFile.h"

#include <QDateTime>

namespace tallyport {

using namespace Qt::StringLiterals;

QString readUpgradeScript(const QString& path) {
    // Far beyond any step's script; a larger file is not one.
    constexpr qint64 kMaxScriptSize = 64 * 1024 * 1024;
    return QString::fromUtf8(readRegularFile(path, kMaxScriptSize).value_or(QByteArray()));
}

void appendUpgradeLog(const QString& path, const QString& statement, const QString& message) {
    appendToLogFile(path, QDateTime::currentDateTime().toString(u"yyyy-MM-dd,HH:mm:ss"_s) +
                              kLogLineEnd + statement + kLogLineEnd + message + kLogLineEnd);
}

}  // namespace tallyport
