#pragma once

#include "export/FormatFlags.h"
#include "source/ExportSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <memory>

class QIODevice;
class QTemporaryFile;

namespace tallyport {

class SectionOutput;

// The entries of one listing section, in the file's code page, kept in a temporary file:
// there is an entry per document and a period's lists wait for the end of the export file, so
// held in memory they would grow with the period. Failures to keep them throw Error.
class TrailingList {
public:
    TrailingList();
    ~TrailingList();
    TrailingList(TrailingList&&) noexcept;
    TrailingList& operator=(TrailingList&&) noexcept;

    // One entry in Windows-1250, without the line end.
    void add(QByteArrayView entry);
    bool isEmpty() const { return m_file == nullptr; }
    // Every entry, in the order added, followed by CR LF.
    void copyTo(SectionOutput& out) const;

private:
    std::unique_ptr<QTemporaryFile> m_file;  // from the first entry on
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
QByteArray documentReference(int typDok, QStringView nrDok);

QByteArray completionDateEntry(const SalesDocument& document);
QByteArray splitPaymentEntry(const SalesDocument& document);
// Two zeros, the related-party flag, eleven zeros, the thirteen GTU flags, and one more zero
// when `withFpField`.
QByteArray jpkMarkersEntry(const SalesDocument& document, const GtuMarkers& gtu, bool withFpField);

// How a KSeF number was obtained: the status digit and the mode word of the entry.
struct KsefMode {
    int statusDigit;
    QByteArrayView word;
};
KsefMode ksefMode(DateTime assigned, DateTime issued, int ksefStatus);
// Only for a document whose KSEF status is above zero.
QByteArray ksefEntry(const SalesDocument& document);

}  // namespace tallyport
