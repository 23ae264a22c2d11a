/*
 * Decides whether a connection target's server is local by pulling a host out of the target and
 * comparing it with loopback forms and this machine's name.
 */
#include "startup/ServerLocation.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

bool isThisMachine(QString host) {
    host = host.trimmed();
    if (host.startsWith(u'/')) {
        return true;  // a PostgreSQL socket folder
    }
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        // A bracketed IPv6 address such as "[::1]" is compared without its brackets.
        host = host.mid(1, host.size() - 2);
    }
    static const QRegularExpression loopbackV4(u"^127(\\.\\d{1,3}){3}$"_s);
    const QString ownName = QSysInfo::machineHostName();
    // Both the full host name and its first label match, so with the name "pc1.lan" the host "PC1"
    // counts as this machine; an empty own name matches nothing.
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || host == u"::1"_s ||
           loopbackV4.match(host).hasMatch() ||
           (!ownName.isEmpty() &&
            (host.compare(ownName, Qt::CaseInsensitive) == 0 ||
             host.compare(ownName.section(u'.', 0, 0), Qt::CaseInsensitive) == 0));
}

// The server an ODBC connection string names; empty when it names none itself.
QString odbcServer(const QString& connectionString) {
    // Only the first Server, Servername or Dbq key found at the start or after a semicolon is
    // taken, and a braced value loses its braces.
    static const QRegularExpression key(
        uR"((?:^|;)\s*(Server|Servername|Dbq)\s*=\s*(\{[^}]*\}|[^;]*))"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = key.match(connectionString);
    if (!match.hasMatch()) {
        return {};
    }
    QString value = match.captured(2).trimmed();
    if (value.startsWith(u'{')) {
        value = value.mid(1, value.size() - 2);
    }
    if (match.captured(1).compare(u"Dbq"_s, Qt::CaseInsensitive) != 0) {
        return value;
    }
    // Oracle's "host:port/service" (also "//host..."); a bare name is a network alias.
    if (value.startsWith(u"//"_s)) {
        value = value.mid(2);
    }
    const qsizetype end = value.indexOf(QRegularExpression(u"[:/]"_s));
    // For example, "//db1:1521/orcl" gives "db1", while a bare alias "orcl" has no separator and
    // gives empty.
    return end < 0 ? QString() : value.left(end);
}

}  // namespace

bool serverOnThisMachine(const ConnectionTarget& target) {
    switch (target.way) {
        case ConnectionWay::SqliteFile:
            return false;
        case ConnectionWay::PostgresServer:
            return isThisMachine(target.host);
        case ConnectionWay::Odbc: {
            const QString server = odbcServer(target.odbcConnectionString);
            return !server.isEmpty() && isThisMachine(server);
        }
    }
    return false;
}

}  // namespace tallyport
