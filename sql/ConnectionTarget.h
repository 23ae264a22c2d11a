#pragma once

#include "sql/EOraError.h"

#include <QString>

namespace tallyport {

// What a session's server text names: an SQLite file or a PostgreSQL database.
struct ConnectionTarget {
    OraEngine engine = OraEngine::Sqlite;
    QString sqliteFile;  // absolute path
    QString host;
    int port = 5432;
    QString databaseName;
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
// An alias not listed there (or no file) names the SQLite file "ALIAS.db" in the database folder.
// Raises EOraError 12154 for a text that names nothing usable, and for an alias file that is
// not a regular file or is too large to be one, naming it.
ConnectionTarget resolveConnectionTarget(const QString& server, bool direct,
                                         const AliasFiles& aliases);

}  // namespace tallyport
