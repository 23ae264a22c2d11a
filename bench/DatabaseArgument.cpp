#include "bench/DatabaseArgument.h"

#include "sql/access/TOraSession.h"
#include "support/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace tallyport {

using namespace Qt::StringLiterals;

void setSessionTargetFromArgument(TOraSession& session, const QString& argument, bool createFile) {
    if (argument.startsWith(u"sqlite:"_s)) {
        const QFileInfo file(argument.mid(7));
        if (file.fileName().isEmpty() || file.suffix() != u"db") {
            throw Error(u"Nazwa pliku bazy SQLite musi kończyć się na .db: %1"_s.arg(argument));
        }
        if (createFile && !file.exists()) {
            QDir().mkpath(file.absolutePath());
            QFile empty(file.absoluteFilePath());
            if (!empty.open(QIODevice::WriteOnly)) {
                throw Error(u"Nie można utworzyć pliku %1: %2"_s.arg(file.absoluteFilePath(),
                                                                     empty.errorString()));
            }
        }
        // A bare alias names ALIAS.db in the alias folder.
        session.SetAliasFolder(file.absolutePath());
        session.SetServer(file.completeBaseName());
        session.SetDirect(false);
        return;
    }
    const QUrl url(argument, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"postgresql" || url.host().isEmpty() ||
        url.path().size() < 2) {
        throw Error(
            u"To nie jest baza danych: %1 (oczekiwano sqlite:PLIK.db albo "
            u"postgresql://UŻYTKOWNIK:HASŁO@HOST:PORT/BAZA)"_s.arg(
                url.toDisplayString(QUrl::RemovePassword)));
    }
    session.SetServer(u"%1:%2/%3"_s.arg(url.host()).arg(url.port(5432)).arg(url.path().mid(1)));
    session.SetUsername(url.userName());
    session.SetPassword(url.password());
    session.SetDirect(true);
}

QString describeDatabaseArgument(const QString& argument) {
    if (argument.startsWith(u"sqlite:"_s)) {
        return u"sqlite:"_s +
               QDir::toNativeSeparators(QFileInfo(argument.mid(7)).absoluteFilePath());
    }
    return QUrl(argument, QUrl::StrictMode).toDisplayString(QUrl::RemovePassword);
}

void reachThroughOdbc(TOraSession& session, const QString& folder) {
    const QString server = session.Server();  // HOST:PORT/DBNAME
    const qsizetype colon = server.indexOf(u':');
    const qsizetype slash = server.indexOf(u'/');
    QFile aliases(folder + u"/aliases.ini"_s);
    const QString text =
        u"[Aliases]\nbench=odbc:Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;"
        "UseDeclareFetch=1;Fetch=5000\n"_s.arg(
            server.left(colon), server.mid(colon + 1, slash - colon - 1), server.mid(slash + 1));
    if (!aliases.open(QIODevice::WriteOnly) || aliases.write(text.toUtf8()) < 0) {
        throw Error(u"Cannot write %1: %2"_s.arg(aliases.fileName(), aliases.errorString()));
    }
    session.SetDirect(false);
    session.SetServer(u"bench"_s);
    session.SetAliasFolder(folder);
}

}  // namespace tallyport
