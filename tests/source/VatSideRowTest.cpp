#include "source/VatSideRow.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

Money zl(int whole) {
    return Money::fromInteger(whole);
}

VatSideRow side(bool earlierState, int symbol, int rate, int gross, bool nullSymbol = false) {
    return VatSideRow{earlierState, nullSymbol, false, zl(rate),
                      VatRow{nullSymbol ? 0 : symbol, rate, zl(gross), {}, {}, {}}};
}

struct Expected {
    int symbol;
    int rate;
    int gross;
};

// Rows with a null symbol match nothing, not even each other, and come last, each side's own
// values kept (the earlier state's negated).
TEST(VatSideRowTest, NullSymbolsMatchNothingAndComeLast) {
    const std::vector<VatSideRow> sides{side(false, 0, 23, 50, true), side(false, 2, 8, 30),
                                        side(true, 0, 23, 20, true), side(true, 2, 8, 10),
                                        side(true, 1, 23, 5)};
    const Expected expected[] = {{1, 23, -5}, {2, 8, 20}, {0, 23, 50}, {0, 23, -20}};
    const QList<VatRow> rows = vatTableOf(sides);
    ASSERT_EQ(rows.size(), std::ssize(expected));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].VATSymbol, expected[i].symbol);
        EXPECT_EQ(rows[i].VATProcent, expected[i].rate);
        EXPECT_EQ(rows[i].Brutto, zl(expected[i].gross));
    }
}

}  // namespace
}  // namespace tallyport
