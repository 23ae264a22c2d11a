#pragma once

#include "sql/EOraError.h"

#include <QString>
#include <QStringList>

namespace tallyport {

// The three ways to a database: an SQLite file, a PostgreSQL server through libpq,
// and any database (the head office's Oracle) through an ODBC driver.
enum class ConnectionWay { SqliteFile, PostgresServer, Odbc };

// What a session's server text names.
struct ConnectionTarget {
    ConnectionWay way = ConnectionWay::SqliteFile;
    QString sqliteFile;  // absolute path
    QString host;
    int port = 5432;
    QString databaseName;
    QString odbcConnectionString;  // "DSN=..." or "Driver={...};...", without user and password
};

// Where an alias is looked up, and the folder holding the SQLite files that aliases name.
struct AliasFiles {
    QString aliasFile;
    QString databaseFolder;

    // "aliases.ini" and the databases in one folder, as beside the program.
    static AliasFiles inFolder(const QString& folder);
};

// Direct mode: "HOST:PORT/DBNAME" (port optional) on PostgreSQL.
// Otherwise an alias looked up in the alias file, section [Aliases]:
//   xe=sqlite:central.db                 (path absolute or relative to the database folder)
//   xe=postgresql://HOST:PORT/DBNAME
//   xe=odbc:CONNECTION-STRING            (DSN=... or Driver={...};...)
// An alias not listed there (or no file) names the SQLite file "ALIAS.db" in the database folder.
// Raises a permanent EOraError 12154 for a text that names nothing usable, for an alias that
// carries a user or password (they belong to the connection profile), and for an alias file that is
// not a regular file or is too large to be one, naming it.
ConnectionTarget resolveConnectionTarget(const QString& server, bool direct,
                                         const AliasFiles& aliases);

// The aliases an alias file names, in its order; none when the file is missing. Raises as
// resolveConnectionTarget does for a file that cannot be an alias file.
QStringList aliasNames(const QString& aliasFile);

}  // namespace tallyport
