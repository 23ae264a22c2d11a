#pragma once

#include "verify/Findings.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

class QIODevice;

namespace tallyport {

// Reads a Windows-1250 text file with CR LF line ends one line at a time, reporting what is not
// such text: a line end other than CR LF, no line end at the end, a NUL or other control byte,
// a byte that Windows-1250 leaves unassigned, a line that reads as UTF-8.
class EppLineReader {
public:
    EppLineReader(QIODevice& device, Findings& findings, FindingFile file);

    // The next line, without its end and decoded; nothing after the last line.
    std::optional<QString> next();
    // The number of the line `next` returned last (0 before the first).
    qsizetype lineNumber() const { return m_lineNumber; }

private:
    void checkLineEnd(QByteArray& bytes);
    void checkBytes(QByteArrayView bytes);
    void report(FindingKind kind, const QString& reason);

    QIODevice& m_device;
    Findings& m_findings;
    FindingFile m_file;
    qsizetype m_lineNumber = 0;
};

}  // namespace tallyport
