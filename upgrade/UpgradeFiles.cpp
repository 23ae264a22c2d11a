#include "upgrade/UpgradeFiles.h"

#include "support/Error.h"
#include "support/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace tallyport {

using namespace Qt::StringLiterals;

QString readUpgradeScript(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(u"Nie można odczytać skryptu aktualizacji %1: %2"_s.arg(
            QDir::toNativeSeparators(path), file.errorString()));
    }
    return QString::fromUtf8(file.readAll());
}

void appendUpgradeLog(const QString& path, const QString& statement, const QString& message) {
    appendToLogFile(path, QDateTime::currentDateTime().toString(u"yyyy-MM-dd,HH:mm:ss"_s) +
                              kLogLineEnd + statement + kLogLineEnd + message + kLogLineEnd);
}

}  // namespace tallyport
