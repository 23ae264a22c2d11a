/*
 * Reads an INI file into an IniDocument and writes it back, remembering from load to save which
 * encoding the file had.
 */
#include "support/IniTextFile.h"

#include "support/AtomicFile.h"
#include "support/ReadRegularFile.h"
#include "support/Text.h"
#include "support/TextFileDecoding.h"

using namespace Qt::StringLiterals;

namespace tallyport {

IniTextFile::IniTextFile(QString path, IniRules rules, IniCodePage codePage)
    : m_path(std::move(path)), m_rules(rules), m_codePage(codePage) {}

IniDocument IniTextFile::load() {
    // Reset first, so that a missing file, or a file under the fixed Windows-1250 code page, is
    // saved in Windows-1250.
    m_encoding = TextFileEncoding::Windows1250;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, kMaxSize);
    if (!bytes) {
        return IniDocument(m_rules);
    }
    if (m_codePage == IniCodePage::Detect) {
        const DecodedTextFile decoded = decodeTextFile(*bytes);
        m_encoding = decoded.encoding;
        return IniDocument::parse(decoded.text, m_rules);
    }
    return IniDocument::parse(fromWindows1250(*bytes), m_rules);
}

void IniTextFile::save(const IniDocument& document) {
    const QString text = document.toText();
    if (m_encoding == TextFileEncoding::Windows1250) {
        const QByteArray bytes = toWindows1250(text);
        // The text is written in Windows-1250 when the code page is fixed, or when decoding the
        // bytes gives the same text back. Otherwise the object switches to UTF-8 with a byte-order
        // mark, for this save and every later one.
        if (m_codePage == IniCodePage::Windows1250 || fromWindows1250(bytes) == text) {
            AtomicFile::save(m_path, bytes);
            return;
        }
        m_encoding = TextFileEncoding::Utf8WithBom;
    }
    const QByteArrayView bom =
        m_encoding == TextFileEncoding::Utf8WithBom ? kUtf8ByteOrderMark : QByteArrayView();
    AtomicFile::save(m_path, bom.toByteArray() + text.toUtf8());
}

}  // namespace tallyport
