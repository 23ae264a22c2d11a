#pragma once

#include <QString>

#include <cstdio>
#include <optional>

namespace tallyport {

// One line read from `in`, its line end dropped; none when `in` ends before giving a character.
// On a terminal `prompt` is written to `err` first and the typed characters are not shown.
std::optional<QString> readSecretLine(std::FILE* in, std::FILE* err, const QString& prompt);

}  // namespace tallyport
