#include "upgrade/UpgradeFiles.h"

#include "support/Error.h"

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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return;
    }
    const QString entry = QDateTime::currentDateTime().toString(u"yyyy-MM-dd,HH:mm:ss"_s) +
                          u"\r\n"_s + statement + u"\r\n"_s + message + u"\r\n"_s;
    file.write(entry.toUtf8());
}

}  // namespace tallyport
