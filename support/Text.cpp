#include "Text.h"

#include <QStringDecoder>

#include <array>

namespace tallyport {

namespace {

constexpr const char* kCodePage = "windows-1250";

// The code page as two tables, built once for the process from the system's converter: a
// converter opened per call cost more than the conversion itself.
class Windows1250 {
public:
    static const Windows1250& instance() {
        static const Windows1250 codePage;
        return codePage;
    }

    // "?" for a character the code page cannot hold.
    char encode(QChar c) const { return m_bytes[c.unicode()]; }
    QChar decode(char byte) const { return m_chars[static_cast<unsigned char>(byte)]; }

private:
    Windows1250() {
        m_bytes.fill('?');
        QStringDecoder decoder(kCodePage);
        for (int byte = 0; byte < 256; ++byte) {
            const char value = static_cast<char>(byte);
            const QString decoded = decoder.decode(QByteArrayView(&value, 1));
            m_chars[byte] = decoded.size() == 1 ? decoded[0] : QChar::ReplacementCharacter;
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter) {
                m_bytes[decoded[0].unicode()] = value;
            }
        }
    }

    std::array<QChar, 256> m_chars{};
    std::array<char, 0x10000> m_bytes{};  // by UTF-16 code unit
};

bool isTrimmed(QChar c) {
    return c.unicode() <= 32;
}

}  // namespace

QString trimmedText(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin).toString();
}

QByteArray toWindows1250(QStringView text) {
    QByteArray bytes;
    appendWindows1250(bytes, text);
    return bytes;
}

void appendWindows1250(QByteArray& bytes, QStringView text) {
    const Windows1250& codePage = Windows1250::instance();
    qsizetype length = bytes.size();
    bytes.resize(length + text.size());
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character: one substitute for both halves.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        }
        out[length++] = codePage.encode(text[i]);
    }
    bytes.truncate(length);
}

QString fromWindows1250(QByteArrayView bytes) {
    const Windows1250& codePage = Windows1250::instance();
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = codePage.decode(byte);
    }
    return text;
}

bool isUnassignedInWindows1250(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code == 0x81 || code == 0x83 || code == 0x88 || code == 0x90 || code == 0x98;
}

}  // namespace tallyport
