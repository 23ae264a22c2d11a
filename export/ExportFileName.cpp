#include "export/ExportFileName.h"

#include "support/Text.h"

#include <QDir>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QString stamp(DateTime value) {
    return value.toQDateTime().toString(u"yyMMdd-HHmm");
}

bool endsWithDelimiter(const QString& path) {
    return path.endsWith(u'/') || path.endsWith(QDir::separator());
}

}  // namespace

QString exportFileName(const QString& directory, const QString& prefix, bool withPeriodStamps,
                       DateTime dataOd, DateTime dataDo, const QString& nrEmisji) {
    QString name = directory;
    if (!endsWithDelimiter(name)) {
        name += QDir::separator();
    }
    name += trimmedText(prefix);
    if (withPeriodStamps) {
        name += stamp(dataOd) + u'_' + stamp(dataDo) + u'_';
    }
    return name + nrEmisji + u".epp"_s;
}

}  // namespace tallyport
