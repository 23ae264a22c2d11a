#pragma once

#include <QString>

#include <cstdio>

namespace tallyport {

// One line of a command's output, flushed at once.
void printLine(std::FILE* stream, const QString& text);

}  // namespace tallyport
