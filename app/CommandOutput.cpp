/*
 * Writes one line in the local 8-bit encoding, then flushes it.
 */
#include "app/CommandOutput.h"

namespace tallyport {

void printLine(std::FILE* stream, const QString& text) {
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

}  // namespace tallyport
