#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QIODevice;

namespace tallyport {

// Text of a section on its way to a device in Windows-1250: gathered into pieces of about a
// megabyte, large enough that writing costs nothing per record and small enough that a section
// never sits whole in memory. A failed write throws Error with the device's error string.
class SectionOutput {
public:
    explicit SectionOutput(QIODevice& device) : m_device(device) {}
    SectionOutput(const SectionOutput&) = delete;
    SectionOutput& operator=(const SectionOutput&) = delete;

    // The text being gathered, to append to; `pieceDone` hands it on once it is large.
    QString& text() { return m_text; }
    void pieceDone() {
        if (m_text.size() >= kPieceChars) {
            flush();
        }
    }
    SectionOutput& operator<<(QStringView text);
    // Text already in Windows-1250, written after what is gathered.
    void writeEncoded(QByteArrayView bytes);
    // Writes what is gathered; call it at the end of the section.
    void flush();

private:
    void write(QByteArrayView bytes);

    static constexpr qsizetype kPieceChars = 512 * 1024;

    QIODevice& m_device;
    QString m_text;
};

}  // namespace tallyport
