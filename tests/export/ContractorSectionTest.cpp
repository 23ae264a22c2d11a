#include "export/ContractorSection.h"
#include "support/Text.h"
#include "tests/export/MemorySource.h"

#include "tests/common/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(ContractorSectionTest, KodKontrahentaPrefersTaxNumberThenPersonalNumberThenName) {
    const struct {
        const char16_t* nip;
        const char16_t* logo;
        const char16_t* name;
        const char16_t* code;
    } cases[] = {
        {u"PL 111-222-33-44", u"", u"Firma", u"PL1112223344"},
        {u"123", u"12345678901", u"Firma", u"12345678901"},
        {u"", u"ABC", u"Stacja Paliw Kowalski i Synowie sp. j.", u"WKOWALSKIISYNOWIESPJ"},
        {u"123", u"", u"", u"123"},
        {u"", u"", u"Łódź Trans S.A.", u"DTRANSSA"},
        {u"123", u"ab", u"", u"AB"},  // a later source overwrites even when not accepted
        {u"1234567890123456789012345", u"", u"", u"12345678901234567890"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KodKontrahenta(c.nip, c.logo, c.name), QStringView(c.code))
            << QStringView(c.name).toString().toStdString();
    }
}

Contractor sample() {
    Contractor c;
    c.Nazwa = u"Kowalski, \"Paliwa\""_s;
    c.NazwaSkr = u"KOWALSKI SP. Z O.O. ODDZIAŁ"_s;
    c.Miejscowosc = u"Warszawa"_s;
    c.KodPoczt = u"00-950 "_s;
    c.UlicaNumer = u"Prosta 1"_s;
    c.NIP = u"PL 111-222-33-44"_s;
    c.Regon = u"123456785"_s;
    c.Logo = u"KOWALSKI-LOGO-DLUGIE"_s;
    c.Rodzaj = 4;
    c.Telefon = u"22 111 22 33"_s;
    c.Email = u"biuro@example.pl"_s;
    c.Konto = u"PL61109010140000071219812874"_s;
    c.KodKraju = u" de "_s;
    return c;
}

QString record(const Contractor& contractor, const ContractorOptions& options) {
    return fromWindows1250(contractorRecord(contractor, options));
}

TEST(ContractorSectionTest, RecordFieldsWithAndWithoutCountryCode) {
    EXPECT_EQ(record(sample(), {false, false}),
              u"2,\"KOWALSKI SP. Z O.O. \",\"KOWALSKI SP. Z O.O. ODDZIAŁ\",\"Kowalski  'Paliwa'\","
              u"\"Warszawa\",\"00-950\",\"Prosta 1\",\"PL 111-222-33-44\",\"123456785\","
              u"\"22 111 22 33\",,,\"biuro@example.pl\",,,\"\",\"\",\"KOWALSKI-L\",,,,,,,,,"
              u"\"PL61109010140000071219812874\",\"Polska\",\"PL\",0");
    EXPECT_TRUE(record(sample(), {true, true}).startsWith(u"2,\"PL1112223344\","));
    EXPECT_TRUE(record(sample(), {false, true}).endsWith(u",\"PL\",0,\"de\""));

    Contractor oneLetter = sample();
    oneLetter.KodKraju = u"D"_s;
    EXPECT_TRUE(record(oneLetter, {false, true}).endsWith(u",\"PL\",0,"));
}

TEST(ContractorSectionTest, KindsAndNamelessContractors) {
    const struct {
        int rodzaj;
        char16_t kind;
    } kinds[] = {{0, u'0'}, {1, u'1'}, {2, u'2'}, {3, u'0'}, {4, u'2'}, {5, u'0'}};
    for (const auto& k : kinds) {
        Contractor c = sample();
        c.Rodzaj = k.rodzaj;
        EXPECT_EQ(record(c, {}).front(), QChar(k.kind)) << k.rodzaj;
    }

    Contractor nameless = sample();
    nameless.Nazwa.clear();
    EXPECT_EQ(record(nameless, {true, false}),
              u"2,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"22 111 22 33\",,,\"biuro@example.pl\","
              u",,\"\",\"\",\"KOWALSKI-L\",,,,,,,,,\"PL61109010140000071219812874\",\"Polska\","
              u"\"PL\",0");
}

QString section(test::MemorySource& source) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EksportKontrahentow(source, {}, buffer);
    return fromWindows1250(buffer.data());
}

TEST(ContractorSectionTest, SectionWithoutContractorsIsItsHeaderAlone) {
    test::MemorySource source;
    EXPECT_EQ(section(source), u"[NAGLOWEK]\r\n\"KONTRAHENCI\"\r\n\r\n[ZAWARTOSC]\r\n\r\n");
    source.contractors = {sample(), sample()};
    EXPECT_EQ(section(source).count(u"\r\n2,\"KOWALSKI"), 2);
}

}  // namespace
}  // namespace tallyport
