#include "export/TrailingLists.h"

#include "export/DocumentKinds.h"
#include "export/EdiFields.h"
#include "export/SectionOutput.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// KSeF status of an invoice the system accepted online.
constexpr int kKsefAccepted = 5;

}  // namespace

void writeTrailingSections(const TrailingLists& lists, const FormatFlags& flags, QIODevice& out) {
    SectionOutput section(out);
    const auto add = [&section](QStringView name, const TrailingList& entries) {
        if (!entries.isEmpty()) {
            section << namedSectionHead(name);
            section.writeEncoded(entries.lines());
            section << u"\r\n";
        }
    };
    add(u"DATYZAKONCZENIA", lists.DataZakList);
    if (flags.RewizorWersjaJPK) {
        add(u"WYMAGALNOSCMPP", lists.MPPList);
        add(u"DOKUMENTYZNACZNIKIJPKVAT", lists.JPKList);
    }
    add(u"DOKUMENTYKSEF", lists.KsefAllDocList);
    section.flush();
}

QString documentReference(int typDok, QStringView nrDok) {
    return u'"' + RewizorTypDok(typDok) + u' ' + nrDok.toString() + u"\","_s;
}

QString completionDateEntry(const SalesDocument& document) {
    return documentReference(document.TypDok, document.NrDok) + PoleData(document.DataSprz);
}

QString splitPaymentEntry(const SalesDocument& document) {
    return documentReference(document.TypDok, document.NrDok) +
           QString::number(document.SplitPayment);
}

QString jpkMarkersEntry(const SalesDocument& document, const GtuMarkers& gtu, bool withFpField) {
    QString entry = documentReference(document.TypDok, document.NrDok) + u"0,0,"_s +
                    QString::number(document.Powiazana) + u",0,0,0,0,0,0,0,0,0,0,0"_s;
    for (const int marker : gtu) {
        entry += u',' + QString::number(marker);
    }
    if (withFpField) {
        entry += u",0"_s;
    }
    return entry;
}

KsefMode ksefMode(DateTime assigned, DateTime issued, int ksefStatus) {
    const double assignedDay = assigned.wholeDays().days();
    if (assignedDay > 0 && issued.wholeDays().days() < assignedDay) {
        return {2, u"OFFLINE24"};
    }
    if (ksefStatus == kKsefAccepted) {
        return {0, u"ONLINE ACCEPT"};
    }
    return {3, u"ONLINE"};
}

QString ksefEntry(const SalesDocument& document) {
    const KsefMode mode =
        ksefMode(document.DATANADANIAKSEF, document.DATAWYSTAWIENIA, document.KSEF);
    return documentReference(document.TypDok, document.NrDok) + document.NRKSEF + u',' +
           QString::number(mode.statusDigit) + u',' + PoleData(document.DATANADANIAKSEF) + u',' +
           mode.word.toString();
}

}  // namespace tallyport
