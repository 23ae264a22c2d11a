#pragma once

#include "export/FormatFlags.h"
#include "source/ExportSource.h"
#include "support/Text.h"

#include <QByteArray>

#include <QString>
#include <QStringView>

class QIODevice;

namespace tallyport {

// The entries of one listing section, kept as the section's lines already in the file's code
// page: there is an entry per document, and a period's lists are held until the end of the
// file.
class TrailingList {
public:
    void add(QStringView entry) {
        m_lines += toWindows1250(entry);
        m_lines += "\r\n";
    }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // Every entry, in the order added, followed by CR LF, in Windows-1250.
    const QByteArray& lines() const { return m_lines; }

private:
    QByteArray m_lines;
};

// The entries of the listing sections at the end of the file, one per exported document and
// list, in document order.
struct TrailingLists {
    TrailingList DataZakList;     // completion dates
    TrailingList MPPList;         // split payment
    TrailingList JPKList;         // JPK markers
    TrailingList KsefAllDocList;  // KSeF numbers
};

// The listing sections of the lists that hold entries, in the file's order; the split-payment
// and JPK marker lists only with the JPK revision.
void writeTrailingSections(const TrailingLists& lists, const FormatFlags& flags, QIODevice& out);

// "\"<kind code> <number>\",": the document named by kind code and number as stored.
QString documentReference(int typDok, QStringView nrDok);

QString completionDateEntry(const SalesDocument& document);
QString splitPaymentEntry(const SalesDocument& document);
// Two zeros, the related-party flag, eleven zeros, the thirteen GTU flags, and one more zero
// when `withFpField`.
QString jpkMarkersEntry(const SalesDocument& document, const GtuMarkers& gtu, bool withFpField);

// How a KSeF number was obtained: the status digit and the mode word of the entry.
struct KsefMode {
    int statusDigit;
    QStringView word;
};
KsefMode ksefMode(DateTime assigned, DateTime issued, int ksefStatus);
// Only for a document whose KSEF status is above zero.
QString ksefEntry(const SalesDocument& document);

}  // namespace tallyport
