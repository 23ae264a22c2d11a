#include "app/ExportSettings.h"

#include "registry/TRegAccess.h"

namespace tallyport::rewizor {

using namespace Qt::StringLiterals;

namespace {

const QString kKey = u"Rewizor"_s;
const QString kOutputDir = u"OutputDir"_s;
const QString kDataExportu = u"DataExportu"_s;

}  // namespace

void ensureLastExportDate(TRegAccess& globalRegistry) {
    if (!globalRegistry.ValueExists(kKey, kDataExportu)) {
        globalRegistry.WriteDateTime(kKey, kDataExportu, DateTime::fromDate(QDate(1980, 1, 1)));
    }
}

QString outputDir(TRegAccess& globalRegistry) {
    // Upper-cased as Windows programs of the family show it; where file names are
    // case-sensitive that would name another folder, so the text is kept as stored.
#ifdef Q_OS_WIN
    constexpr bool upperCase = true;
#else
    constexpr bool upperCase = false;
#endif
    return globalRegistry.ReadString(kKey, kOutputDir, u"."_s, upperCase);
}

bool storeExport(TRegAccess& globalRegistry, const QString& directory, DateTime dataDo,
                 bool succeeded) {
    const bool folderStored = globalRegistry.WriteString(kKey, kOutputDir, directory);
    return (!succeeded || globalRegistry.WriteDateTime(kKey, kDataExportu, dataDo)) && folderStored;
}

}  // namespace tallyport::rewizor
