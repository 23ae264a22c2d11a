/*
 * Tests EksportDokumentow by feeding invoices from an in-memory source and a t.ini in a temporary
 * folder, then checking the text the exporter hands to its sink. The fixture joins every piece the
 * sink receives into one string. headers() splits that string on CRLF and turns the line after
 * each [NAGLOWEK] marker into a list of comma-separated fields. The sales totals and trailing
 * lists are fixture members that persist across section() calls, so a test that exports twice and
 * checks lists clears them in between.
 */
#include "export/DocumentSection.h"
#include "tests/common/TempDir.h"
#include "tests/export/MemorySource.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/Values.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

using test::at;
using test::money;

// Builds a kind 1 invoice whose amounts agree (100 net + 23 VAT = 123 gross and due); the tests
// copy it and change only the fields under test.
SalesDocument cashInvoice(qint64 id) {
    SalesDocument d;
    d.ID = id;
    d.TypDok = 1;
    // The expected record shows only this number's digits, 00120324, as field 4, and the full
    // number as field 7.
    d.NrDok = u"FV/0012/03/24"_s;
    d.KontrahNazwa = u"Kowalski Jan"_s;
    d.KontrahNazwaSkr = u"KOWALSKI"_s;
    d.KontrahMiejscowosc = u"Warszawa"_s;
    d.KontrahKodPoczt = u"00-950"_s;
    d.KontrahUlicaNumer = u"Prosta 1"_s;
    d.KontrahNIP = u"5213000000"_s;
    d.DataWyst = at(2024, 3, 5, 8, 0);
    d.DataSprz = at(2024, 3, 4);
    // The comma must not reach the comma-separated record: the expected field 44 reads "Odbiorca
    // Jan", with the comma turned into a space.
    d.Odbiorca = u"Odbiorca, Jan"_s;
    d.RazemWartoscBrutto = money("123");
    d.RazemWartoscNetto = money("100");
    d.RazemVAT = money("23");
    d.RazemDoZaplaty = money("123");
    return d;
}

class DocumentSectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Maps the FV-Gotowka category to a name that shows as field 19; a test that rewrites
        // t.ini before section() loses this entry, and field 19 then comes out empty.
        dir.write(u"t.ini"_s, "[Kategorie Dokumentow]\r\nFV-Gotowka=Sprzeda\xBF got\xF3wkowa\r\n");
    }

    // The payment form holds a name, a term in days and a payment type, keyed by the document ID,
    // and two positions are registered. The expected record shows the 2 as field 25. The default
    // 14-day term added to the 5 March issue date gives 20240319000000 as field 35.
    void addDocument(const SalesDocument& document, int paymentType = 1, int term = 14) {
        source.documents << document;
        source.paymentForms.insert(document.ID, {u"Gotówka"_s, term, paymentType});
        source.positionCounts.insert(document.ID, 2);
    }

    // t.ini is re-read on every call, so content written after SetUp takes effect. The revision
    // number selects the format flags, and "01" becomes field 21 of each header.
    QString section(int rewizorFormat) {
        const IniFile ini(dir.filePath(u"t.ini"_s));
        const DocumentOptions options{FormatFlags::fromRewizorFormat(rewizorFormat), false,
                                      u"01"_s};
        QString text;
        ExportProgress progress(observer);
        EksportDokumentow(source, ini, options, totals, lists, progress,
                          [&text](QStringView piece) { text += piece; });
        return text;
    }

    // The header fields of every document of the section, numbered from 1 as in the record.
    QList<QStringList> headers(int rewizorFormat) {
        QList<QStringList> result;
        const QStringList lines = section(rewizorFormat).split(u"\r\n"_s);
        // Stopping one line before the end keeps lines[i + 1] in range; a marker on the last line
        // yields no header.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == u"[NAGLOWEK]") {
                // The empty string in front puts field n at index n, matching the record's own
                // numbering.
                result << (QStringList{QString()} + lines[i + 1].split(u','));
            }
        }
        return result;
    }

    test::TempDir dir;
    test::MemorySource source;
    SalesTotals totals;
    TrailingLists lists;
    ExportObserver observer;
};

TEST_F(DocumentSectionTest, InvoiceHeaderAndVatRows) {
    addDocument(cashInvoice(1));
    // Each row gives a rate flag, a rate, gross and net. The VAT column is not supplied; the
    // expected 23.00 is 123 − 100. Flag 64 prints as "zw" with rate value -1.00 and 0.00 VAT on 10
    // net and 10 gross.
    source.vat.insert(1, {{0, 23, money("123"), money("100"), {}, {}},
                          {64, 0, money("10"), money("10"), {}, {}}});

    EXPECT_EQ(section(0),
              u"[NAGLOWEK]\r\n"
              u"\"FS\",1,0,00120324,,,\"FV/0012/03/24\",\"\",,,,\"KOWALSKI\",\"KOWALSKI\","
              u"\"Kowalski Jan\",\"Warszawa\",\"00-950\",\"Prosta 1\",\"5213000000\","
              u"\"Sprzedaż gotówkowa\",,\"01\",20240305000000,20240304000000,20240305000000,2,0,,"
              u"100.00,23.00,123.00,0.00,,,\"gotówka\",20240319000000,123.00,123.00,0,0,1,0,,"
              u"\"Odbiorca  Jan\",,0.000,0.000,\"PLN\",1.00,,,,,0,0,0,\"karta\",0.00,\"przelew\","
              u"0.00,\"Polska\",\"PL\",0\r\n"
              u"\r\n"
              u"[ZAWARTOSC]\r\n"
              u"\"23\",23.00,100.00,23.00,123.00\r\n"
              u"\"zw\",-1.00,10.00,0.00,10.00\r\n"
              u"\r\n");
    EXPECT_EQ(headers(0).front().size(), 63);  // 62 fields after the placeholder
}

// A long section reaches the sink in several pieces, each of whole documents.
TEST_F(DocumentSectionTest, LongSectionArrivesInPiecesOfWholeDocuments) {
    // Two thousand documents make the section long enough that the exporter calls the sink more
    // than once.
    for (qint64 id = 1; id <= 2000; ++id) {
        addDocument(cashInvoice(id));
        source.vat.insert(id, {{0, 23, money("123"), money("100"), {}, {}}});
    }
    const IniFile ini(dir.filePath(u"t.ini"_s));
    const DocumentOptions options{FormatFlags::fromRewizorFormat(4), false, u"01"_s};
    QStringList pieces;
    ExportProgress progress(observer);
    EksportDokumentow(source, ini, options, totals, lists, progress,
                      [&pieces](QStringView piece) { pieces.append(piece.toString()); });
    // Every piece starting with a header marker and ending with the blank line shows that no
    // document is split across two pieces.
    ASSERT_GT(pieces.size(), 1);
    for (const QString& piece : pieces) {
        EXPECT_TRUE(piece.startsWith(u"[NAGLOWEK]\r\n"_s));
        EXPECT_TRUE(piece.endsWith(u"\r\n\r\n"_s));
    }
    // The header count across all pieces shows that no document is lost or repeated.
    EXPECT_EQ(pieces.join(QString()).count(u"[NAGLOWEK]"_s), 2000);
}

// The table's fields show how the payment columns change with the revision. Revision 0 names
// "przelew" in field 58 and, for type 2, repeats the amount in field 59. Revision 1 leaves field
// 58 empty and writes 0.00 paid for a transfer. Only the card type fills field 57 with the amount.
// Type 3 gives no payment word.
TEST_F(DocumentSectionTest, PaymentFieldsFollowTheFormatRevision) {
    const struct {
        int format;
        int paymentType;
        const char16_t* word;        // field 34
        const char16_t* paid;        // 36
        const char16_t* card;        // 57
        const char16_t* creditName;  // 58
        const char16_t* credit;      // 59
    } cases[] = {
        {0, 1, u"\"gotówka\"", u"123.00", u"0.00", u"\"przelew\"", u"0.00"},
        {0, 2, u"\"przelew\"", u"123.00", u"0.00", u"\"przelew\"", u"123.00"},
        {0, 3, u"\"\"", u"123.00", u"0.00", u"\"przelew\"", u"0.00"},
        {1, 1, u"\"gotówka\"", u"123.00", u"0.00", u"\"\"", u"0.00"},
        {1, 2, u"\"przelew\"", u"0.00", u"0.00", u"\"\"", u"0.00"},
        {3, 4, u"\"karta\"", u"123.00", u"123.00", u"\"\"", u"0.00"},
        {4, 2, u"\"przelew\"", u"123.00", u"0.00", u"\"przelew\"", u"123.00"},
        {4, 8, u"\"czek\"", u"123.00", u"0.00", u"\"przelew\"", u"0.00"},
    };
    for (const auto& c : cases) {
        // Resetting the source leaves exactly one document per case, so front() is that case's
        // header.
        source = {};
        addDocument(cashInvoice(1), c.paymentType);
        const QStringList f = headers(c.format).front();
        const std::string label =
            "format " + std::to_string(c.format) + " type " + std::to_string(c.paymentType);
        EXPECT_EQ(f[34], QStringView(c.word)) << label;
        EXPECT_EQ(f[36], QStringView(c.paid)) << label;
        // Field 56 is "karta" in every revision and payment type the table covers.
        EXPECT_EQ(f[56], u"\"karta\"") << label;
        EXPECT_EQ(f[57], QStringView(c.card)) << label;
        EXPECT_EQ(f[58], QStringView(c.creditName)) << label;
        EXPECT_EQ(f[59], QStringView(c.credit)) << label;
    }
}

TEST_F(DocumentSectionTest, CorrectionsCarryTheDifferenceButTotalsTheirOwnAmounts) {
    SalesDocument correction = cashInvoice(2);
    correction.TypDok = 10;
    correction.NrDok = u"FK/1/24"_s;
    correction.PrevID = 90;
    correction.RazemWartoscBrutto = money("150");
    correction.RazemWartoscNetto = money("121.95");
    correction.RazemVAT = money("28.05");
    correction.RazemDoZaplaty = money("150");
    // Document 90's earlier state holds the issue date, the number, then gross 200, net 162.60,
    // VAT 37.40 and due 180.
    source.correctedDocuments.insert(90, {at(2024, 2, 10, 9, 0), u"FV/7/24"_s, money("200"),
                                          money("162.60"), money("37.40"), money("180")});

    SalesDocument prepaymentCorrection = correction;
    prepaymentCorrection.ID = 3;
    prepaymentCorrection.TypDok = 49;

    SalesDocument withoutPrev = correction;
    withoutPrev.ID = 4;
    withoutPrev.PrevID = 0;

    SalesDocument prevNotFound = correction;
    prevNotFound.ID = 5;
    prevNotFound.PrevID = 91;

    SalesDocument fvzCorrection = correction;
    fvzCorrection.ID = 6;
    fvzCorrection.TypDok = 67;

    // IDs 2 to 6 carry kinds 10, 49, 10, 10 and 67. Documents 4 and 5 are kind 10 without a usable
    // earlier state.
    for (const SalesDocument& d :
         {correction, prepaymentCorrection, withoutPrev, prevNotFound, fvzCorrection}) {
        addDocument(d);
    }
    const QList<QStringList> h = headers(3);
    ASSERT_EQ(h.size(), 5);

    // kind 10 with its earlier state: the change, the earlier number and date
    EXPECT_EQ(h[0][1], u"\"KFS\"");
    EXPECT_EQ(h[0][8], u"\"FV/7/24\"");
    EXPECT_EQ(h[0][9], u"20240210000000");
    // The change is the new amount minus the earlier one. Net is 121.95 − 162.60 = −40.65, VAT is
    // 28.05 − 37.40 = −9.35, gross is 150 − 200 = −50 and due is 150 − 180 = −30.
    EXPECT_EQ((QStringList{h[0][28], h[0][29], h[0][30], h[0][37]}),
              (QStringList{u"-40.65"_s, u"-9.35"_s, u"-50.00"_s, u"-30.00"_s}));
    // kind 49: the same change, the prepayment flag
    EXPECT_EQ(h[1][30], u"-50.00");
    EXPECT_EQ(h[1][41], u"1");
    // no earlier state, or one that is not found: amounts as stored
    for (int i : {2, 3}) {
        EXPECT_EQ(h[i][8], u"\"\"");
        EXPECT_EQ(h[i][9], u"");
        EXPECT_EQ(h[i][30], u"150.00");
    }
    // kind 67: no kind code, no difference, no split-payment or JPK entry
    EXPECT_EQ(h[4][1], u"\"\"");
    EXPECT_EQ(h[4][30], u"150.00");
    EXPECT_EQ(h[4][19], u"\"Sprzedaż gotówkowa\"");  // FKOR falls back to FV-Gotowka

    // Only kinds 1 and 10 count, with their own stored amounts.
    EXPECT_EQ(totals.SprzBruttoFV, money("450"));
    EXPECT_EQ(totals.SprzNettoFV, money("365.85"));
    EXPECT_EQ(totals.VATFV, money("84.15"));
    // All five documents reach DataZakList, but only four reach the split-payment and JPK lists,
    // because kind 67 is left out of both.
    EXPECT_EQ(lists.DataZakList.lines().count(u"\r\n"), 5);
    EXPECT_EQ(lists.MPPList.lines().count(u"\r\n"), 4);
    EXPECT_EQ(lists.JPKList.lines().count(u"\r\n"), 4);
}

TEST_F(DocumentSectionTest, NamelessContractorAndFiscalStatusOff) {
    // This replaces the whole of t.ini, which removes the category entry as well as switching the
    // fiscal status off. The expected header then has field 3 empty where revision 0 otherwise
    // writes 0.
    dir.write(u"t.ini"_s, "[Zadania]\r\nEksportowacStatusFiskalizacji=0\r\n");
    SalesDocument d = cashInvoice(1);
    d.KontrahNazwa.clear();
    addDocument(d);
    const QString text = section(0);
    EXPECT_TRUE(text.startsWith(u"[NAGLOWEK]\r\n\"FS\",1,,00120324,"));
    const QStringList f = headers(0).front();
    // With the full name cleared, fields 12 to 18 come out empty, even though the short name,
    // address and tax number are still set.
    for (int i = 12; i <= 18; ++i) {
        EXPECT_EQ(f[i], u"\"\"") << i;
    }
    EXPECT_EQ(f[19], u"\"\"");  // no category configured
    // No VAT rows: the next document, if any, follows the header's empty line.
    EXPECT_FALSE(text.contains(u"[ZAWARTOSC]"));
    EXPECT_TRUE(text.endsWith(u",\"Polska\",\"PL\",0\r\n\r\n"));
}

TEST_F(DocumentSectionTest, VatRowsLengthenWithTheRevision) {
    addDocument(cashInvoice(1));
    // The row carries two gross/net pairs, 246/200 and 123/100. Revision 0 prints only the first
    // pair with its VAT. Revision 1 adds the first pair again and the second pair twice. Revision
    // 2 adds four zero columns, and revision 4 matches revision 2.
    source.vat.insert(1, {{0, 23, money("246"), money("200"), money("123"), money("100")}});
    const auto vatLine = [this](int format) {
        const QString text = section(format);
        // This takes the first line after the first [ZAWARTOSC] marker, which is the only VAT row
        // here.
        return text.section(u"[ZAWARTOSC]\r\n"_s, 1).section(u"\r\n"_s, 0, 0);
    };
    EXPECT_EQ(vatLine(0), u"\"23\",23.00,200.00,46.00,246.00");
    EXPECT_EQ(vatLine(1),
              u"\"23\",23.00,200.00,46.00,246.00,200.00,46.00,246.00,100.00,23.00,123.00,100.00,"
              u"23.00,123.00");
    EXPECT_EQ(vatLine(2),
              u"\"23\",23.00,200.00,46.00,246.00,200.00,46.00,246.00,100.00,23.00,123.00,100.00,"
              u"23.00,123.00,0.00,0.00,0.00,0.00");
    EXPECT_EQ(vatLine(4), vatLine(2));
}

TEST_F(DocumentSectionTest, ListsAreFedByRevisionAndKsefStatus) {
    SalesDocument d = cashInvoice(1);
    d.SplitPayment = 1;
    d.KSEF = 5;
    d.NRKSEF = u"5213000000-20240305-ABC"_s;
    d.DATAWYSTAWIENIA = d.DataWyst;
    d.DATANADANIAKSEF = d.DataWyst;
    addDocument(d);

    // At revision 2 the document reaches DataZakList, as its kind code and number with the sale
    // date, and the KSeF list, but not the split-payment or JPK lists.
    section(2);
    EXPECT_EQ(lists.DataZakList.lines(), u"\"FS FV/0012/03/24\",20240304000000\r\n"_s);
    EXPECT_TRUE(lists.MPPList.isEmpty());
    EXPECT_TRUE(lists.JPKList.isEmpty());
    EXPECT_EQ(lists.KsefAllDocList.lines(),
              u"\"FS FV/0012/03/24\",5213000000-20240305-ABC,0,20240305000000,ONLINE ACCEPT\r\n"_s);

    // Cleared so that the revision 3 checks see only that run's lines.
    lists = {};
    section(3);
    EXPECT_EQ(lists.MPPList.lines(), u"\"FS FV/0012/03/24\",1\r\n"_s);
    EXPECT_EQ(lists.JPKList.lines().count(u"\r\n"), 1);
}

}  // namespace
}  // namespace tallyport
