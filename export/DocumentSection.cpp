#include "export/DocumentSection.h"

#include "config/DocumentCategories.h"
#include "export/ContractorSection.h"
#include "export/DocumentKinds.h"
#include "export/EdiFields.h"
#include "export/SectionOutput.h"
#include "support/CentralCodes.h"

#include <QHash>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

bool isCorrectionWithDifference(int kind) {
    return kind == dkInvoiceCorrection || kind == dkPrepaymentCorrection;
}
bool isCountedInTotals(int kind) {
    return kind == dkSalesInvoice || kind == dkInvoiceCorrection;
}
bool isPrepaymentKind(int kind) {
    return kind == dkPrepaymentInvoice || kind == dkPrepaymentCorrection;
}
bool hasJpkEntries(int kind) {
    return isCountedInTotals(kind) || isPrepaymentKind(kind);
}

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Categories for one section: looked up once per kind and payment form, not per document.
class CategoryCache {
public:
    explicit CategoryCache(const IniFile& ini) : m_ini(ini) {}

    const QString& category(int kind, int paymentType) {
        const auto key = std::pair(kind, paymentType);
        auto found = m_categories.constFind(key);
        if (found == m_categories.constEnd()) {
            found = m_categories.insert(key, RewizorKategoriaDok(m_ini, kind, paymentType));
        }
        return *found;
    }

private:
    const IniFile& m_ini;
    QHash<std::pair<int, int>, QString> m_categories;
};

// Appends comma-separated fields straight to the section: a list of a header's sixty-odd
// fields joined for every document cost an allocation per field and one per record.
class RecordAppender {
public:
    explicit RecordAppender(QString& text) : m_text(text) {}
    RecordAppender& operator<<(QStringView field) {
        if (!m_first) {
            m_text += u',';
        }
        m_first = false;
        m_text += field;
        return *this;
    }

private:
    QString& m_text;
    bool m_first = true;
};

// The document's amounts as the header carries them: a correction's are the change it makes.
struct DocumentAmounts {
    Money gross;
    Money net;
    Money vat;
    Money toPay;
};

void appendVatRowRecord(QString& text, const VatRow& row, const FormatFlags& flags) {
    const Money vat = row.Brutto - row.Netto;
    const Money prepaymentVat = row.BruttoPrzedplaty - row.NettoPrzedplaty;
    RecordAppender fields(text);
    fields << quoted(vatRateText(row.VATSymbol, row.VATProcent))
           << PoleKwota(vatRateValue(row.VATSymbol, row.VATProcent)) << PoleKwota(row.Netto)
           << PoleKwota(vat) << PoleKwota(row.Brutto);
    if (flags.RewizorWersjaZaliczki) {
        fields << PoleKwota(row.Netto) << PoleKwota(vat) << PoleKwota(row.Brutto)
               << PoleKwota(row.NettoPrzedplaty) << PoleKwota(prepaymentVat)
               << PoleKwota(row.BruttoPrzedplaty) << PoleKwota(row.NettoPrzedplaty)
               << PoleKwota(prepaymentVat) << PoleKwota(row.BruttoPrzedplaty);
    }
    if (flags.RewizorWersjaFakturaMarza) {
        fields << u"0.00" << u"0.00" << u"0.00" << u"0.00";
    }
}

class DocumentWriter {
public:
    DocumentWriter(const ExportOptions& options, SalesTotals& totals, TrailingLists& lists,
                   QIODevice& out)
        : m_out(out),
          m_section(m_out.text()),
          m_options(options),
          m_totals(totals),
          m_lists(lists),
          m_categories(options.categories) {}

    void write(const SalesDocument& document, const DocumentReads& reads) {
        const PaymentForm& payment = reads.paymentForm;
        DocumentAmounts amounts{document.RazemWartoscBrutto, document.RazemWartoscNetto,
                                document.RazemVAT, document.RazemDoZaplaty};
        if (isCountedInTotals(document.TypDok)) {
            m_totals.SprzBruttoFV += amounts.gross;
            m_totals.SprzNettoFV += amounts.net;
            m_totals.VATFV += amounts.vat;
        }

        QString correctedNumber;
        DateTime correctedDate;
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

        m_section += u"[NAGLOWEK]\r\n"_s;
        appendHeaderRecord(document, payment, reads.positionCount, amounts, correctedNumber,
                           correctedDate);
        m_section += u"\r\n\r\n"_s;
        writeVatRows(reads.vatRows);
        addListEntries(document, reads.gtuMarkers);
        m_out.pieceDone();
    }

    void flush() { m_out.flush(); }

private:
    void appendHeaderRecord(const SalesDocument& d, const PaymentForm& payment, int positionCount,
                            const DocumentAmounts& amounts, const QString& correctedNumber,
                            DateTime correctedDate) {
        const bool named = !d.KontrahNazwa.isEmpty();
        const auto contractor = [named](const QString& value) { return named ? value : QString(); };
        const QString code = contractorCode(m_options.EksportowacNIPjakoKodKontrah, d.KontrahNIP,
                                            d.KontrahLogo, d.KontrahNazwa, d.KontrahNazwaSkr);

        const FormatFlags& flags = m_options.flags;
        const bool transferVariant =
            !(flags.RewizorWersjaZaliczki || flags.RewizorWersjaFakturaMarza) ||
            flags.ExportModernFormat;
        const bool paidByTransfer = payment.Typ == ptTransfer;
        const Money paid = transferVariant || !paidByTransfer ? amounts.gross : Money();
        const QString creditName = PoleTekst(transferVariant ? u"przelew" : u"", 255);
        const Money credit = transferVariant && paidByTransfer ? amounts.gross : Money();
        const Money card = payment.Typ == ptCard ? amounts.gross : Money();
        const DateTime dueDate(d.DataWyst.days() + payment.TerminPL);

        RecordAppender f(m_section);
        f << quoted(RewizorTypDok(d.TypDok))                                               // 1
          << u"1"_s << (m_options.EksportowacStatusFiskalizacji ? u"0"_s : QString())      // 2, 3
          << TylkoZnaki(d.NrDok, false) << QString() << QString()                          // 4-6
          << quoted(d.NrDok) << quoted(correctedNumber) << PoleData(correctedDate)         // 7-9
          << QString() << QString()                                                        // 10, 11
          << PoleTekst(code, 20)                                                           // 12
          << PoleTekst(contractor(d.KontrahNazwaSkr), 40)                                  // 13
          << PoleTekst(contractor(d.KontrahNazwa), 255)                                    // 14
          << PoleTekst(contractor(d.KontrahMiejscowosc), 30)                               // 15
          << PoleTekst(contractor(d.KontrahKodPoczt), 6)                                   // 16
          << PoleTekst(contractor(d.KontrahUlicaNumer), 50)                                // 17
          << PoleTekst(contractor(d.KontrahNIP), 20)                                       // 18
          << PoleTekst(m_categories.category(d.TypDok, payment.Typ), 255)                  // 19
          << QString() << PoleTekst(m_options.NrMag, 255)                                  // 20, 21
          << PoleData(d.DataWyst) << PoleData(d.DataSprz) << PoleData(d.DataWyst)          // 22-24
          << QString::number(positionCount) << u"0"_s << QString()                         // 25-27
          << PoleKwota(amounts.net) << PoleKwota(amounts.vat) << PoleKwota(amounts.gross)  // 28-30
          << u"0.00"_s << QString() << QString()                                           // 31-33
          << quoted(RewizorFormaPlat(payment.Typ)) << PoleData(dueDate)                    // 34, 35
          << PoleKwota(paid) << PoleKwota(amounts.toPay)                                   // 36, 37
          << u"0"_s << u"0"_s << u"1"_s                                                    // 38-40
          << (isPrepaymentKind(d.TypDok) ? u"1"_s : u"0"_s) << QString()                   // 41, 42
          << PoleTekst(d.Odbiorca, 255) << QString()                                       // 43, 44
          << u"0.000"_s << u"0.000"_s << PoleTekst(u"PLN", 255) << u"1.00"_s               // 45-48
          << QString() << QString() << QString() << QString()                              // 49-52
          << u"0"_s << u"0"_s << u"0"_s                                                    // 53-55
          << PoleTekst(u"karta", 255) << PoleKwota(card)                                   // 56, 57
          << creditName << PoleKwota(credit)                                               // 58, 59
          << u"\"Polska\""_s << u"\"PL\""_s << u"0"_s;                                     // 60-62
    }

    void writeVatRows(const QList<VatRow>& rows) {
        if (rows.isEmpty()) {
            return;
        }
        m_section += u"[ZAWARTOSC]\r\n"_s;
        for (const VatRow& row : rows) {
            appendVatRowRecord(m_section, row, m_options.flags);
            m_section += u"\r\n"_s;
        }
        m_section += u"\r\n"_s;
    }

    void addListEntries(const SalesDocument& document, const GtuMarkers& gtuMarkers) {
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

    SectionOutput m_out;
    QString& m_section;  // the text m_out gathers
    const ExportOptions& m_options;
    SalesTotals& m_totals;
    TrailingLists& m_lists;
    CategoryCache m_categories;
};

}  // namespace

void EksportDokumentow(ExportSource& source, const ExportOptions& options, SalesTotals& totals,
                       TrailingLists& lists, ExportProgress& progress, QIODevice& out) {
    DocumentWriter writer(options, totals, lists, out);
    progress.setTotal(source.documentCount());
    source.forEachDocument([&](const SalesDocument& document, const DocumentReads& reads) {
        progress.checkCancel();
        writer.write(document, reads);
        progress.documentWritten();
    });
    writer.flush();
}

}  // namespace tallyport
