/*
 * Checks the content of each record that EppBlockGrammar hands over. Each record is split into
 * m_fields, and each field is judged by the rule set for its record kind and revision. The [INFO]
 * record sets m_flags and m_version, which later records use to pick their rules and expected
 * payment values; without them, the revision is guessed from the field count. Document headers
 * feed DocumentRegister and DocumentTotals, VAT rows feed the totals, section records feed the
 * contractor set and the list checks, and m_facts gathers the counts, the period and the summed
 * amounts. Each read overwrites m_fields, so every check sees only the current record.
 */
#include "verify/EppContentChecker.h"

#include "config/ExportConfiguration.h"
#include "export/EdiFields.h"
#include "verify/RecordFields.h"
#include "verify/RecordLayouts.h"

#include <algorithm>
#include <array>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// These are compared with the fields as text, so an amount must be written exactly this way to
// match.
constexpr QStringView kNoAmount = u"0.00";
constexpr QStringView kCard = u"\"karta\"";
constexpr QStringView kTransfer = u"\"przelew\"";
constexpr QStringView kCorrection = u"KFS";
// In EppContentChecker::m_revisionMismatches, beside the bits of the record kinds.
constexpr quint8 kPaymentVariantBit = 4;

// The text of a field, without its quotes when it has them.
QString textOf(QStringView field) {
    return isQuoted(field) ? unquoted(field) : field.toString();
}

qint64 amountOf(QStringView field) {
    // An amount that does not parse counts as zero.
    return amountInHundredths(field).value_or(0);
}

}  // namespace

// The last number is the bit set in m_revisionMismatches once this kind's mismatch has been
// reported, which keeps it to one finding per file.
const EppContentChecker::RevisionDependent EppContentChecker::kVatRows{vatRowRules, u"wiersz VAT",
                                                                       1};
const EppContentChecker::RevisionDependent EppContentChecker::kJpkMarkers{
    jpkMarkerRules, u"wpis sekcji DOKUMENTYZNACZNIKIJPKVAT", 2};

namespace {

quint8 sectionBit(EppSection section) {
    return quint8(1u << static_cast<int>(section));
}

}  // namespace

EppContentChecker::EppContentChecker(Findings& findings)
    : m_findings(findings), m_register(findings) {}

EppContentChecker::Read EppContentChecker::read(qsizetype line, QStringView record,
                                                std::span<const FieldRule> rules,
                                                const QString& what) {
    // A record that cannot be split, or that has the wrong number of fields, gets a single finding
    // and no field checks; callers must not trust m_fields to be complete after Unusable.
    if (const std::optional<QString> error = splitRecord(record, m_fields)) {
        m_findings.add(line, FindingKind::Grammar, what + u": "_s + *error);
        return Read::Unusable;
    }
    if (m_fields.size() != qsizetype(rules.size())) {
        m_findings.add(
            line, FindingKind::FieldCount,
            u"%1: liczba pól %2, oczekiwano %3"_s.arg(what).arg(m_fields.size()).arg(rules.size()));
        return Read::Unusable;
    }
    // Every field that breaks its rule is reported by its 1-based position, and the record is
    // still returned to the caller as WithFaults.
    Read result = Read::Clean;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (const std::optional<QString> breach = ruleBreach(rules[i], m_fields[i])) {
            m_findings.add(line, FindingKind::Grammar,
                           u"%1, pole %2: %3"_s.arg(what).arg(i + 1).arg(*breach));
            result = Read::WithFaults;
        }
    }
    return result;
}

std::span<const FieldRule> EppContentChecker::revisionRules(qsizetype line, QStringView record,
                                                            const RevisionDependent& kind) {
    // Example: a record with 11 commas is guessed to have 12 fields.
    const qsizetype fields = record.count(u',') + 1;  // a first guess; read() counts exactly
    const std::optional<std::span<const FieldRule>> declared =
        m_flags ? std::optional(kind.rulesOf(*m_flags)) : std::nullopt;
    // When the declared revision's rule set has the guessed count, it is used with no further
    // search.
    if (declared && qsizetype(declared->size()) == fields) {
        return *declared;
    }
    // Otherwise the first format, in configuration order, whose rule set has that count is used.
    for (int format = 0; format < ExportConfiguration::kFormatCount; ++format) {
        const std::span<const FieldRule> rules =
            kind.rulesOf(FormatFlags::fromRewizorFormat(format));
        if (qsizetype(rules.size()) != fields) {
            continue;
        }
        // Records of another revision than the one declared: said once, then checked as what
        // they are, so that every other fault still shows.
        if (declared && !(m_revisionMismatches & kind.bit)) {
            m_revisionMismatches |= kind.bit;
            m_findings.add(
                line, FindingKind::FieldCount,
                u"%1: liczba pól %2 jak od wersji %3, a plik deklaruje wersję %4"_s.arg(kind.what)
                    .arg(fields)
                    .arg(unquoted(formatVersionText(format)), m_version));
        }
        return rules;
    }
    // When no format fits, the declared rules are used, or without a declaration those of the last
    // format; read() then reports the count.
    return declared.value_or(
        kind.rulesOf(FormatFlags::fromRewizorFormat(ExportConfiguration::kFormatCount - 1)));
}

QString EppContentChecker::withVersion(const QString& what) const {
    return m_flags ? u"%1 (wersja %2)"_s.arg(what, m_version) : what;
}

void EppContentChecker::infoRecord(qsizetype line, QStringView record) {
    const Read read = this->read(line, record, infoRecordRules(), u"rekord [INFO]"_s);
    // Even a record of the wrong length yields its version; only a record that split into no
    // fields stops here.
    if (m_fields.isEmpty()) {
        return;
    }
    // The version is the first field whatever the operator's `info` fields did to the rest.
    const QStringView version = m_fields[info::kVersion];
    if (const std::optional<int> format = rewizorFormatOfVersion(version)) {
        m_flags = FormatFlags::fromRewizorFormat(*format);
        m_version = textOf(version);
    } else {
        m_findings.add(
            line, FindingKind::Grammar,
            u"nieznana wersja formatu %1 (znane: 1.05, 1.05.1, 1.05.3, 1.06, 1.11)"_s.arg(
                version.toString()));
    }
    if (read == Read::Clean) {
        // Only a clean record sets the period; its two ends are compared as text, using the first
        // eight characters of each field.
        m_facts.periodStart = m_fields[info::kPeriodStart].first(8).toString();
        m_facts.periodEnd = m_fields[info::kPeriodEnd].first(8).toString();
        if (m_facts.periodStart > m_facts.periodEnd) {
            m_findings.add(line, FindingKind::Grammar,
                           u"początek okresu %1 jest późniejszy niż jego koniec %2"_s.arg(
                               m_facts.periodStart, m_facts.periodEnd));
        }
    }
}

void EppContentChecker::documentHeader(qsizetype line, QStringView record) {
    // Every header is counted, whether it can be read or not.
    ++m_facts.documents;
    const Read read = this->read(line, record, documentHeaderRules(), u"nagłówek dokumentu"_s);
    if (read != Read::Clean) {
        // From here on, m_facts.counted no longer covers every document.
        m_facts.countedKnown = false;
    }
    // A header of the wrong length still names its document when its first fields stand.
    if (m_fields.size() <= header::kContractorCode) {
        m_totals.start(m_findings, line, DocumentTotals::Rule::NotComparable, {});
        return;
    }
    const QString kind = textOf(m_fields[header::kKind]);
    // A header with no kind still registers its document, but as one that the JPK lists must not
    // carry.
    m_register.addDocument({.line = line,
                            .reference = kind + u' ' + textOf(m_fields[header::kNumber]),
                            .contractorCode = textOf(m_fields[header::kContractorCode]),
                            .saleDate = m_fields.value(header::kSaleDate).toString(),
                            .inJpkLists = !kind.isEmpty()});
    // A faulty header that is long enough is registered but not compared with its rows.
    if (read != Read::Clean) {
        m_totals.start(m_findings, line, DocumentTotals::Rule::NotComparable, {});
        return;
    }
    const Amounts amounts{amountOf(m_fields[header::kNet]), amountOf(m_fields[header::kVat]),
                          amountOf(m_fields[header::kGross])};
    // A correction's header carries the change against the document it names; without one
    // named, or for a document of no kind, the rows may hold a change the header does not.
    const bool correction = kind == kCorrection;
    const bool namesCorrected = correction && m_fields[header::kCorrectedNumber] != u"\"\"";
    DocumentTotals::Rule rule = DocumentTotals::Rule::RowsLessDeposit;
    // Example: an empty kind, or KFS with an empty corrected number, is not compared; KFS that
    // names a corrected number uses RowsLessAnyDeposit; any other kind uses RowsLessDeposit.
    if (kind.isEmpty() || (correction && !namesCorrected)) {
        rule = DocumentTotals::Rule::NotComparable;
    } else if (namesCorrected) {
        rule = DocumentTotals::Rule::RowsLessAnyDeposit;
    }
    m_totals.start(m_findings, line, rule, amounts);

    // Only documents with a kind and a kind flag of "0" are summed; a correction that names its
    // document makes the sum uncertain, because its header holds a change.
    if (!kind.isEmpty() && m_fields[header::kKindFlag] == u"0") {
        m_facts.counted += amounts;
        m_facts.countedKnown = m_facts.countedKnown && !namesCorrected;
    }
    checkNumberDigits(line);
    checkPaymentFields(line);
}

void EppContentChecker::checkNumberDigits(qsizetype line) {
    const QString number = textOf(m_fields[header::kNumber]);
    // The field is compared as text with TylkoZnaki of the number's text.
    if (m_fields[header::kNumberDigits] != TylkoZnaki(number, false)) {
        m_findings.add(line, FindingKind::Grammar,
                       u"pole 4 (%1) to nie cyfry numeru %2"_s.arg(
                           m_fields[header::kNumberDigits].toString(), number));
    }
}

// The payment amounts follow from the gross amount, the payment form and the revision: the
// older revisions with prepayment rows leave a transfer unpaid and name no credit, 1.05 and 1.11
// count every document paid and name the transfer as credit.
void EppContentChecker::checkPaymentFields(qsizetype line) {
    const QStringView word = m_fields[header::kPaymentWord];
    const QStringView gross = m_fields[header::kGross];
    const bool byTransfer = word == kTransfer;
    struct Expected {
        qsizetype field;
        QStringView value;
    };
    // Example with a gross of 123.00 and a transfer: the transfer variant expects 0.00, 123.00,
    // "przelew", 123.00; the other variant expects 0.00, 0.00, "", 0.00.
    const auto variant = [&](bool transfer) -> std::array<Expected, 4> {
        return {{{header::kCardAmount, word == kCard ? gross : kNoAmount},
                 {header::kPaid, transfer || !byTransfer ? gross : kNoAmount},
                 {header::kCreditName, transfer ? kTransfer : u"\"\""},
                 {header::kCreditAmount, transfer && byTransfer ? gross : kNoAmount}}};
    };
    const auto differs = [&](const Expected& e) { return m_fields[e.field] != e.value; };
    // Without a known revision only the card amount can be told.
    const qsizetype known = m_flags ? 4 : 1;
    // The transfer-as-credit variant is expected with no known revision, in revisions with neither
    // prepayment nor margin flags, and in the modern format.
    const bool transfer =
        !m_flags || (!m_flags->RewizorWersjaZaliczki && !m_flags->RewizorWersjaFakturaMarza) ||
        m_flags->ExportModernFormat;
    const std::array<Expected, 4> expected = variant(transfer);
    if (std::none_of(expected.begin(), expected.begin() + known, differs)) {
        return;
    }
    const std::array<Expected, 4> other = variant(!transfer);
    // When the fields match the other variant exactly, a single revision finding per file replaces
    // the field-by-field reports.
    if (m_flags && std::none_of(other.begin(), other.end(), differs)) {
        if (!(m_revisionMismatches & kPaymentVariantBit)) {
            m_revisionMismatches |= kPaymentVariantBit;
            m_findings.add(
                line, FindingKind::Sum,
                u"pola płatności (36, 58, 59) jak w wersjach %1, a plik deklaruje "
                u"wersję %2"_s.arg(transfer ? u"1.05.1–1.06"_s : u"1.05 i 1.11"_s, m_version));
        }
        return;
    }
    // Otherwise each field of the expected variant that differs is reported by its 1-based number.
    for (auto e = expected.begin(); e != expected.begin() + known; ++e) {
        if (differs(*e)) {
            m_findings.add(line, FindingKind::Sum,
                           withVersion(u"pole %1 ma %2, a przy formie płatności %3 i brutto %4 "
                                       u"powinno mieć %5"_s.arg(e->field + 1)
                                           .arg(m_fields[e->field].toString(), word.toString(),
                                                gross.toString(), e->value.toString())));
        }
    }
}

void EppContentChecker::vatRow(qsizetype line, QStringView record) {
    // The rules are picked before reading, because the row length differs from one revision to
    // another.
    const Read read = this->read(line, record, revisionRules(line, record, kVatRows),
                                 withVersion(u"wiersz VAT"_s));
    if (read != Read::Clean) {
        // A single row that is not clean leaves the whole document's totals unchecked.
        m_totals.rowUnreadable();
        return;
    }
    checkVatRowAmounts(line);
    m_totals.addRow(amountOf(m_fields[vatrow::kRateValue]),
                    {amountOf(m_fields[vatrow::kNet]), amountOf(m_fields[vatrow::kVat]),
                     amountOf(m_fields[vatrow::kGross])});
}

void EppContentChecker::checkVatRowAmounts(qsizetype line) {
    const QStringView rateText = m_fields[vatrow::kRateText];
    // "zw" must carry the value -1.00 (-100 hundredths); any other rate text is read as whole
    // percent, so "23" must carry 23.00, and text that is not a number stands for 0.
    const qint64 rate = rateText == u"\"zw\"" ? -100 : unquoted(rateText).toLongLong() * 100;
    if (amountOf(m_fields[vatrow::kRateValue]) != rate) {
        m_findings.add(line, FindingKind::Sum,
                       u"wiersz VAT: stawka %1 i jej wartość %2 nie pasują do siebie"_s.arg(
                           rateText.toString(), m_fields[vatrow::kRateValue].toString()));
    }
    // Net, VAT, gross from `first` on: VAT is gross less net.
    const auto checkVat = [&](qsizetype first, const QString& what) {
        // Example: with net 100.00 and gross 123.00, VAT must be 23.00.
        const qint64 expected = amountOf(m_fields[first + 2]) - amountOf(m_fields[first]);
        if (amountOf(m_fields[first + 1]) != expected) {
            m_findings.add(line, FindingKind::Sum,
                           u"wiersz VAT: %1 %2 to nie brutto − netto (%3)"_s.arg(
                               what, m_fields[first + 1].toString(), formatHundredths(expected)));
        }
    };
    const auto checkRepeated = [&](qsizetype first, qsizetype repeat) {
        for (qsizetype i = 0; i < 3; ++i) {
            if (m_fields[repeat + i] != m_fields[first + i]) {
                m_findings.add(line, FindingKind::Sum,
                               u"wiersz VAT: pole %1 (%2) nie powtarza pola %3 (%4)"_s.arg(
                                   QString::number(repeat + i + 1), m_fields[repeat + i].toString(),
                                   QString::number(first + i + 1), m_fields[first + i].toString()));
            }
        }
    };
    checkVat(vatrow::kNet, u"VAT"_s);
    // Longer rows repeat net, VAT and gross and add a prepayment triple with its own repeat; both
    // triples are checked the same way.
    if (m_fields.size() > vatrow::kRepeatedPrepayment) {
        checkRepeated(vatrow::kNet, vatrow::kRepeatedAmounts);
        checkVat(vatrow::kPrepaymentNet, u"VAT zaliczki"_s);
        checkRepeated(vatrow::kPrepaymentNet, vatrow::kRepeatedPrepayment);
    }
}

void EppContentChecker::sectionStart(qsizetype line, EppSection section) {
    // A section closes the last document, so its totals are compared before any section record.
    m_totals.finish(m_findings);
    m_sectionsSeen |= sectionBit(section);
    m_sectionRecords = 0;
    const bool jpkSection =
        section == EppSection::WymagalnoscMpp || section == EppSection::ZnacznikiJpk;
    // JPK lists in a revision without JPK are reported but still read and checked.
    if (jpkSection && m_flags && !m_flags->RewizorWersjaJPK) {
        m_findings.add(line, FindingKind::Grammar,
                       u"sekcja %1 nie należy do wersji %2"_s.arg(sectionName(section), m_version));
    }
}

void EppContentChecker::sectionRecord(qsizetype line, EppSection section, QStringView record) {
    ++m_sectionRecords;
    if (section != EppSection::Kontrahenci) {
        listEntry(line, section, record);
        return;
    }
    // A schema from 1.77 on adds the country code to every record; the first record tells.
    if (!m_contractorCountryCode) {
        // The choice is made on the first contractor record and kept for the rest of the file:
        // more than 30 fields means the schema with the country code.
        m_contractorCountryCode = record.count(u',') + 1 > 30;
    }
    ++m_facts.contractors;
    // The result is not needed here: faults are already reported, and the code is taken whenever
    // the field exists.
    read(line, record, contractorRules(*m_contractorCountryCode), u"rekord kontrahenta"_s);
    // The code comes first: a record of the wrong length still names its contractor.
    if (m_fields.size() > contractor::kCode) {
        m_register.addContractor(textOf(m_fields[contractor::kCode]));
    }
}

void EppContentChecker::listEntry(qsizetype line, EppSection section, QStringView record) {
    const QString what = u"wpis sekcji %1"_s.arg(sectionName(section));
    std::span<const FieldRule> rules;
    switch (section) {
        case EppSection::DatyZakonczenia:
            rules = completionDateRules();
            break;
        case EppSection::WymagalnoscMpp:
            rules = splitPaymentRules();
            break;
        case EppSection::ZnacznikiJpk:
            rules = revisionRules(line, record, kJpkMarkers);
            break;
        case EppSection::Ksef:
            rules = ksefRules();
            break;
        case EppSection::Kontrahenci:
            return;
    }
    const Read read = this->read(line, record, rules,
                                 section == EppSection::ZnacznikiJpk ? withVersion(what) : what);
    // A record WithFaults still looks up its document, so reference faults show as well.
    if (read == Read::Unusable) {
        return;
    }
    const DocumentRegister::Document* document =
        m_register.listEntry(section, line, textOf(m_fields[0]));
    if (document == nullptr) {
        return;
    }
    // The completion date is compared as the raw field text with the sale date as the header wrote
    // it, quotes included.
    if (section == EppSection::DatyZakonczenia && m_fields[1] != document->saleDate) {
        m_findings.add(line, FindingKind::Reference,
                       u"data zakończenia %1 różni się od daty sprzedaży %2 dokumentu "
                       u"(wiersz %3)"_s.arg(m_fields[1].toString(), document->saleDate)
                           .arg(document->line));
    }
    // checkListComplete does not expect documents without a kind in these lists, so naming one
    // here is reported.
    if ((section == EppSection::WymagalnoscMpp || section == EppSection::ZnacznikiJpk) &&
        !document->inJpkLists) {
        m_findings.add(
            line, FindingKind::Reference,
            u"dokument bez kodu rodzaju nie należy do sekcji %1"_s.arg(sectionName(section)));
    }
    // Only a clean record is checked here, and only the three digit and word pairs in kModes are
    // accepted.
    if (section == EppSection::Ksef && read == Read::Clean) {
        static constexpr struct {
            QStringView digit;
            QStringView word;
        } kModes[] = {{u"0", u"ONLINE ACCEPT"}, {u"2", u"OFFLINE24"}, {u"3", u"ONLINE"}};
        const QStringView digit = m_fields[ksef::kStatusDigit];
        const QStringView word = m_fields[ksef::kModeWord];
        if (std::none_of(std::begin(kModes), std::end(kModes), [&](const auto& mode) {
                return mode.digit == digit && mode.word == word;
            })) {
            m_findings.add(
                line, FindingKind::Grammar,
                u"status %1 nie pasuje do trybu %2"_s.arg(m_fields[ksef::kStatusDigit].toString(),
                                                          m_fields[ksef::kModeWord].toString()));
        }
    }
}

void EppContentChecker::sectionEnd(qsizetype line, EppSection section) {
    if (section == EppSection::Kontrahenci) {
        // Documents come before any section, so every contractor reference is registered by the
        // time this section ends.
        m_register.checkContractorsListed();
        return;
    }
    // A list section with no records is reported; the contractor section was handled above.
    if (m_sectionRecords == 0) {
        m_findings.add(
            line, FindingKind::Grammar,
            u"pusta sekcja %1: eksport nie zapisuje pustych list"_s.arg(sectionName(section)));
    }
    // The KSeF list has no completeness check.
    if (section != EppSection::Ksef) {
        m_register.checkListComplete(section, line, true, jpkRevision());
    }
}

void EppContentChecker::fileEnd(qsizetype lastLine) {
    // Ending the file closes the last document. Lists absent from the file are then checked as if
    // they were empty, so every document they should hold is reported; the JPK lists outside a JPK
    // revision are left out by checkListComplete.
    m_totals.finish(m_findings);
    for (const EppSection list :
         {EppSection::DatyZakonczenia, EppSection::WymagalnoscMpp, EppSection::ZnacznikiJpk}) {
        if (!(m_sectionsSeen & sectionBit(list))) {
            m_register.checkListComplete(list, lastLine, false, jpkRevision());
        }
    }
}

}  // namespace tallyport
