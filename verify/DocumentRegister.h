#pragma once

#include "verify/EppSection.h"
#include "verify/Findings.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace tallyport {

// The documents of the file by the reference the trailing lists name them with ("FS FV/1/2024":
// kind code, a space, the number), and the contractor codes of the register: what a reference
// must find, and what each list and the register must hold.
class DocumentRegister {
public:
    struct Document {
        qsizetype line = 0;  // of its header
        QString reference;
        QString contractorCode;   // empty: the document names no contractor
        QString saleDate;         // as the header writes it
        bool inJpkLists = false;  // a kind that the split-payment and JPK marker lists carry
        quint8 listedIn = 0;      // a bit per trailing list that names it
    };

    explicit DocumentRegister(Findings& findings) : m_findings(findings) {}

    // Reports a document named twice.
    void addDocument(Document document);
    qsizetype documentCount() const { return m_documents.size(); }

    void addContractor(const QString& code) { m_contractorCodes.insert(code); }
    // Reports every document whose contractor the register does not hold.
    void checkContractorsListed() const;

    // The document a list entry names, or nothing after reporting why the entry names none or
    // repeats one.
    const Document* listEntry(EppSection list, qsizetype line, const QString& reference);
    // Reports, at `line`, the documents that `list` leaves out; `present` whether the file has
    // the section at all.
    void checkListComplete(EppSection list, qsizetype line, bool present, bool jpkRevision) const;

private:
    // `text` as held by the register: a contractor's code or a day stands once for all the
    // documents that name it, whose number grows with the file.
    QString shared(const QString& text);

    Findings& m_findings;
    QSet<QString> m_sharedTexts;
    QList<Document> m_documents;
    QHash<QString, qsizetype> m_byReference;
    QSet<QString> m_contractorCodes;
};

}  // namespace tallyport
