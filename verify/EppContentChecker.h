#pragma once

#include "export/FormatFlags.h"
#include "verify/DocumentRegister.h"
#include "verify/DocumentTotals.h"
#include "verify/EppSection.h"
#include "verify/ExportFileFacts.h"
#include "verify/FieldRule.h"
#include "verify/Findings.h"

#include <QList>
#include <QStringView>

#include <optional>
#include <span>

namespace tallyport {

// The records of the export file, in the places the block grammar finds them: the field count
// and shape of each for the format revision the [INFO] record declares, the amounts each
// document's header and VAT rows must agree on, and what the trailing lists and the contractor
// register must name.
class EppContentChecker {
public:
    explicit EppContentChecker(Findings& findings);

    void infoRecord(qsizetype line, QStringView record);
    void documentHeader(qsizetype line, QStringView record);
    void vatRow(qsizetype line, QStringView record);
    void sectionStart(qsizetype line, EppSection section);
    void sectionRecord(qsizetype line, EppSection section, QStringView record);
    void sectionEnd(qsizetype line, EppSection section);
    void fileEnd(qsizetype lastLine);

    const ExportFileFacts& facts() const { return m_facts; }

private:
    enum class Read { Unusable, WithFaults, Clean };
    // Splits `record` into m_fields and checks them against `rules`; a record with a quote out of
    // place or a wrong field count is unusable.
    Read read(qsizetype line, QStringView record, std::span<const FieldRule> rules,
              const QString& what);
    // A record kind whose field count depends on the revision.
    struct RevisionDependent {
        std::span<const FieldRule> (*rulesOf)(const FormatFlags&);
        QStringView what;
        quint8 bit;  // in m_revisionMismatches
    };
    static const RevisionDependent kVatRows;
    static const RevisionDependent kJpkMarkers;
    // The rules of the declared revision, or of the revision whose field count the record has.
    std::span<const FieldRule> revisionRules(qsizetype line, QStringView record,
                                             const RevisionDependent& kind);
    QString withVersion(const QString& what) const;

    void checkNumberDigits(qsizetype line);
    void checkPaymentFields(qsizetype line);
    void checkVatRowAmounts(qsizetype line);
    void listEntry(qsizetype line, EppSection section, QStringView record);
    bool jpkRevision() const { return m_flags && m_flags->RewizorWersjaJPK; }

    Findings& m_findings;
    QList<QStringView> m_fields;         // of the record being checked
    std::optional<FormatFlags> m_flags;  // of the version the [INFO] record declares
    QString m_version;
    DocumentTotals m_totals;
    DocumentRegister m_register;
    ExportFileFacts m_facts;
    std::optional<bool> m_contractorCountryCode;  // decided by the first contractor record
    quint8 m_revisionMismatches = 0;  // the kinds found in another revision than declared
    quint8 m_sectionsSeen = 0;
    qsizetype m_sectionRecords = 0;
};

}  // namespace tallyport
