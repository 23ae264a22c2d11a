/*
 * Buffers a line's text until endLine prints it with a newline and flushes, unless hidden; the
 * buffer is cleared either way.
 */
#include "startup/ConsoleStartLog.h"

namespace tallyport {

void ConsoleStartLog::Close() {
    if (!m_line.isEmpty()) {
        endLine();
    }
}

void ConsoleStartLog::endLine() {
    if (!m_hidden) {
        std::fputs(m_line.toUtf8().append('\n').constData(), m_stream);
        std::fflush(m_stream);
    }
    m_line.clear();
}

}  // namespace tallyport
