#include "app/FirstRunHint.h"

#include "sql/ConnectionTarget.h"
#include "startup/ProgramFiles.h"
#include "support/Error.h"

#include <QDir>
#include <QFileInfo>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Whether the alias file names any database; the package's file holds commented examples only.
// A file that cannot be read is left to the connection's own message.
bool namesADatabase(const QString& aliasFile) {
    try {
        return !aliasNames(aliasFile).isEmpty();
    } catch (const Error&) {
        return true;
    }
}

}  // namespace

QString firstRunHint(const ProgramFiles& files) {
    const AliasFiles aliases = files.aliasFiles();
    const QString sampleDatabase = QDir(aliases.databaseFolder).filePath(u"xe.db"_s);
    if (namesADatabase(aliases.aliasFile) || QFileInfo::exists(sampleDatabase)) {
        return {};
    }
    const QString missing = QFileInfo::exists(aliases.aliasFile)
                                ? u"Plik aliasów %1 nie podaje jeszcze żadnej bazy"_s
                                : u"Brak pliku aliasów %1"_s;
    return missing.arg(QDir::toNativeSeparators(aliases.aliasFile)) +
           u": program nie wie jeszcze, gdzie jest baza centralna. "
           u"Administrator wpisuje ją tam w sekcji [Aliases], np. "
           u"\"xe=postgresql://SERWER:5432/BAZA\" lub \"xe=odbc:DSN=centrala\". "
           u"Na próbę można utworzyć bazę przykładową poleceniem "
           u"\"tallyport-sample-db sqlite:%1\". "
           u"Połączenie sprawdza polecenie \"tallyport check\"."_s.arg(
               QDir::toNativeSeparators(sampleDatabase));
}

}  // namespace tallyport
