/*
 * Turns a session's server text into a ConnectionTarget. In direct mode the text is parsed as
 * host, port and database. Otherwise it is an alias, looked up in the [Aliases] section of an INI
 * file and read as an SQLite path, an ODBC connection string or a postgresql URL. Every refusal
 * goes through unknownService and surfaces as a permanent EOraError with the unknown-service
 * number. The alias file is read anew at each lookup.
 */
#include "sql/ConnectionTarget.h"

#include "support/Error.h"
#include "support/IniTextFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <optional>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// A text that names nothing usable stays so however long the connection loop waits: permanent.
[[noreturn]] void unknownService(const QString& why) {
    // The final true marks the error permanent; the empty argument is the engine code.
    throw EOraError(oraerr::kUnknownService, why, {}, true);
}

// Credentials belong to the connection profile, never to a shared alias file.
[[noreturn]] void credentialsInAlias(const QString& alias) {
    unknownService(u"Alias %1 nie może zawierać użytkownika ani hasła"_s.arg(alias));
}

ConnectionTarget postgresTarget(const QString& host, int port, const QString& databaseName,
                                const QString& shownAs) {
    // A port of 0 here also stands for one that did not parse, so a bad number is refused just
    // like a missing host.
    if (host.isEmpty() || databaseName.isEmpty() || port <= 0) {
        unknownService(u"Niepoprawny adres serwera bazy danych: %1"_s.arg(shownAs));
    }
    ConnectionTarget target;
    target.way = ConnectionWay::PostgresServer;
    target.host = host;
    target.port = port;
    target.databaseName = databaseName;
    return target;
}

ConnectionTarget directTarget(const QString& server) {
    // Without a slash, left(-1) gives the whole text and the database name stays empty, which
    // postgresTarget refuses.
    const qsizetype slash = server.indexOf(u'/');
    const QString hostPort = server.left(slash).trimmed();
    const QString databaseName = slash < 0 ? QString() : server.mid(slash + 1).trimmed();
    // The last colon separates the port: "db:6543/sales" gives host db, port 6543 and database
    // sales. Without a colon the port is 5432.
    const qsizetype colon = hostPort.lastIndexOf(u':');
    bool portOk = true;
    // A port that is not a number makes toInt clear portOk, and the target is refused below.
    const int port = colon < 0 ? 5432 : hostPort.mid(colon + 1).toInt(&portOk);
    return postgresTarget(hostPort.left(colon < 0 ? hostPort.size() : colon), portOk ? port : 0,
                          databaseName, server);
}

// The alias file as written; empty when it is missing.
IniDocument aliasDocument(const QString& aliasFile) {
    try {
        return IniTextFile(aliasFile, IniRules{true, u";#"}, IniCodePage::Detect).load();
    } catch (const Error& error) {
        unknownService(error.message());
    }
}

std::optional<QString> aliasValue(const QString& aliasFile, const QString& alias) {
    return aliasDocument(aliasFile).value(u"Aliases", alias);
}

ConnectionTarget sqliteTarget(const QString& path, const QString& databaseFolder) {
    ConnectionTarget target;
    // Relative paths resolve against the database folder and absolute ones are kept; cleanPath
    // removes "." and ".." parts.
    target.sqliteFile = QDir::cleanPath(QDir(databaseFolder).absoluteFilePath(path));
    return target;
}

// The keys of a connection string that carry credentials, which the profile supplies.
bool namesCredentials(const QString& connectionString) {
    // A credential key counts only at the start of the text or after a semicolon, in any case,
    // with spaces allowed before the "=".
    static const QRegularExpression credentialKey(
        uR"((^|;)\s*(UID|PWD|USER|USERNAME|PASSWORD)\s*=)"_s,
        QRegularExpression::CaseInsensitiveOption);
    return credentialKey.match(connectionString).hasMatch();
}

ConnectionTarget odbcTarget(const QString& connectionString, const QString& alias) {
    if (connectionString.isEmpty()) {
        unknownService(u"Alias %1 nie podaje danych połączenia ODBC"_s.arg(alias));
    }
    // A connection string that names a user or password is refused outright rather than having
    // them removed.
    if (namesCredentials(connectionString)) {
        credentialsInAlias(alias);
    }
    ConnectionTarget target;
    target.way = ConnectionWay::Odbc;
    target.odbcConnectionString = connectionString;
    return target;
}

ConnectionTarget aliasTarget(const QString& alias, const AliasFiles& aliases) {
    const std::optional<QString> value = aliasValue(aliases.aliasFile, alias);
    if (!value) {
        // An unlisted alias falls back to ALIAS.db in the database folder: the alias "sales" names
        // sales.db.
        return sqliteTarget(alias + ".db"_L1, aliases.databaseFolder);
    }
    if (value->startsWith("sqlite:"_L1, Qt::CaseInsensitive)) {
        // Prefixes match in any case; mid(7) and mid(5) drop exactly "sqlite:" and "odbc:".
        return sqliteTarget(value->mid(7).trimmed(), aliases.databaseFolder);
    }
    if (value->startsWith("odbc:"_L1, Qt::CaseInsensitive)) {
        return odbcTarget(value->mid(5).trimmed(), alias);
    }
    // Any other value must parse in strict mode as a URL with the postgresql scheme.
    const QUrl url(*value, QUrl::StrictMode);
    const QString shownAs = u"alias %1"_s.arg(alias);
    if (!url.isValid() || url.scheme().compare("postgresql"_L1, Qt::CaseInsensitive) != 0) {
        unknownService(u"Nieznany rodzaj bazy danych dla aliasu %1"_s.arg(alias));
    }
    // A user name or password in the URL is refused, not ignored.
    if (!url.userInfo().isEmpty()) {
        credentialsInAlias(alias);
    }
    return postgresTarget(url.host(), url.port(5432), url.path().mid(1), shownAs);
}

}  // namespace

// The alias file and the databases it names both sit in the one folder.
AliasFiles AliasFiles::inFolder(const QString& folder) {
    return {QDir(folder).filePath(u"aliases.ini"_s), folder};
}

ConnectionTarget resolveConnectionTarget(const QString& server, bool direct,
                                         const AliasFiles& aliases) {
    // Surrounding spaces are dropped before any parsing, so a text of blanks alone is refused.
    const QString text = server.trimmed();
    if (text.isEmpty()) {
        unknownService(u"Nie podano nazwy bazy danych"_s);
    }
    return direct ? directTarget(text) : aliasTarget(text, aliases);
}

QStringList aliasNames(const QString& aliasFile) {
    QStringList names;
    // Lists the keys of [Aliases] in the order entries returns them. Values are not checked here,
    // so a malformed alias shows up only when it is resolved.
    for (const auto& [name, value] : aliasDocument(aliasFile).entries(u"Aliases")) {
        names.append(name);
    }
    return names;
}

}  // namespace tallyport
