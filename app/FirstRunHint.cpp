#include "app/FirstRunHint.h"

#include "startup/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

QString firstRunHint(const ProgramFiles& files) {
    const AliasFiles aliases = files.aliasFiles();
    const QString sampleDatabase = QDir(aliases.databaseFolder).filePath(u"xe.db"_s);
    if (QFileInfo::exists(aliases.aliasFile) || QFileInfo::exists(sampleDatabase)) {
        return {};
    }
    return u"Brak pliku aliasów %1: program nie wie jeszcze, gdzie jest baza centralna. "
           u"Administrator wpisuje ją tam w sekcji [Aliases], np. "
           u"\"xe=postgresql://SERWER:5432/BAZA\" lub \"xe=odbc:DSN=centrala\". "
           u"Na próbę można utworzyć bazę przykładową poleceniem "
           u"\"tallyport-sample-db sqlite:%2\". "
           u"Połączenie sprawdza polecenie \"tallyport check\"."_s.arg(
               QDir::toNativeSeparators(aliases.aliasFile),
               QDir::toNativeSeparators(sampleDatabase));
}

}  // namespace tallyport
