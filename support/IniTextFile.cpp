#include "support/IniTextFile.h"

#include "support/AtomicFile.h"
#include "support/ReadRegularFile.h"
#include "support/Text.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tallyport {

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool hasNonAscii(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; });
}

}  // namespace

IniTextFile::IniTextFile(QString path, IniRules rules, IniCodePage codePage)
    : m_path(std::move(path)), m_rules(rules), m_codePage(codePage) {}

IniDocument IniTextFile::load() {
    m_encoding = Encoding::Windows1250;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, kMaxSize);
    if (!bytes) {
        return IniDocument(m_rules);
    }
    if (m_codePage == IniCodePage::Detect) {
        if (bytes->startsWith(kUtf8Bom)) {
            m_encoding = Encoding::Utf8WithBom;
            return IniDocument::parse(QString::fromUtf8(QByteArrayView(*bytes).sliced(3)), m_rules);
        }
        if (hasNonAscii(*bytes)) {
            QStringDecoder utf8(QStringDecoder::Utf8);
            const QString text = utf8(*bytes);
            if (!utf8.hasError()) {
                m_encoding = Encoding::Utf8;
                return IniDocument::parse(text, m_rules);
            }
        }
    }
    return IniDocument::parse(fromWindows1250(*bytes), m_rules);
}

void IniTextFile::save(const IniDocument& document) {
    const QString text = document.toText();
    if (m_encoding == Encoding::Windows1250) {
        const QByteArray bytes = toWindows1250(text);
        if (m_codePage == IniCodePage::Windows1250 || fromWindows1250(bytes) == text) {
            AtomicFile::save(m_path, bytes);
            return;
        }
        m_encoding = Encoding::Utf8WithBom;
    }
    const QByteArray bom = m_encoding == Encoding::Utf8WithBom ? kUtf8Bom : "";
    AtomicFile::save(m_path, bom + text.toUtf8());
}

}  // namespace tallyport
