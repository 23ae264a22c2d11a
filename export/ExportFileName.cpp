/*
 * Builds the export path from the folder, the prefix, the optional period stamps and the issue
 * number, checking only the folder and the prefix.
 */
#include "export/ExportFileName.h"

#include "support/Error.h"
#include "support/Text.h"

#include <QDir>

#include <algorithm>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QString stamp(DateTime value) {
    return value.toQDateTime().toString(u"yyMMdd-HHmm");
}

bool endsWithDelimiter(const QString& path) {
    return path.endsWith(u'/') || path.endsWith(QDir::separator());
}

// The file goes to Windows machines: what Windows refuses in a name is refused everywhere.
bool isForbiddenInFileName(QChar c) {
    return c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c);
}

}  // namespace

QString exportFileName(const QString& directory, const QString& prefix, bool withPeriodStamps,
                       DateTime dataOd, DateTime dataDo, const QString& nrEmisji) {
    if (directory.isEmpty()) {
        throw Error(u"Nie wybrano folderu eksportu"_s);
    }
    const QString trimmedPrefix = trimmedText(prefix);
    // The check runs on the trimmed prefix, the part that goes into the name, so spaces around it
    // are allowed.
    if (std::any_of(trimmedPrefix.begin(), trimmedPrefix.end(), isForbiddenInFileName)) {
        throw Error(
            u"Przedrostek nazwy pliku (PrefixFileName) zawiera znak niedozwolony w nazwie "
            u"pliku: \"%1\""_s.arg(trimmedPrefix));
    }
    QString name = directory;
    // A folder already ending in "/" or the native separator gets none added, so no delimiter is
    // doubled. Folder "out", prefix " FV ", no stamps and issue "7" give "out", the separator,
    // then "FV7.epp".
    if (!endsWithDelimiter(name)) {
        name += QDir::separator();
    }
    name += trimmedPrefix;
    if (withPeriodStamps) {
        name += stamp(dataOd) + u'_' + stamp(dataDo) + u'_';
    }
    return name + nrEmisji + u".epp"_s;
}

}  // namespace tallyport
