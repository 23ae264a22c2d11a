/*
 * Collects the listing entries written at the end of an export file, and builds each kind of
 * entry. A TrailingList opens a temporary file on its first add and appends each entry with CR LF;
 * copyTo streams that file back out. writeTrailingSections writes each non-empty list under its
 * section head, in a fixed order. Every entry builder starts from documentReference and appends
 * comma-separated fields.
 */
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

// Reading in 1 MiB pieces means a list of any length is never held in memory whole while it is
// copied.
constexpr qint64 kCopyChunk = 1024 * 1024;

// Throws with the temporary file's name and Qt's error text; because it is noreturn, callers need
// nothing after the call.
[[noreturn]] void failList(const QTemporaryFile& file) {
    throw Error(u"Błąd pliku tymczasowego \"%1\": %2"_s.arg(file.fileName(), file.errorString()));
}

}  // namespace

// These are defined here because destroying or move-assigning the unique_ptr needs QTemporaryFile
// complete, and the header only declares it.
TrailingList::TrailingList() = default;
TrailingList::~TrailingList() = default;
TrailingList::TrailingList(TrailingList&&) noexcept = default;
TrailingList& TrailingList::operator=(TrailingList&&) noexcept = default;

// The file is opened lazily, so a list that never gets an entry creates no file and isEmpty stays
// true. A failed open also leaves the pointer null. A short write of the entry or of its CR LF
// throws, so an entry is never dropped silently.
void TrailingList::add(QByteArrayView entry) {
    if (!m_file) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open()) {
            failList(*file);
        }
        m_file = std::move(file);
    }
    if (m_file->write(entry.data(), entry.size()) != entry.size() ||
        m_file->write("\r\n", 2) != 2) {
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
        // Getting no data before the end means a read error; it is thrown rather than looped on.
        if (chunk.isEmpty()) {
            failList(*m_file);
        }
        out << chunk;
    }
}

void writeTrailingSections(const TrailingLists& lists, const FormatFlags& flags, QIODevice& out) {
    SectionOutput section(out);
    // An empty list writes nothing, not even its head. A filled list gets one more CR LF after its
    // entries, which leaves a blank line before the next section.
    const auto add = [&section](QByteArrayView name, const TrailingList& entries) {
        if (!entries.isEmpty()) {
            section << namedSectionHead(name);
            entries.copyTo(section);
            section << "\r\n";
        }
    };
    add("DATYZAKONCZENIA", lists.DataZakList);
    // Without the JPK revision, entries added to these two lists are kept but never written.
    if (flags.RewizorWersjaJPK) {
        add("WYMAGALNOSCMPP", lists.MPPList);
        add("DOKUMENTYZNACZNIKIJPKVAT", lists.JPKList);
    }
    add("DOKUMENTYKSEF", lists.KsefAllDocList);
    section.flush();
}

QByteArray documentReference(int typDok, QStringView nrDok) {
    QByteArray reference;
    reference.reserve(128);  // room for the longest entry that follows it
    reference += '"';
    appendWindows1250(reference, RewizorTypDok(typDok));
    reference += ' ';
    appendWindows1250(reference, nrDok);
    reference += "\",";
    return reference;
}

QByteArray completionDateEntry(const SalesDocument& document) {
    QByteArray entry = documentReference(document.TypDok, document.NrDok);
    appendPoleData(entry, document.DataSprz);
    return entry;
}

QByteArray splitPaymentEntry(const SalesDocument& document) {
    QByteArray entry = documentReference(document.TypDok, document.NrDok);
    appendNumber(entry, document.SplitPayment);
    return entry;
}

QByteArray jpkMarkersEntry(const SalesDocument& document, const GtuMarkers& gtu, bool withFpField) {
    QByteArray entry = documentReference(document.TypDok, document.NrDok);
    entry += "0,0,";
    appendNumber(entry, document.Powiazana);
    entry += ",0,0,0,0,0,0,0,0,0,0,0";
    for (const int marker : gtu) {
        entry += ',';
        appendNumber(entry, marker);
    }
    if (withFpField) {
        entry += ",0";
    }
    return entry;
}

// A KSeF number assigned on a later day than the document was issued counts as offline: assigned
// day 100 and issued day 99 give digit 2 and OFFLINE24. An assigned day of 0 or less skips that
// test. Then status 5 gives 0 and ONLINE ACCEPT, and any other status gives 3 and ONLINE.
KsefMode ksefMode(DateTime assigned, DateTime issued, int ksefStatus) {
    const double assignedDay = assigned.wholeDays().days();
    if (assignedDay > 0 && issued.wholeDays().days() < assignedDay) {
        return {2, "OFFLINE24"};
    }
    if (ksefStatus == kKsefAccepted) {
        return {0, "ONLINE ACCEPT"};
    }
    return {3, "ONLINE"};
}

QByteArray ksefEntry(const SalesDocument& document) {
    const KsefMode mode =
        ksefMode(document.DATANADANIAKSEF, document.DATAWYSTAWIENIA, document.KSEF);
    QByteArray entry = documentReference(document.TypDok, document.NrDok);
    appendWindows1250(entry, document.NRKSEF);
    entry += ',';
    appendNumber(entry, mode.statusDigit);
    entry += ',';
    appendPoleData(entry, document.DATANADANIAKSEF);
    entry += ',';
    entry += mode.word;
    return entry;
}

}  // namespace tallyport
