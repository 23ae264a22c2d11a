#pragma once

#include "verify/Findings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

class QIODevice;

namespace tallyport {

// Reads a Windows-1250 text file with CR LF line ends one line at a time, reporting what is not
// such text: a line end other than CR LF, no line end at the end, a NUL or other control byte,
// a byte that Windows-1250 leaves unassigned, a line that reads as UTF-8, a line longer than any
// record. It asks the device for a piece at a time and keeps at most kMaxLineLength bytes of a
// line, so that its memory stays fixed whatever the file holds.
class EppLineReader {
public:
    // Far longer than any record the export writes: the longest, the [INFO] record, holds two
    // settings texts of at most 2,047 characters each.
    static constexpr qsizetype kMaxLineLength = 64 * 1024;
    // The most bytes asked of the device at once.
    static constexpr qsizetype kPieceSize = 64 * 1024;

    EppLineReader(QIODevice& device, Findings& findings, FindingFile file);

    // The next line, without its end and decoded; nothing after the last line. A longer line
    // than kMaxLineLength is reported and handed on cut to that length; the rest of it is read
    // and dropped.
    std::optional<QString> next();
    // The number of the line `next` returned last (0 before the first).
    qsizetype lineNumber() const { return m_lineNumber; }

private:
    bool readPiece();
    void checkBytes(QByteArrayView bytes);
    void report(FindingKind kind, const QString& reason);

    QIODevice& m_device;
    Findings& m_findings;
    FindingFile m_file;
    qsizetype m_lineNumber = 0;
    QByteArray m_piece;     // the last piece read from the device
    qsizetype m_taken = 0;  // how much of it the lines have taken
    QByteArray m_line;      // the kept bytes of the line being read
};

}  // namespace tallyport
