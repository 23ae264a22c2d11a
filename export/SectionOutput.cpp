#include "export/SectionOutput.h"

#include "support/Error.h"
#include "support/Text.h"

#include <QDir>
#include <QFileDevice>

#include <algorithm>

namespace tallyport {

using namespace Qt::StringLiterals;

// A long text (a whole trailing list) goes on in pieces too, never split inside a character.
SectionOutput& SectionOutput::operator<<(QStringView text) {
    while (!text.isEmpty()) {
        qsizetype length =
            std::min(std::max(kPieceChars - m_text.size(), qsizetype(1)), text.size());
        if (length < text.size() && text[length - 1].isHighSurrogate()) {
            ++length;
        }
        m_text += text.first(length);
        text = text.sliced(length);
        pieceDone();
    }
    return *this;
}

void SectionOutput::flush() {
    if (m_text.isEmpty()) {
        return;
    }
    const QByteArray bytes = toWindows1250(m_text);
    m_text.resize(0);  // keeps the capacity for the next piece
    if (m_device.write(bytes) != bytes.size()) {
        const auto* file = qobject_cast<const QFileDevice*>(&m_device);
        const QString name =
            file != nullptr ? QDir::toNativeSeparators(file->fileName()) : QString();
        throw Error(u"Błąd zapisu pliku \"%1\": %2"_s.arg(name, m_device.errorString()));
    }
}

}  // namespace tallyport
