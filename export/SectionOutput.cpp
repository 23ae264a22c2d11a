/*
 * Buffers section bytes and writes them to the device in half-megabyte pieces.
 */
#include "export/SectionOutput.h"

#include "support/Error.h"
#include "support/Text.h"

#include <QIODevice>

namespace tallyport {

SectionOutput& SectionOutput::operator<<(QByteArrayView bytes) {
    m_bytes += bytes;
    pieceDone();
    return *this;
}

SectionOutput& SectionOutput::operator<<(QStringView text) {
    appendWindows1250(m_bytes, text);
    pieceDone();
    return *this;
}

void SectionOutput::flush() {
    if (m_bytes.isEmpty()) {
        return;
    }
    // A short write counts as a failure; when it throws, the bytes stay in the buffer.
    if (m_device.write(m_bytes.constData(), m_bytes.size()) != m_bytes.size()) {
        throw Error(m_device.errorString());
    }
    m_bytes.resize(0);  // keeps the capacity for the next piece
}

}  // namespace tallyport
