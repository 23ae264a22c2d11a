#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

class QIODevice;

namespace tallyport {

// Bytes of a section on their way to a device, in Windows-1250: gathered into pieces of about
// half a megabyte, large enough that writing costs nothing per record and small enough that a
// section never sits whole in memory. A failed write throws Error with the device's error string.
class SectionOutput {
public:
    explicit SectionOutput(QIODevice& device) : m_device(device) {}
    SectionOutput(const SectionOutput&) = delete;
    SectionOutput& operator=(const SectionOutput&) = delete;

    // The bytes being gathered, to append to; `pieceDone` hands them on once they are many.
    QByteArray& bytes() { return m_bytes; }
    void pieceDone() {
        if (m_bytes.size() >= kPieceBytes) {
            flush();
        }
    }
    SectionOutput& operator<<(QByteArrayView bytes);
    // Text converted to Windows-1250.
    SectionOutput& operator<<(QStringView text);
    // Writes what is gathered; call it at the end of the section.
    void flush();

private:
    static constexpr qsizetype kPieceBytes = 512 * 1024;

    QIODevice& m_device;
    QByteArray m_bytes;
};

}  // namespace tallyport
