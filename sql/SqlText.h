#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace tallyport::sqltext {

// Statement texts are written with ":Name" parameters and "&Name" macros, as for the Oracle
// access pack. These functions look at the text outside string literals, quoted identifiers,
// comments and dollar-quoted bodies only, so that a colon or ampersand in a literal is kept.

// Replaces every "&Name" by the text the lookup gives (nothing when it gives nothing).
QString expandMacros(QStringView sql,
                     const std::function<std::optional<QString>(QStringView name)>& macroText);

// Names of the "&Name" macros in order of appearance, each once.
QStringList macroNames(QStringView sql);

// Names of the ":Name" parameters in order of appearance, each once (first spelling kept).
QStringList parameterNames(QStringView sql);

struct PositionalStatement {
    QString text;                // each parameter replaced by "?", comments dropped
    QStringList parameterOrder;  // the parameter name behind each "?", repeats included
};
// Prepares a text for the drivers' positional binding. A trailing semicolon is dropped.
PositionalStatement toPositional(QStringView sql);

// The "?" placeholders of a positional text as "$1", "$2", ..., as a PostgreSQL server takes
// them; a question mark in a literal or a comment stays.
QString numberPlaceholders(QStringView positional);

struct ReturningInto {
    QString statement;      // the text up to and including the RETURNING list
    QString withoutClause;  // the text before RETURNING
    QStringList targets;    // the parameters named after INTO, in order
};
// Splits a trailing "RETURNING a, b INTO :a, :b" (Oracle's form) into a statement that both
// engines run as a RETURNING query and the parameters that receive the returned columns.
std::optional<ReturningInto> splitReturningInto(QStringView sql);

// Splits a script into statements at semicolons and at lines holding only "/". A body of a
// SQLite trigger (BEGIN ... END) is kept whole. Empty and comment-only statements are dropped.
QStringList splitScript(QStringView script);

}  // namespace tallyport::sqltext
