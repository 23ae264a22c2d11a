/*
 * Runs TdmExport over a fixture database loaded from documents.sql. The export walks the sales
 * documents of a period together with their side reads, then the contractor register.
 * describeExport flattens every value the export gives into text, so the walks made over different
 * connection ways can be compared. The fixture class loads schema and data for each test and owns
 * one TdmExport over the session. The tests cover period bounds and order, document sums, payment
 * forms, earlier states of corrections, line counts, GTU markers, VAT rows with prepayments,
 * chunked reading, the contractor register, errors, and the module's own read transaction.
 */
#include "source/TdmExport.h"

#include "schema/Schema.h"
#include "sql/access/TOraScript.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"
#include "tests/common/TestDatabase.h"
#include "tests/common/Values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace tallyport {

// Readable failure messages for the value types.
void PrintTo(Money value, std::ostream* out) {
    *out << value.units() << "/10000";
}
// ISO form with milliseconds, because the period bounds tested here differ by one millisecond.
void PrintTo(DateTime value, std::ostream* out) {
    *out << value.toQDateTime().toString(Qt::ISODateWithMs).toStdString();
}

namespace {

using namespace Qt::StringLiterals;
using test::TestDatabase;

// The central schema and the documents of the fixture file, in one transaction.
void createFixture(TOraSession& session) {
    // The schema is made first. The fixture rows then go in as one script committed together.
    createCentralSchema(session);
    QFile file(QDir(QStringLiteral(TALLYPORT_SOURCE_TEST_DIR)).filePath(u"documents.sql"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TOraScript script(&session);
    script.SetSQL(QString::fromUtf8(file.readAll()));
    session.StartTransaction();
    script.Execute();
    session.Commit();
}

using test::at;
using test::money;

// Both ends of March are inclusive, down to the millisecond.
constexpr const char* kMarchFrom = "2024-03-01 00:00:00.000";
constexpr const char* kMarchTo = "2024-03-31 23:59:59.999";

// Every value the module gives for a period, with the per-document reads made while the
// document list is open, as the export makes them.
QString describeExport(TdmExport& source, DateTime from, DateTime to) {
    QString text;
    QTextStream out(&text);
    // A zero DateTime prints as "-", so an absent date reads alike on every engine.
    const auto when = [](DateTime value) {
        return value.isZero() ? u"-"_s : value.toQDateTime().toString(Qt::ISODateWithMs);
    };
    source.setDataOd(from);
    source.setDataDo(to);
    source.forEachDocument([&](const SalesDocument& d, const DocumentReads& reads) {
        out << d.ID << '|' << d.NrDok << '|' << d.TypDok << '|' << d.KontrahLogo << '|'
            << d.KontrahNazwa << '|' << d.KontrahNazwaSkr << '|' << d.KontrahMiejscowosc << '|'
            << d.KontrahKodPoczt << '|' << d.KontrahUlicaNumer << '|' << d.KontrahNIP << '|'
            << d.Powiazana << '|' << when(d.DataWyst) << '|' << when(d.DataSprz) << '|'
            << d.Odbiorca << '|' << d.RazemWartoscBrutto.units() << '|'
            << d.RazemWartoscNetto.units() << '|' << d.RazemVAT.units() << '|'
            << d.RazemDoZaplaty.units() << '|' << d.PrevID << '|' << d.SplitPayment << '|'
            << d.NRKSEF << '|' << when(d.DATANADANIAKSEF) << '|' << d.KSEF << '|'
            << when(d.DATAWYSTAWIENIA) << '\n';
        const PaymentForm& form = reads.paymentForm;
        out << "  form " << form.Nazwa << '|' << form.TerminPL << '|' << form.Typ << '\n';
        // The earlier state is printed only for a correction, meaning one with a non-zero PrevID,
        // and only when it was read.
        if (d.PrevID != 0) {
            if (const auto& before = reads.correctedDocument) {
                out << "  before " << before->DoNrDok << '|' << when(before->DoDataWyst) << '|'
                    << before->DoRazemWartoscBrutto.units() << '|'
                    << before->DoRazemWartoscNetto.units() << '|' << before->DoRazemVAT.units()
                    << '|' << before->DoRazemDoZaplaty.units() << '\n';
            }
        }
        out << "  lines " << reads.positionCount << '\n';
        for (const VatRow& row : reads.vatRows) {
            out << "  vat " << row.VATSymbol << '|' << row.VATProcent << '|' << row.Brutto.units()
                << '|' << row.Netto.units() << '|' << row.BruttoPrzedplaty.units() << '|'
                << row.NettoPrzedplaty.units() << '\n';
        }
        out << "  gtu";
        for (int marker : reads.gtuMarkers) {
            out << ' ' << marker;
        }
        out << '\n';
    });
    // Contractors follow the documents in the same text, so one comparison covers both walks.
    source.forEachContractor([&](const Contractor& c) {
        out << "contractor " << c.Nazwa << '|' << c.NazwaSkr << '|' << c.Miejscowosc << '|'
            << c.KodPoczt << '|' << c.UlicaNumer << '|' << c.NIP << '|' << c.Regon << '|' << c.Logo
            << '|' << c.Rodzaj << '|' << c.Telefon << '|' << c.Email << '|' << c.Konto << '|'
            << c.KodKraju << '\n';
    });
    // Flushed so that everything buffered reaches text before it is returned.
    out.flush();
    return text;
}

// SetUp loads the fixture and makes the module only when the connection way is not skipped;
// otherwise m_source stays null.
class TdmExportTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        createFixture(session());
        m_source = std::make_unique<TdmExport>(session());
    }

    void TearDown() override {
        // Reset first, so the module ends its own read transaction while the session is still
        // open.
        m_source.reset();
        EngineTest::TearDown();
    }

    void setPeriod(const char* from, const char* to) {
        m_source->setDataOd(at(from));
        m_source->setDataDo(at(to));
    }

    // Collects the headers only and ignores the side reads.
    std::vector<SalesDocument> documents() {
        std::vector<SalesDocument> all;
        m_source->forEachDocument(
            [&all](const SalesDocument& d, const DocumentReads&) { all.push_back(d); });
        return all;
    }

    struct Walked {
        SalesDocument document;
        DocumentReads reads;
    };

    // Copies each March document with its reads under its ID, so a case can look documents up in
    // any order.
    std::map<qint64, Walked> marchDocumentsById() {
        setPeriod(kMarchFrom, kMarchTo);
        std::map<qint64, Walked> byId;
        m_source->forEachDocument([&byId](const SalesDocument& d, const DocumentReads& reads) {
            byId.emplace(d.ID, Walked{d, reads});
        });
        return byId;
    }

    std::unique_ptr<TdmExport> m_source;
};

// Both ends are included to the millisecond. Not listed: documents without a number (106,
// 107), of stations (113, 115), of other kinds (114). 109 and 110 share their instant.
TEST_P(TdmExportTest, DocumentsOfThePeriodInOrderOfIssueAndKey) {
    struct Case {
        const char* from;
        const char* to;
        std::vector<qint64> ids;
    };
    // Moving either end by one millisecond drops 101 and 102, which lie exactly on the bounds. A
    // range that touches 29 February picks up 104, and a zero-length range on 1 April holds only
    // 105.
    const Case cases[] = {
        {kMarchFrom, kMarchTo, {101, 108, 109, 110, 111, 112, 102}},
        {"2024-03-01 00:00:00.001", "2024-03-31 23:59:59.998", {108, 109, 110, 111, 112}},
        {"2024-02-29 23:59:59.999", "2024-03-01 00:00:00.000", {104, 101}},
        {"2024-04-01 00:00:00.000", "2024-04-01 00:00:00.000", {105}},
    };
    for (const Case& c : cases) {
        setPeriod(c.from, c.to);
        std::vector<qint64> ids;
        for (const SalesDocument& d : documents()) {
            ids.push_back(d.ID);
        }
        EXPECT_EQ(ids, c.ids) << c.from << " to " << c.to;
    }
}

TEST_P(TdmExportTest, DocumentRowsCarryThePayerOrBuyerAndTheSums) {
    struct Case {
        qint64 id;
        QString logo;
        QString name;
        int related;
        const char* gross;
        const char* net;
        const char* vat;
        const char* toPay;
    };
    const Case cases[] = {
        // buyer; deposit 10.00 outside the sales sums but owed, less 100.00 paid
        {101, u"ALFA"_s, u"Alfa sp. z o.o."_s, 0, "123.00", "100.00", "23.00", "33.00"},
        // the related payer (OPCJE 2049), whose LOGO is null, instead of the buyer
        {102, QString(), u"Beta SA"_s, 1, "160.80", "131.95", "28.85", "160.80"},
        // payer 0 means none; OPCJE 6144 has the bit; 246.00 + 0.10 + 0.20 rounds exactly
        {108, u"ETA"_s, u"Eta"_s, 1, "246.30", "200.28", "46.02", "246.30"},
        // OPCJE 4096 does not have the bit
        {110, u"THETA"_s, u"Theta"_s, 0, "477.00", "400.00", "77.00", "277.00"},
        // no contractor, no VAT rows
        {111, QString(), QString(), 0, "0", "0", "0", "0"},
    };
    // One walk serves every case, because the side reads are kept with each document.
    const std::map<qint64, Walked> byId = marchDocumentsById();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SalesDocument& d = byId.at(c.id).document;
        EXPECT_EQ(d.KontrahLogo, c.logo);
        EXPECT_EQ(d.KontrahNazwa, c.name);
        EXPECT_EQ(d.Powiazana, c.related);
        EXPECT_EQ(d.RazemWartoscBrutto, money(c.gross));
        EXPECT_EQ(d.RazemWartoscNetto, money(c.net));
        EXPECT_EQ(d.RazemVAT, money(c.vat));
        EXPECT_EQ(d.RazemDoZaplaty, money(c.toPay));
    }

    // Besides the sums, the invoice carries the buyer's address fields, both issue dates, the sale
    // date, the receiver, and the KSEF, NRKSEF and DATANADANIAKSEF fields.
    const SalesDocument& invoice = byId.at(101).document;
    EXPECT_EQ(invoice.NrDok, u"FV/1/03/24"_s);
    EXPECT_EQ(invoice.TypDok, 1);
    EXPECT_EQ(invoice.KontrahNazwaSkr, u"Alfa"_s);
    EXPECT_EQ(invoice.KontrahMiejscowosc, u"Kraków"_s);
    EXPECT_EQ(invoice.KontrahKodPoczt, u"30-001"_s);
    EXPECT_EQ(invoice.KontrahUlicaNumer, u"Długa 1"_s);
    EXPECT_EQ(invoice.KontrahNIP, u"111-222-33-44"_s);
    EXPECT_EQ(invoice.DataWyst, at(kMarchFrom));
    EXPECT_EQ(invoice.DATAWYSTAWIENIA, at(kMarchFrom));
    EXPECT_EQ(invoice.DataSprz, at("2024-02-28 00:00:00.000"));
    EXPECT_EQ(invoice.Odbiorca, u"Jan Nowak"_s);
    EXPECT_EQ(invoice.KSEF, 5);
    EXPECT_EQ(invoice.NRKSEF, u"5550001111-20240301-ABCDEF-01"_s);
    EXPECT_EQ(invoice.DATANADANIAKSEF, at("2024-03-01 08:00:00.000"));
    EXPECT_EQ(invoice.PrevID, 0);
    EXPECT_EQ(invoice.SplitPayment, 0);

    // The correction has no sale date and no NRKSEF, which show as a zero DateTime and an empty
    // string, and it names 103 as its earlier state.
    const SalesDocument& correction = byId.at(102).document;
    EXPECT_EQ(correction.KontrahMiejscowosc, u"Gdańsk"_s);
    EXPECT_EQ(correction.PrevID, 103);
    EXPECT_EQ(correction.DataWyst, at(kMarchTo));
    EXPECT_TRUE(correction.DataSprz.isZero());
    EXPECT_TRUE(correction.NRKSEF.isEmpty());
    EXPECT_TRUE(correction.DATANADANIAKSEF.isZero());
    EXPECT_EQ(byId.at(110).document.SplitPayment, 1);
}

// The first recorded payment form is taken. A document with none gets an empty name and zeros.
TEST_P(TdmExportTest, PaymentFormIsTheFirstRecordedOrNone) {
    const std::map<qint64, Walked> byId = marchDocumentsById();
    const PaymentForm& first = byId.at(101).reads.paymentForm;
    EXPECT_EQ(first.Nazwa, u"przelew"_s);
    EXPECT_EQ(first.TerminPL, 14);
    EXPECT_EQ(first.Typ, 2);

    const PaymentForm& card = byId.at(110).reads.paymentForm;
    EXPECT_EQ(card.Nazwa, u"karta"_s);
    EXPECT_EQ(card.TerminPL, 7);
    EXPECT_EQ(card.Typ, 4);

    const PaymentForm& none = byId.at(111).reads.paymentForm;
    EXPECT_TRUE(none.Nazwa.isEmpty());
    EXPECT_EQ(none.TerminPL, 0);
    EXPECT_EQ(none.Typ, 0);
}

TEST_P(TdmExportTest, CorrectedDocumentOnlyOfTheHeadOffice) {
    const std::map<qint64, Walked> byId = marchDocumentsById();
    // Document 102 corrects 103, whose number, date and sums are read.
    const std::optional<CorrectedDocument>& before = byId.at(102).reads.correctedDocument;
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->DoNrDok, u"FKOR/1/03/24"_s);
    EXPECT_EQ(before->DoDataWyst, at("2024-02-15 09:30:00.000"));
    // Every VAT row, the 5% rate included; 50.00 paid.
    EXPECT_EQ(before->DoRazemWartoscBrutto, money("221.00"));
    EXPECT_EQ(before->DoRazemWartoscNetto, money("182.60"));
    EXPECT_EQ(before->DoRazemVAT, money("38.40"));
    EXPECT_EQ(before->DoRazemDoZaplaty, money("171.00"));

    EXPECT_FALSE(byId.at(112).reads.correctedDocument.has_value()) << "a station's document";
}

TEST_P(TdmExportTest, LineCountAndGtuMarkers) {
    struct Case {
        qint64 id;
        int lines;
        GtuMarkers markers;
    };
    const Case cases[] = {
        {101, 3, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},  // one line has no GTU row
        {110, 2, {}},                                       // lines without markers
        {111, 0, {}},                                       // no lines, no row
    };
    // Documents 101, 110 and 111 are looked up in the March walk.
    const std::map<qint64, Walked> byId = marchDocumentsById();
    for (const Case& c : cases) {
        const DocumentReads& reads = byId.at(c.id).reads;
        EXPECT_EQ(reads.positionCount, c.lines) << c.id;
        EXPECT_EQ(reads.gtuMarkers, c.markers) << c.id;
    }
}

TEST_P(TdmExportTest, VatTableWithPrepaymentsAndCorrectionDifferences) {
    struct Row {
        int symbol;
        int percent;
        const char* gross;
        const char* net;
        const char* prepaidGross;
        const char* prepaidNet;
    };
    struct Case {
        qint64 id;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        // the deposit rate is a row like any other
        {101, {{1, 23, "123.00", "100.00", "0", "0"}, {128, 0, "10.00", "10.00", "0", "0"}}},
        // less the earlier state 103: rates on either side only; 103 settled 10.80 at 8% of
        // a prepayment issued before 102 (though after 103)
        {102,
         {{1, 23, "-50.00", "-40.65", "0", "0"},
          {2, 8, "10.80", "10.00", "-10.80", "-10.00"},
          {3, 5, "-21.00", "-20.00", "0", "0"}}},
        // 100.00 at 23%: net 100.00 - round(18.699..., 2); 109's 61.50 issued at the same
        // instant is left out; 5% settled though not sold
        {110,
         {{1, 23, "369.00", "300.00", "100.00", "81.30"},
          {2, 8, "108.00", "100.00", "54.00", "50.00"},
          {3, 5, "0", "0", "21.00", "20.00"}}},
        {111, {}},
    };
    // A row count that differs stops the case before any element is compared.
    const std::map<qint64, Walked> byId = marchDocumentsById();
    for (const Case& c : cases) {
        const QList<VatRow>& rows = byId.at(c.id).reads.vatRows;
        ASSERT_EQ(rows.size(), static_cast<qsizetype>(c.rows.size())) << c.id;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << c.id << " row " << i);
            const VatRow& row = rows[static_cast<qsizetype>(i)];
            const Row& expected = c.rows[i];
            EXPECT_EQ(row.VATSymbol, expected.symbol);
            EXPECT_EQ(row.VATProcent, expected.percent);
            EXPECT_EQ(row.Brutto, money(expected.gross));
            EXPECT_EQ(row.Netto, money(expected.net));
            EXPECT_EQ(row.BruttoPrzedplaty, money(expected.prepaidGross));
            EXPECT_EQ(row.NettoPrzedplaty, money(expected.prepaidNet));
        }
    }
}

// Inserts `rows` value lists into `table` a few hundred at a time.
void insertRows(TOraSession& session, const QString& head, const QStringList& rows) {
    for (qsizetype first = 0; first < rows.size(); first += 500) {
        session.ExecSQL(head + u" VALUES "_s + rows.mid(first, 500).join(u','));
    }
}

// A period of several chunks, each read a key list at a time: every document's side rows and
// the earlier states it names (some in an earlier chunk, some in the same) reach the document,
// and nothing of another.
TEST_P(TdmExportTest, LongPeriodIsReadChunkByChunk) {
    // Chunks of several key lists each: three chunks and more.
    constexpr int kDocuments = 10000;
    constexpr int kBack = 4500;  // how far back a correction's earlier state lies
    constexpr qint64 kFirstId = 100000;
    QStringList headers, vat, payments, lines;
    for (int i = 0; i < kDocuments; ++i) {
        const qint64 id = kFirstId + i;
        // From document 4500 on, every fifth one is a correction with TYPDOK 10. An odd one points
        // to the document just before it, so its earlier state falls in the same chunk. An even
        // one points 4500 back, into an earlier chunk.
        const bool correction = i >= kBack && i % 5 == 0;
        headers << u"(%1, 'D%2', %3, 1, %4, '2030-01-01 00:00:00.000', 0)"_s.arg(id)
                       .arg(i)
                       .arg(correction ? 10 : 1)
                       .arg(correction ? QString::number(id - (i % 2 ? 1 : kBack)) : u"NULL"_s);
        // One VAT row each, with gross and net both equal to i.
        vat << u"(%1, %1, 1, 1, 23, %2, %2)"_s.arg(id).arg(i);
        // Only odd documents get a payment, of 1.
        if (i % 2 == 1) {
            payments << u"(%1, %1, 1)"_s.arg(id);
        }
        lines << u"(%1, %1, 501)"_s.arg(id);
    }
    insertRows(session(),
               u"INSERT INTO NAGLDOKROZCH (NAGLDOKROZCHID, NRDOK, TYPDOK, KONTRAHENTID, PREVID, "
               u"DATAWYSTAWIENIA, STACJAID)"_s,
               headers);
    insertRows(session(),
               u"INSERT INTO VATDOKROZCH (VATDOKROZCHID, NAGLDOKROZCHID, VATID, VATSYMBOL, "
               u"VATPROCENT, BRUTTO, NETTO)"_s,
               vat);
    insertRows(session(), u"INSERT INTO PLATNOSCI (PLATNOSCIID, NAGLDOKROZCHID, WARTOSC)"_s,
               payments);
    insertRows(session(), u"INSERT INTO POZDOKROZCH (POZDOKROZCHID, NAGLDOKROZCHID, POZTOWID)"_s,
               lines);

    // All documents share one instant, so their order falls to the key.
    setPeriod("2030-01-01 00:00:00.000", "2030-01-01 00:00:00.000");
    EXPECT_EQ(m_source->documentCount(), kDocuments);
    qint64 expectedId = kFirstId;
    m_source->forEachDocument([&](const SalesDocument& d, const DocumentReads& reads) {
        // An ASSERT inside the callback leaves only this call. The count check after the walk
        // catches a walk that skipped or repeated a document.
        ASSERT_EQ(d.ID, expectedId++);
        const int i = static_cast<int>(d.ID - kFirstId);
        SCOPED_TRACE(i);
        EXPECT_EQ(d.RazemWartoscBrutto, Money::fromInteger(i));
        // Odd documents paid 1, so document 7 owes 6 and document 8 owes 8.
        EXPECT_EQ(d.RazemDoZaplaty, Money::fromInteger(i - i % 2));
        EXPECT_EQ(reads.positionCount, 1);
        EXPECT_EQ(reads.gtuMarkers[1], 1);
        ASSERT_EQ(reads.vatRows.size(), 1);
        if (d.PrevID == 0) {
            EXPECT_FALSE(reads.correctedDocument.has_value());
            EXPECT_EQ(reads.vatRows[0].Brutto, Money::fromInteger(i));
            return;
        }
        const int before = static_cast<int>(d.PrevID - kFirstId);
        ASSERT_TRUE(reads.correctedDocument.has_value());
        EXPECT_EQ(reads.correctedDocument->DoNrDok, u"D%1"_s.arg(before));
        EXPECT_EQ(reads.correctedDocument->DoRazemDoZaplaty,
                  Money::fromInteger(before - before % 2));
        // A correction's VAT row is its own gross less that of its earlier state. For example, i =
        // 4505 points to 4504 and gives 4505 - 4504 = 1.
        EXPECT_EQ(reads.vatRows[0].Brutto, Money::fromInteger(i - before));
    });
    // Every document was walked exactly once, in key order.
    EXPECT_EQ(expectedId, kFirstId + kDocuments);
}

// The register holds the buyers and payers of head-office documents of any kind, numbered
// or not, limited to the period only when the bound written last is later than 2000-01-01.
TEST_P(TdmExportTest, ContractorRegisterByNameLimitedByTheLastBound) {
    const QStringList march{u"Alfa sp. z o.o."_s, u"Beta SA"_s, u"Delta"_s, u"Eta"_s,
                            u"Gamma"_s,           u"Kappa"_s,   u"Theta"_s, QString()};
    const QStringList untilMarch{u"Alfa sp. z o.o."_s, u"Beta SA"_s, u"Delta"_s,
                                 u"Epsilon"_s,         u"Eta"_s,     u"Gamma"_s,
                                 u"Kappa"_s,           u"Theta"_s,   QString()};
    const QStringList all{u"Alfa sp. z o.o."_s, u"Beta SA"_s, u"Delta"_s,  u"Epsilon"_s, u"Eta"_s,
                          u"Gamma"_s,           u"Kappa"_s,   u"Lambda"_s, u"Theta"_s,   QString()};
    struct Case {
        const char* from;
        const char* to;
        QStringList names;
    };
    // An end bound of exactly 2000-01-01 lifts the limit and lists every contractor. One
    // millisecond later the limit applies, and since that period ends before it starts, nobody is
    // listed. The null name sorts last.
    const Case cases[] = {
        {kMarchFrom, kMarchTo, march},
        {kMarchFrom, "2000-01-01 00:00:00.000", all},
        {kMarchFrom, "2000-01-01 00:00:00.001", {}},
        {"1999-12-31 00:00:00.000", kMarchTo, untilMarch},
    };
    for (const Case& c : cases) {
        setPeriod(c.from, c.to);
        QStringList names;
        m_source->forEachContractor([&names](const Contractor& k) { names.append(k.Nazwa); });
        EXPECT_EQ(names, c.names) << c.from << " to " << c.to;
    }
}

TEST_P(TdmExportTest, ContractorRowsCarryTheRegisterColumns) {
    setPeriod(kMarchFrom, kMarchTo);
    std::vector<Contractor> contractors;
    m_source->forEachContractor([&contractors](const Contractor& k) { contractors.push_back(k); });
    // March lists eight entries, the unnamed one included, with Alfa first by name.
    ASSERT_EQ(contractors.size(), 8u);

    const Contractor& alfa = contractors.front();
    EXPECT_EQ(alfa.NazwaSkr, u"Alfa"_s);
    EXPECT_EQ(alfa.Miejscowosc, u"Kraków"_s);
    EXPECT_EQ(alfa.KodPoczt, u"30-001"_s);
    EXPECT_EQ(alfa.UlicaNumer, u"Długa 1"_s);
    EXPECT_EQ(alfa.NIP, u"111-222-33-44"_s);
    EXPECT_EQ(alfa.Regon, u"123456789"_s);
    EXPECT_EQ(alfa.Logo, u"ALFA"_s);
    EXPECT_EQ(alfa.Rodzaj, 1);
    EXPECT_EQ(alfa.Telefon, u"12 345 67 89"_s);
    EXPECT_EQ(alfa.Email, u"biuro@alfa.pl"_s);
    EXPECT_EQ(alfa.Konto, u"PL61109010140000071219812874"_s);
    EXPECT_EQ(alfa.KodKraju, u"PL"_s);

    const Contractor& unnamed = contractors.back();
    EXPECT_TRUE(unnamed.Nazwa.isEmpty());
    EXPECT_TRUE(unnamed.Logo.isEmpty());
    // The unnamed entry has empty texts and Rodzaj 0.
    EXPECT_EQ(unnamed.Rodzaj, 0);
}

TEST_P(TdmExportTest, DatabaseErrorReachesTheCaller) {
    // With a table the walk reads now gone, forEachDocument throws EOraError to the caller instead
    // of ending quietly.
    session().ExecSQL(u"DROP TABLE PLATNOSCI"_s);
    setPeriod(kMarchFrom, kMarchTo);
    EXPECT_THROW(m_source->forEachDocument([](const SalesDocument&, const DocumentReads&) {}),
                 EOraError);
}

// The module reads in a transaction of its own from its first read and ends it when it goes,
// also after a failed walk; a transaction the session already had is left to its owner.
TEST_P(TdmExportTest, OwnReadTransactionEndsWithTheModule) {
    setPeriod(kMarchFrom, kMarchTo);
    EXPECT_FALSE(session().InTransaction());
    EXPECT_THROW(m_source->forEachDocument(
                     [](const SalesDocument&, const DocumentReads&) { throw Error(u"stop"_s); }),
                 Error);
    // The failed walk leaves the module's own transaction open until the module is destroyed.
    EXPECT_TRUE(session().InTransaction());
    m_source.reset();
    EXPECT_FALSE(session().InTransaction());
    // Nothing holds the database: another connection writes at once.
    database().connect()->ExecSQL(u"DELETE FROM PLATNOSCI"_s);

    // Here the session already has a transaction of its own, so neither the walk nor the module's
    // destruction may end it.
    session().StartTransaction();
    {
        TdmExport source(session());
        source.setDataOd(at(kMarchFrom));
        source.setDataDo(at(kMarchTo));
        source.forEachDocument([](const SalesDocument&, const DocumentReads&) {});
    }
    EXPECT_TRUE(session().InTransaction());
    session().Rollback();
}

TALLYPORT_EVERY_WAY_TEST_SUITE(TdmExportTest);

// Builds the same fixture on a SQLite file, a PostgreSQL server and ODBC, describes March and a
// wide period on each, and requires the texts to match. The test is skipped when no PostgreSQL
// server is configured.
TEST(TdmExportEnginesTest, EveryWayReadsTheSame) {
    const std::optional<test::PostgresServer> server = test::PostgresServer::fromEnvironment();
    if (!server) {
        GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; the comparison with PostgreSQL is skipped";
    }
    QStringList exports;
    for (ConnectionWay way :
         {ConnectionWay::SqliteFile, ConnectionWay::PostgresServer, ConnectionWay::Odbc}) {
        const TestDatabase database(way, &*server);
        const std::unique_ptr<TOraSession> session = database.connect();
        createFixture(*session);
        TdmExport source(*session);
        exports.append(
            describeExport(source, at(kMarchFrom), at(kMarchTo)) +
            describeExport(source, at("1900-01-01 00:00:00.000"), at("2099-12-31 23:59:59.999")));
    }
    // Both other ways are compared against the SQLite text.
    EXPECT_EQ(exports[0].toStdString(), exports[1].toStdString());
    EXPECT_EQ(exports[0].toStdString(), exports[2].toStdString());
}

}  // namespace

}  // namespace tallyport
