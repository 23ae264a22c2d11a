#include "verify/EppLineReader.h"

#include "support/Text.h"

#include <QIODevice>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The five bytes to which Windows-1250 assigns no character.
bool isUnassigned(unsigned char byte) {
    return byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98;
}

bool isControl(unsigned char byte) {
    return byte < 0x20 && byte != '\t';
}

QString hex(unsigned char byte) {
    return u"0x"_s + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

}  // namespace

EppLineReader::EppLineReader(QIODevice& device, Findings& findings, FindingFile file)
    : m_device(device), m_findings(findings), m_file(file) {}

std::optional<QString> EppLineReader::next() {
    if (m_device.atEnd()) {
        return std::nullopt;
    }
    QByteArray bytes = m_device.readLine();
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    ++m_lineNumber;
    checkLineEnd(bytes);
    if (m_lineNumber == 1 && bytes.startsWith(kUtf8ByteOrderMark)) {
        report(FindingKind::Encoding, u"znacznik UTF-8 (BOM) na początku pliku"_s);
        bytes.remove(0, 3);
    }
    checkBytes(bytes);
    return fromWindows1250(bytes);
}

void EppLineReader::checkLineEnd(QByteArray& bytes) {
    if (!bytes.endsWith('\n')) {
        report(FindingKind::LineEnd, u"brak końca wiersza (CR LF) na końcu pliku"_s);
    } else if (bytes.endsWith("\r\n")) {
        bytes.chop(2);
    } else {
        report(FindingKind::LineEnd, u"wiersz zakończony samym LF zamiast CR LF"_s);
        bytes.chop(1);
    }
    if (const qsizetype cr = bytes.indexOf('\r'); cr >= 0) {
        report(FindingKind::LineEnd,
               u"znak CR bez LF w kolumnie %1: koniec wiersza inny niż CR LF"_s.arg(cr + 1));
    }
}

void EppLineReader::checkBytes(QByteArrayView bytes) {
    bool beyondAscii = false;
    qsizetype nul = -1;
    qsizetype control = -1;
    qsizetype unassigned = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            beyondAscii = true;
            if (unassigned < 0 && isUnassigned(byte)) {
                unassigned = i;
            }
        } else if (byte == 0 && nul < 0) {
            nul = i;
        } else if (byte != 0 && byte != '\r' && control < 0 && isControl(byte)) {
            control = i;
        }
    }
    if (nul >= 0) {
        report(FindingKind::Encoding, u"bajt NUL w kolumnie %1"_s.arg(nul + 1));
    }
    if (control >= 0) {
        report(FindingKind::Encoding, u"znak sterujący %1 w kolumnie %2"_s
                                          .arg(hex(static_cast<unsigned char>(bytes[control])))
                                          .arg(control + 1));
    }
    // Polish letters in UTF-8 are pairs of bytes that Windows-1250 also reads as letters; a line
    // whose bytes beyond ASCII form valid UTF-8 has been re-encoded.
    if (beyondAscii && bytes.isValidUtf8()) {
        report(FindingKind::Encoding, u"tekst w UTF-8 zamiast Windows-1250"_s);
    } else if (unassigned >= 0) {
        report(FindingKind::Encoding, u"bajt %1 w kolumnie %2 nie jest znakiem Windows-1250"_s
                                          .arg(hex(static_cast<unsigned char>(bytes[unassigned])))
                                          .arg(unassigned + 1));
    }
}

void EppLineReader::report(FindingKind kind, const QString& reason) {
    m_findings.add(m_file, m_lineNumber, kind, reason);
}

}  // namespace tallyport
