#pragma once

#include "source/ExportSource.h"

#include <QString>
#include <QStringList>

namespace tallyport {

// The entries of the listing sections at the end of the file, one per exported document and
// list, in document order.
struct TrailingLists {
    QStringList DataZakList;     // completion dates
    QStringList MPPList;         // split payment
    QStringList JPKList;         // JPK markers
    QStringList KsefAllDocList;  // KSeF numbers
};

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
