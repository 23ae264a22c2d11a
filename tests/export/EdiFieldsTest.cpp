/*
 * Tests the low-level writers that append one record field to a byte buffer (quoted text, date,
 * amount), plus the digit filter, the section head, the document-kind and payment-word maps, VAT
 * rate rendering and revision flags. tekst, data and kwota run a writer on an empty buffer and
 * convert the bytes back, so the checks compare QStrings.
 */
#include "export/DocumentKinds.h"
#include "export/EdiFields.h"
#include "export/FormatFlags.h"
#include "support/Text.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

QString tekst(QStringView text, qsizetype maxLength) {
    QByteArray field;
    appendPoleTekst(field, text, maxLength);
    return fromWindows1250(field);
}
QString data(DateTime value) {
    QByteArray field;
    appendPoleData(field, value);
    return fromWindows1250(field);
}
QString kwota(Money amount) {
    QByteArray field;
    appendPoleKwota(field, amount);
    return fromWindows1250(field);
}

TEST(EdiFieldsTest, PoleTekstCutsAndCleans) {
    // Commas become spaces, which leaves two spaces after "Kowalski", and double quotes become
    // single quotes so the field's own quotes stay unambiguous.
    EXPECT_EQ(tekst(u"Kowalski, Jan \"Ekspert\"", 255), u"\"Kowalski  Jan 'Ekspert'\"");
    EXPECT_EQ(tekst(u"00-950 Warszawa", 6), u"\"00-950\"");
    EXPECT_EQ(tekst(u"", 20), u"\"\"");
    EXPECT_EQ(tekst(QString(), 20), u"\"\"");
    EXPECT_EQ(tekst(u"ab,\"", 3), u"\"ab \"");  // cut before cleaning

    QByteArray encoded;
    // The length limit of 8 counts characters before encoding. Cutting the 9-character text drops
    // the last letter, and the two remaining Cyrillic letters, which the encoding cannot hold,
    // come out as '?'.
    appendPoleTekst(encoded, u"Łódź, Жук", 8);
    EXPECT_EQ(encoded, "\"\xA3\xF3\x64\x9F  ??\"");
}

TEST(EdiFieldsTest, PoleDataWritesTheDateOnly) {
    const auto at = [](int y, int m, int d, int h, int min) {
        return DateTime::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
    };
    EXPECT_EQ(data(at(2024, 3, 17, 14, 5)), u"20240317000000");
    // Midnight of 30 December 1899 gives an empty field, yet the same day at noon is printed, so
    // only that exact instant counts as no date.
    EXPECT_EQ(data(at(1899, 12, 30, 0, 0)), u"");
    EXPECT_EQ(data(at(1899, 12, 30, 12, 0)), u"18991230000000");
    EXPECT_EQ(data(at(2024, 12, 31, 23, 59)), u"20241231000000");
    EXPECT_EQ(data(DateTime(45368.999999999)), u"20240318000000");  // rounds to the millisecond
}

// The ties show half-to-even rounding: 2.125 → 2.12, 2.135 → 2.14 and 0.015 → 0.02. A negative
// amount that rounds to zero prints without a minus sign.
TEST(EdiFieldsTest, PoleKwotaRoundsHalfToEven) {
    const struct {
        const char16_t* amount;
        const char16_t* field;
    } cases[] = {
        {u"1234567.8912", u"1234567.89"},
        {u"-12.3", u"-12.30"},
        {u"0", u"0.00"},
        {u"2.125", u"2.12"},
        {u"2.135", u"2.14"},
        {u"-0.004", u"0.00"},
        {u"-0.025", u"-0.02"},
        {u"0.005", u"0.00"},
        {u"0.015", u"0.02"},
        {u"1234.5", u"1234.50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kwota(*Money::parse(c.amount)), QStringView(c.field))
            << QStringView(c.amount).toString().toStdString();
    }
}

TEST(EdiFieldsTest, TylkoZnakiKeepsDigitsAndCapitals) {
    // With false, letters are dropped. With true, only capitals A to Z are kept, so "Ł", the
    // lowercase letters and "a" all go.
    EXPECT_EQ(TylkoZnaki(u"FV/12/03/2024", false), u"12032024");
    EXPECT_EQ(TylkoZnaki(u"PL 123-456-32-18", true), u"PL1234563218");
    EXPECT_EQ(TylkoZnaki(u"Łódź 1a", true), u"1");
    EXPECT_EQ(TylkoZnaki(u"ABC", false), u"");
}

TEST(EdiFieldsTest, NamedSectionHeadLayout) {
    EXPECT_EQ(namedSectionHead("KONTRAHENCI"),
              "[NAGLOWEK]\r\n\"KONTRAHENCI\"\r\n\r\n[ZAWARTOSC]\r\n");
}

// Kinds 48 and 49 share codes with 1 and 10, and kinds 7, 67 and 0 have no code. Among the payment
// types checked, only 1, 2, 4 and 8 have a word.
TEST(DocumentKindsTest, MapsKindsAndPaymentForms) {
    const struct {
        int kind;
        const char16_t* code;
    } kinds[] = {{1, u"FS"},   {2, u"RS"},  {3, u"VWZ"},  {4, u"RW"},  {5, u"FZ"},
                 {6, u"MM"},   {7, u""},    {8, u"KW"},   {9, u"KP"},  {10, u"KFS"},
                 {11, u"KRS"}, {12, u"PA"}, {17, u"ZW"},  {18, u"RW"}, {19, u"PW"},
                 {30, u"PW"},  {48, u"FS"}, {49, u"KFS"}, {67, u""},   {0, u""}};
    for (const auto& k : kinds) {
        EXPECT_EQ(RewizorTypDok(k.kind), QStringView(k.code)) << k.kind;
    }
    const struct {
        int type;
        const char16_t* word;
    } forms[] = {{0, u""},      {1, u"gotówka"}, {2, u"przelew"}, {3, u""},
                 {4, u"karta"}, {8, u"czek"},    {16, u""}};
    for (const auto& f : forms) {
        EXPECT_EQ(RewizorFormaPlat(f.type), QStringView(f.word)) << f.type;
    }
}

TEST(DocumentKindsTest, VatRateTextAndValue) {
    // Flag 64 gives "zw" with value -1.00, while flag 128 with rate 23 prints the rate itself.
    EXPECT_EQ(vatRateText(64, 0), u"zw");
    EXPECT_EQ(kwota(vatRateValue(64, 0)), u"-1.00");
    EXPECT_EQ(vatRateText(0, 0), u"0");
    EXPECT_EQ(kwota(vatRateValue(0, 0)), u"0.00");
    EXPECT_EQ(vatRateText(128, 23), u"23");
    EXPECT_EQ(kwota(vatRateValue(0, 23)), u"23.00");
}

TEST(FormatFlagsTest, RevisionsAddFlagsInOrder) {
    using F = FormatFlags;
    // Each revision from 1 to 3 adds one flag, and 4 adds the last two at once. Numbers outside 0
    // to 4 give no flags, as 0 does.
    EXPECT_EQ(F::fromRewizorFormat(0), F{});
    EXPECT_EQ(F::fromRewizorFormat(1), (F{true, false, false, false, false}));
    EXPECT_EQ(F::fromRewizorFormat(2), (F{true, true, false, false, false}));
    EXPECT_EQ(F::fromRewizorFormat(3), (F{true, true, true, false, false}));
    EXPECT_EQ(F::fromRewizorFormat(4), (F{true, true, true, true, true}));
    EXPECT_EQ(F::fromRewizorFormat(5), F{});
    EXPECT_EQ(F::fromRewizorFormat(-1), F{});
}

}  // namespace
}  // namespace tallyport
