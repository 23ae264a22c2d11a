#include "export/SectionOutput.h"

#include "support/Error.h"
#include "support/Text.h"

#include <QIODevice>

namespace tallyport {

SectionOutput& SectionOutput::operator<<(QStringView text) {
    m_text += text;
    pieceDone();
    return *this;
}

void SectionOutput::flush() {
    if (m_text.isEmpty()) {
        return;
    }
    const QByteArray bytes = toWindows1250(m_text);
    m_text.resize(0);  // keeps the capacity for the next piece
    write(bytes);
}

void SectionOutput::writeEncoded(QByteArrayView bytes) {
    flush();
    write(bytes);
}

void SectionOutput::write(QByteArrayView bytes) {
    if (m_device.write(bytes.data(), bytes.size()) != bytes.size()) {
        throw Error(m_device.errorString());
    }
}

}  // namespace tallyport
