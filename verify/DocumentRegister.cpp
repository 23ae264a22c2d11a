/*
 * Keeps the file's documents in order of appearance, a hash from reference to position, and the
 * contractor codes. Each list entry sets one bit on its document, and the checks at a section's
 * end and at the file's end walk the documents to report unknown contractors and missing list
 * entries. A list entry finds only documents already added, so addDocument must come before any
 * listEntry that names the same reference.
 */
#include "verify/DocumentRegister.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Bit 0 is for the first EppSection value, and so on; Document::listedIn has room for the values
// below 8.
quint8 listBit(EppSection list) {
    return quint8(1u << static_cast<int>(list));
}

}  // namespace

// A repeated reference is reported against the first document's line and then dropped, so every
// list entry that names it sets bits on the first document.
void DocumentRegister::addDocument(Document document) {
    if (const auto existing = m_byReference.constFind(document.reference);
        existing != m_byReference.cend()) {
        m_findings.add(
            document.line, FindingKind::Reference,
            u"dokument \"%1\" drugi raz (pierwszy w wierszu %2)"_s.arg(document.reference)
                .arg(m_documents[*existing].line));
        return;
    }
    m_byReference.insert(document.reference, m_documents.size());
    document.contractorCode = shared(document.contractorCode);
    document.saleDate = shared(document.saleDate);
    m_documents.append(std::move(document));
}

QString DocumentRegister::shared(const QString& text) {
    // insert leaves an equal text that is already held in place and returns it, so all documents
    // that name the same code or date share one string.
    return *m_sharedTexts.insert(text);
}

void DocumentRegister::checkContractorsListed() const {
    for (const Document& document : m_documents) {
        if (!document.contractorCode.isEmpty() &&
            !m_contractorCodes.contains(document.contractorCode)) {
            m_findings.add(
                document.line, FindingKind::Reference,
                u"kontrahenta \"%1\" nie ma w sekcji KONTRAHENCI"_s.arg(document.contractorCode));
        }
    }
}

const DocumentRegister::Document* DocumentRegister::listEntry(EppSection list, qsizetype line,
                                                              const QString& reference) {
    const auto found = m_byReference.constFind(reference);
    if (found == m_byReference.cend()) {
        m_findings.add(line, FindingKind::Reference,
                       u"wpis dotyczy dokumentu \"%1\", którego nie ma w pliku"_s.arg(reference));
        return nullptr;
    }
    Document& document = m_documents[*found];
    // A second entry for the same document in one list returns nullptr, as an unknown reference
    // does; only the first entry sets the bit and gets the document.
    if (document.listedIn & listBit(list)) {
        m_findings.add(
            line, FindingKind::Reference,
            u"drugi wpis dokumentu \"%1\" w sekcji %2"_s.arg(reference, sectionName(list)));
        return nullptr;
    }
    document.listedIn |= listBit(list);
    return &document;
}

void DocumentRegister::checkListComplete(EppSection list, qsizetype line, bool present,
                                         bool jpkRevision) const {
    // The split-payment and JPK marker lists are checked only in a JPK revision, and only against
    // documents that have a kind; the other lists must name every document.
    const bool jpkList = list == EppSection::WymagalnoscMpp || list == EppSection::ZnacznikiJpk;
    if (jpkList && !jpkRevision) {
        return;
    }
    qsizetype missing = 0;
    const Document* first = nullptr;
    for (const Document& document : m_documents) {
        if ((!jpkList || document.inJpkLists) && !(document.listedIn & listBit(list))) {
            // Every missing document is counted but only the first is kept, so one finding
            // reports, for example, 3 missing along with the first one's reference and line.
            if (missing++ == 0) {
                first = &document;
            }
        }
    }
    if (missing == 0) {
        return;
    }
    const QString which =
        u"%1 (pierwszy: \"%2\" w wierszu %3)"_s.arg(missing).arg(first->reference).arg(first->line);
    m_findings.add(
        line, FindingKind::Reference,
        present ? u"w sekcji %1 brak wpisów dokumentów: %2"_s.arg(sectionName(list), which)
                : u"brak sekcji %1; nie ma w niej dokumentów: %2"_s.arg(sectionName(list), which));
}

}  // namespace tallyport
