#include "export/TrailingLists.h"

#include "export/DocumentKinds.h"
#include "export/EdiFields.h"
#include "export/SectionOutput.h"
#include "support/Error.h"
#include "support/Text.h"

#include <QTemporaryFile>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// KSeF status of an invoice the system accepted online.
constexpr int kKsefAccepted = 5;

constexpr qint64 kCopyChunk = 1024 * 1024;

[[noreturn]] void failList(const QTemporaryFile& file) {
    throw Error(u"Błąd pliku tymczasowego \"%1\": %2"_s.arg(file.fileName(), file.errorString()));
}

}  // namespace

TrailingList::TrailingList() = default;
TrailingList::~TrailingList() = default;
TrailingList::TrailingList(TrailingList&&) noexcept = default;
TrailingList& TrailingList::operator=(TrailingList&&) noexcept = default;

void TrailingList::add(QStringView entry) {
    if (!m_file) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open()) {
            failList(*file);
        }
        m_file = std::move(file);
    }
    const QByteArray line = toWindows1250(entry) + "\r\n";
    if (m_file->write(line) != line.size()) {
        failList(*m_file);
    }
}

void TrailingList::copyTo(SectionOutput& out) const {
    if (!m_file) {
        return;
    }
    if (!m_file->seek(0)) {
        failList(*m_file);
    }
    while (!m_file->atEnd()) {
        const QByteArray chunk = m_file->read(kCopyChunk);
        if (chunk.isEmpty()) {
            failList(*m_file);
        }
        out.writeEncoded(chunk);
    }
}

void writeTrailingSections(const TrailingLists& lists, const FormatFlags& flags, QIODevice& out) {
    SectionOutput section(out);
    const auto add = [&section](QStringView name, const TrailingList& entries) {
        if (!entries.isEmpty()) {
            section << namedSectionHead(name);
            entries.copyTo(section);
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
