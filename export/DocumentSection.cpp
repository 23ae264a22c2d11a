/*
 * Writes the documents section. Each source document gets a NAGLOWEK header record, a ZAWARTOSC
 * block of its VAT rows when it has any, and entries in the trailing lists. EksportDokumentow
 * drives the source and the progress. DocumentWriter appends straight into the bytes its
 * SectionOutput gathers and adds invoice and invoice-correction amounts to the shared sales
 * totals. It also caches encoded category fields by kind and payment form. Cancellation is checked
 * before each document.
 */
#include "export/DocumentSection.h"

#include "config/DocumentCategories.h"
#include "export/ContractorSection.h"
#include "export/DocumentKinds.h"
#include "export/EdiRecord.h"
#include "export/SectionOutput.h"
#include "support/CentralCodes.h"

#include <QHash>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Only invoice and prepayment corrections have the corrected document's amounts taken off their
// own.
bool isCorrectionWithDifference(int kind) {
    return kind == dkInvoiceCorrection || kind == dkPrepaymentCorrection;
}
// Sales totals count invoices and invoice corrections only: prepayment kinds, bills and receipts
// are left out.
bool isCountedInTotals(int kind) {
    return kind == dkSalesInvoice || kind == dkInvoiceCorrection;
}
bool isPrepaymentKind(int kind) {
    return kind == dkPrepaymentInvoice || kind == dkPrepaymentCorrection;
}
// JPK entries cover the totals kinds and both prepayment kinds.
bool hasJpkEntries(int kind) {
    return isCountedInTotals(kind) || isPrepaymentKind(kind);
}

// Category fields for one section, encoded: looked up once per kind and payment form, not per
// document.
class CategoryCache {
public:
    explicit CategoryCache(const IniFile& ini) : m_ini(ini) {}

    // The first request for a pair reads the category through RewizorKategoriaDok and encodes it
    // with a 255 limit. Later documents with the same kind and payment form reuse those bytes, so
    // a settings change during the run is not seen.
    const QByteArray& categoryField(int kind, int paymentType) {
        const auto key = std::pair(kind, paymentType);
        auto found = m_fields.constFind(key);
        if (found == m_fields.constEnd()) {
            QByteArray field;
            appendPoleTekst(field, RewizorKategoriaDok(m_ini, kind, paymentType), 255);
            found = m_fields.insert(key, field);
        }
        return *found;
    }

private:
    // Held by reference: the IniFile in the options must outlive the writer.
    const IniFile& m_ini;
    QHash<std::pair<int, int>, QByteArray> m_fields;
};

// The document's amounts as the header carries them: a correction's are the change it makes.
struct DocumentAmounts {
    Money gross;
    Money net;
    Money vat;
    Money toPay;
};

// Example: Netto 100.00 and Brutto 123.00 give VAT 23.00, written after the rate text and value as
// 100.00, 23.00, 123.00. The prepayment flag adds that triple once more and the prepayment triple
// twice, nine fields in all.
void appendVatRowRecord(QByteArray& out, const VatRow& row, const FormatFlags& flags) {
    const Money vat = row.Brutto - row.Netto;
    const Money prepaymentVat = row.BruttoPrzedplaty - row.NettoPrzedplaty;
    EdiRecord fields(out);
    fields.quoted(vatRateText(row.VATSymbol, row.VATProcent))
        .kwota(vatRateValue(row.VATSymbol, row.VATProcent))
        .kwota(row.Netto)
        .kwota(vat)
        .kwota(row.Brutto);
    if (flags.RewizorWersjaZaliczki) {
        fields.kwota(row.Netto).kwota(vat).kwota(row.Brutto);
        fields.kwota(row.NettoPrzedplaty).kwota(prepaymentVat).kwota(row.BruttoPrzedplaty);
        fields.kwota(row.NettoPrzedplaty).kwota(prepaymentVat).kwota(row.BruttoPrzedplaty);
    }
    // The margin-invoice flag adds four fixed zero amounts after the other fields.
    if (flags.RewizorWersjaFakturaMarza) {
        fields.bytes("0.00").bytes("0.00").bytes("0.00").bytes("0.00");
    }
}

class DocumentWriter {
public:
    DocumentWriter(const ExportOptions& options, SalesTotals& totals, TrailingLists& lists,
                   QIODevice& out)
        : m_out(out),
          m_section(m_out.bytes()),
          m_options(options),
          m_totals(totals),
          m_lists(lists),
          m_categories(options.categories) {}

    void write(const SalesDocument& document, const DocumentReads& reads) {
        const PaymentForm& payment = reads.paymentForm;
        // The totals are added before the correction adjustment below, so a correction adds its
        // full amounts to them, not the difference.
        DocumentAmounts amounts{document.RazemWartoscBrutto, document.RazemWartoscNetto,
                                document.RazemVAT, document.RazemDoZaplaty};
        if (isCountedInTotals(document.TypDok)) {
            m_totals.SprzBruttoFV += amounts.gross;
            m_totals.SprzNettoFV += amounts.net;
            m_totals.VATFV += amounts.vat;
        }

        QStringView correctedNumber;
        DateTime correctedDate;
        // Example: a correction of gross 80.00 after 100.00 is written with gross -20.00. Without
        // a corrected document in reads, the full amounts go out and the corrected number and date
        // stay empty.
        if (document.PrevID != 0 && isCorrectionWithDifference(document.TypDok)) {
            if (const auto& before = reads.correctedDocument) {
                correctedNumber = before->DoNrDok;
                correctedDate = before->DoDataWyst;
                amounts.gross -= before->DoRazemWartoscBrutto;
                amounts.net -= before->DoRazemWartoscNetto;
                amounts.vat -= before->DoRazemVAT;
                amounts.toPay -= before->DoRazemDoZaplaty;
            }
        }

        // The header record is followed by two CR LF: one ends the record and one leaves a blank
        // line before the VAT rows.
        m_section += "[NAGLOWEK]\r\n";
        appendHeaderRecord(document, payment, reads.positionCount, amounts, correctedNumber,
                           correctedDate);
        m_section += "\r\n\r\n";
        writeVatRows(reads.vatRows);
        addListEntries(document, reads.gtuMarkers);
        m_out.pieceDone();
    }

    void flush() { m_out.flush(); }

private:
    void appendHeaderRecord(const SalesDocument& d, const PaymentForm& payment, int positionCount,
                            const DocumentAmounts& amounts, QStringView correctedNumber,
                            DateTime correctedDate) {
        // As in contractorRecord, an unnamed contractor writes empty identity fields, and
        // contractorCode also gives an empty code.
        const bool named = !d.KontrahNazwa.isEmpty();
        const auto contractor = [named](QStringView value) {
            return named ? value : QStringView();
        };
        const QString code = contractorCode(m_options.EksportowacNIPjakoKodKontrah, d.KontrahNIP,
                                            d.KontrahLogo, d.KontrahNazwa, d.KontrahNazwaSkr);

        const FormatFlags& flags = m_options.flags;
        // The plain format (neither the prepayment nor the margin flag) or the modern format books
        // a transfer in fields 58 and 59. Example: a transfer with the prepayment flag and no
        // modern format gives paid 0, credit 0 and field 58 as an empty quoted text.
        const bool transferVariant =
            !(flags.RewizorWersjaZaliczki || flags.RewizorWersjaFakturaMarza) ||
            flags.ExportModernFormat;
        const bool paidByTransfer = payment.Typ == ptTransfer;
        const Money paid = transferVariant || !paidByTransfer ? amounts.gross : Money();
        const Money credit = transferVariant && paidByTransfer ? amounts.gross : Money();
        // A card payment repeats the gross in field 57 whatever the variant.
        const Money card = payment.Typ == ptCard ? amounts.gross : Money();
        // Example: issue day 45000 with TerminPL 14 gives due day 45014.
        const DateTime dueDate(d.DataWyst.days() + payment.TerminPL);

        EdiRecord f(m_section);
        f.quoted(RewizorTypDok(d.TypDok));                                       // 1
        // Field 3 is "0" when the fiscal status export is on, else empty.
        f.bytes("1").bytes(m_options.EksportowacStatusFiskalizacji ? "0" : "");  // 2, 3
        f.znaki(d.NrDok, false).empty().empty();                                 // 4-6
        f.quoted(d.NrDok).quoted(correctedNumber).data(correctedDate);           // 7-9
        f.empty().empty();                                                       // 10, 11
        f.tekst(code, 20);                                                       // 12
        f.tekst(contractor(d.KontrahNazwaSkr), 40);                              // 13
        f.tekst(contractor(d.KontrahNazwa), 255);                                // 14
        f.tekst(contractor(d.KontrahMiejscowosc), 30);                           // 15
        f.tekst(contractor(d.KontrahKodPoczt), 6);                               // 16
        f.tekst(contractor(d.KontrahUlicaNumer), 50);                            // 17
        f.tekst(contractor(d.KontrahNIP), 20);                                   // 18
        // Field 19 comes already encoded from the cache.
        f.bytes(m_categories.categoryField(d.TypDok, payment.Typ));              // 19
        f.empty().tekst(m_options.NrMag, 255);                                   // 20, 21
        // The issue date fills fields 22 and 24, and the sale date fills field 23.
        f.data(d.DataWyst).data(d.DataSprz).data(d.DataWyst);                    // 22-24
        f.number(positionCount).bytes("0").empty();                              // 25-27
        f.kwota(amounts.net).kwota(amounts.vat).kwota(amounts.gross);            // 28-30
        f.bytes("0.00").empty().empty();                                         // 31-33
        f.quoted(RewizorFormaPlat(payment.Typ)).data(dueDate);                   // 34, 35
        f.kwota(paid).kwota(amounts.toPay);                                      // 36, 37
        f.bytes("0").bytes("0").bytes("1");                                      // 38-40
        // Field 41 is "1" only for the two prepayment kinds.
        f.bytes(isPrepaymentKind(d.TypDok) ? "1" : "0").empty();                 // 41, 42
        f.tekst(d.Odbiorca, 255).empty();                                        // 43, 44
        f.bytes("0.000").bytes("0.000").bytes("\"PLN\"").bytes("1.00");          // 45-48
        f.empty().empty().empty().empty();                                       // 49-52
        f.bytes("0").bytes("0").bytes("0");                                      // 53-55
        f.bytes("\"karta\"").kwota(card);                                        // 56, 57
        f.bytes(transferVariant ? "\"przelew\"" : "\"\"").kwota(credit);         // 58, 59
        f.bytes("\"Polska\"").bytes("\"PL\"").bytes("0");                        // 60-62
    }

    // A document without VAT rows writes no ZAWARTOSC block at all, not even an empty one.
    void writeVatRows(const QList<VatRow>& rows) {
        if (rows.isEmpty()) {
            return;
        }
        m_section += "[ZAWARTOSC]\r\n";
        for (const VatRow& row : rows) {
            appendVatRowRecord(m_section, row, m_options.flags);
            m_section += "\r\n";
        }
        m_section += "\r\n";
    }

    void addListEntries(const SalesDocument& document, const GtuMarkers& gtuMarkers) {
        // Every document gets a completion-date entry. Split-payment and JPK entries are added
        // only with the JPK flag and a totals or prepayment kind, and a KSEF entry only when KSEF
        // is positive.
        m_lists.DataZakList.add(completionDateEntry(document));
        if (m_options.flags.RewizorWersjaJPK && hasJpkEntries(document.TypDok)) {
            m_lists.MPPList.add(splitPaymentEntry(document));
            m_lists.JPKList.add(
                jpkMarkersEntry(document, gtuMarkers, m_options.flags.RewizorWersjaFP));
        }
        if (document.KSEF > 0) {
            m_lists.KsefAllDocList.add(ksefEntry(document));
        }
    }

    // m_out is declared before m_section because members are built in declaration order; m_section
    // binds to m_out's bytes in the constructor.
    SectionOutput m_out;
    QByteArray& m_section;  // the bytes m_out gathers
    const ExportOptions& m_options;
    SalesTotals& m_totals;
    TrailingLists& m_lists;
    CategoryCache m_categories;
};

}  // namespace

void EksportDokumentow(ExportSource& source, const ExportOptions& options, SalesTotals& totals,
                       TrailingLists& lists, ExportProgress& progress, QIODevice& out) {
    DocumentWriter writer(options, totals, lists, out);
    // The total is set from documentCount before the first document is read.
    progress.setTotal(source.documentCount());
    source.forEachDocument([&](const SalesDocument& document, const DocumentReads& reads) {
        progress.checkCancel();
        writer.write(document, reads);
        progress.documentWritten();
    });
    writer.flush();
}

}  // namespace tallyport
