#pragma once

#include <QString>

namespace tallyport::odbc {

// What SQLDriverConnect is given: the alias's connection string ("DSN=...", "Driver={...};...",
// or the bare name of a data source, as aliases have always given it) with the profile's user and
// password added, in braces where a character of theirs could end them.
QString connectionText(const QString& connectionString, const QString& userName,
                       const QString& password);

}  // namespace tallyport::odbc
