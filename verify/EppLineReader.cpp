/*
 * Turns the device's bytes into decoded lines for the block grammar, checking each line's end and
 * bytes along the way and adding a finding for each fault under the number of the line it is in.
 * next pulls pieces through readPiece and collects one line's bytes up to its LF. It works out the
 * line's end from the byte before that LF and notes the line's full length. It then hands the kept
 * bytes to checkBytes and decodes them from Windows-1250. Every report carries m_lineNumber, which
 * next raises before it reports anything.
 */
#include "verify/EppLineReader.h"

#include "support/Text.h"
#include "support/TextFileDecoding.h"

#include <QIODevice>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Tab is the one byte below 0x20 let through; CR is also below it, so checkBytes skips CR itself.
bool isControl(unsigned char byte) {
    return byte < 0x20 && byte != '\t';
}

// Two upper-case hex digits, e.g. byte 7 gives "0x07".
QString hex(unsigned char byte) {
    return u"0x"_s + QString::number(byte, 16).toUpper().rightJustified(2, u'0');
}

}  // namespace

EppLineReader::EppLineReader(QIODevice& device, Findings& findings, FindingFile file)
    : m_device(device), m_findings(findings), m_file(file) {}

std::optional<QString> EppLineReader::next() {
    m_line.clear();
    qint64 length = 0;  // of the whole line before its LF
    char last = 0;      // the last of those bytes
    bool ended = false;
    // Loops until an LF is found or the device gives nothing more, so one line may span several
    // pieces.
    while (!ended && (m_taken < m_piece.size() || readPiece())) {
        const QByteArrayView rest = QByteArrayView(m_piece).sliced(m_taken);
        const qsizetype lf = rest.indexOf('\n');
        ended = lf >= 0;
        const QByteArrayView part = ended ? rest.first(lf) : rest;
        m_taken += ended ? lf + 1 : rest.size();
        if (!part.isEmpty()) {
            length += part.size();
            last = part.back();
            // One byte beyond the limit: the CR of a CR LF after a line of just that length.
            m_line.append(part.first(qMin(part.size(), kMaxLineLength + 1 - m_line.size())));
        }
    }
    // Only when no bytes at all came since the last LF: a file ending in LF yields no empty last
    // line, while an empty line in the middle still counts as a line.
    if (!ended && length == 0) {
        return std::nullopt;
    }
    ++m_lineNumber;

    const bool crLf = ended && last == '\r';
    if (!ended) {
        report(FindingKind::LineEnd, u"brak końca wiersza (CR LF) na końcu pliku"_s);
    } else if (!crLf) {
        report(FindingKind::LineEnd, u"wiersz zakończony samym LF zamiast CR LF"_s);
    }
    // The CR is chopped only when every byte was kept. For a longer line it was never kept: e.g.
    // 70,000 text bytes plus CR keep 65,537 bytes with length 70,001, and the truncation below
    // cuts them to 65,536.
    if (crLf && m_line.size() == length) {
        m_line.chop(1);
    }
    if (const qint64 textLength = crLf ? length - 1 : length; textLength > kMaxLineLength) {
        report(
            FindingKind::LineEnd,
            u"wiersz ma %1 bajtów, więcej niż %2: sprawdzono tylko jego początek"_s.arg(textLength)
                .arg(kMaxLineLength));
        m_line.truncate(kMaxLineLength);
    }
    // A CR left at this point is not part of the line's end, e.g. a lone CR mid-line, or the last
    // byte of a file that ends without LF.
    if (const qsizetype cr = m_line.indexOf('\r'); cr >= 0) {
        report(FindingKind::LineEnd,
               u"znak CR bez LF w kolumnie %1: koniec wiersza inny niż CR LF"_s.arg(cr + 1));
    }
    QByteArrayView bytes = m_line;
    // The byte order mark is looked for only on the first line, and it is left out of both the
    // byte checks and the decoding.
    if (m_lineNumber == 1 && bytes.startsWith(kUtf8ByteOrderMark)) {
        report(FindingKind::Encoding, u"znacznik UTF-8 (BOM) na początku pliku"_s);
        bytes = bytes.sliced(kUtf8ByteOrderMark.size());
    }
    checkBytes(bytes);
    return fromWindows1250(bytes);
}

bool EppLineReader::readPiece() {
    m_piece.resize(kPieceSize);
    // A failed read returns -1, which becomes an empty piece and so the end of the lines; run
    // checks the file's error after its loop.
    const qint64 read = m_device.read(m_piece.data(), kPieceSize);
    m_piece.resize(qMax<qint64>(read, 0));
    m_taken = 0;
    return !m_piece.isEmpty();
}

// Reports at most one finding of each kind per line, at the first column where that kind occurs,
// with columns counted from 1.
void EppLineReader::checkBytes(QByteArrayView bytes) {
    bool beyondAscii = false;
    qsizetype nul = -1;
    qsizetype control = -1;
    qsizetype unassigned = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80) {
            beyondAscii = true;
            if (unassigned < 0 && isUnassignedInWindows1250(bytes[i])) {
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
