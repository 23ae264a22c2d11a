#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tallyport {

// Registry paths are names joined by backslashes or slashes, mixed freely, with or without a
// leading separator: "GLOBAL/Rewizor", "\GLOBAL\Rewizor\" and "/GLOBAL/Rewizor" are one path.

// The names of a path, trimmed and upper-cased when asked. The text passes through the ANSI code
// page first, so characters outside it do not survive. A text of at most one character gives no
// names; a doubled separator ends the path there (later names are dropped).
QStringList DecodePath(QStringView path, bool upperText);

// A backslash before every name: {"GLOBAL", "Rewizor"} gives "\GLOBAL\Rewizor".
QString CodePath(const QStringList& names);

// The form a path is looked up in: slashes, one leading slash, no trailing one, and the trimmed
// value name appended when one is given.
QString NormalizePath(QStringView path, QStringView valueName = {});

// Splits at the last separator; true when both the key path and the value name are non-empty.
bool SeparatePathIdent(QStringView pathIdent, QString& path, QString& ident);

// A key or value name as it is stored: apostrophes, slashes and backslashes become "x", because
// they would otherwise split the name or break older statements that quote it; then trimmed.
QString CheckCorrectChars(QStringView name);

}  // namespace tallyport
