#include "source/SideRows.h"

#include "tests/common/Values.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using test::money;

TEST(SideRowsTest, RoundingToCentsIsHalfAwayFromZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.2349", "1.23"},   {"1.235", "1.24"}, {"-1.235", "-1.24"},
        {"-1.2349", "-1.23"}, {"0.005", "0.01"}, {"-0.0049", "0"},
    };
    for (const auto& [amount, rounded] : cases) {
        EXPECT_EQ(roundedToCents(money(amount)), money(rounded)) << amount;
    }
}

// The net is the gross less its VAT at the rate, the VAT rounded to the cent half away from
// zero (a rate of 100 % makes a VAT of exactly half a cent).
TEST(SideRowsTest, PrepaymentNetRoundsTheVatOfTheGross) {
    struct Case {
        const char* gross;
        std::optional<Money> rate;
        const char* net;
    };
    const Case cases[] = {
        {"100.00", money("23"), "81.30"}, {"54.00", money("8"), "50.00"},
        {"-10.80", money("8"), "-10.00"}, {"10.00", money("0"), "10.00"},
        {"0.01", money("100"), "0.00"},   {"-0.01", money("100"), "0.00"},
        {"0.03", money("100"), "0.01"},   {"10.00", std::nullopt, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prepaymentNet(money(c.gross), c.rate), money(c.net)) << c.gross;
    }
}

VatDokRow vatRow(const char* brutto, const char* netto, bool inDictionary, int symbol) {
    return VatDokRow{0, money("23"), money(brutto), money(netto), inDictionary, symbol};
}

// Sales leave out the deposit and rows whose rate the dictionary lacks, each sum rounded
// once; what is to pay adds the deposit back and subtracts the payments.
TEST(SideRowsTest, SalesSumsRoundTheSalesAndOweTheDeposit) {
    HeaderRows rows;
    rows.vat = {vatRow("100.005", "81.304", true, 0), vatRow("0.10", "0.10", true, 0),
                vatRow("10.00", "10.00", true, 128), vatRow("7.00", "7.00", false, 0)};
    rows.payments = money("50.00");
    const SalesSums sums = salesSums(rows);
    EXPECT_EQ(sums.brutto, money("100.11"));
    EXPECT_EQ(sums.netto, money("81.40"));
    EXPECT_EQ(sums.vat, money("18.71"));
    EXPECT_EQ(sums.doZaplaty, money("60.11"));
}

// An earlier state without VAT values owes nothing, whatever was paid on it.
TEST(SideRowsTest, EarlierStateWithoutVatValuesSumsToZero) {
    HeaderRows rows;
    rows.payments = money("50.00");
    rows.vat = {VatDokRow{1, money("23"), std::nullopt, money("10.00"), true, 0}};
    const CorrectedDocument before = correctedDocumentOf({}, QStringLiteral("FV/1"), rows);
    EXPECT_EQ(before.DoRazemWartoscBrutto, Money());
    EXPECT_EQ(before.DoRazemWartoscNetto, money("10.00"));
    EXPECT_EQ(before.DoRazemVAT, Money());
    EXPECT_EQ(before.DoRazemDoZaplaty, Money());

    rows.vat.push_back(VatDokRow{1, money("23"), money("24.60"), money("20.00"), true, 0});
    const CorrectedDocument paid = correctedDocumentOf({}, QStringLiteral("FV/1"), rows);
    EXPECT_EQ(paid.DoRazemVAT, money("-5.40"));
    EXPECT_EQ(paid.DoRazemDoZaplaty, money("-25.40"));
}

}  // namespace
}  // namespace tallyport
