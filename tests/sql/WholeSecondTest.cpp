#include "sql/ReadText.h"
#include "sql/TOraValue.h"
#include "tests/common/Values.h"

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// As a date-time is bound where Oracle's DATE is behind the connection.
QString boundOnOracle(DateTime value, WholeSecond rounding) {
    return oravalue::wholeSecondText(BoundDateTime{value, rounding});
}

// Oracle's DATE keeps whole seconds. A period bound there, its start taken up and its end cut
// to a whole second, must select exactly the rows that the millisecond bounds select elsewhere.
TEST(WholeSecondTest, PeriodBoundsSelectTheSameRowsAsMillisecondBounds) {
    const struct {
        const char* from;
        const char* to;
        const char* fromBound;
        const char* toBound;
    } cases[] = {
        {"2024-03-01 00:00:00.000", "2024-03-31 23:59:59.999", "2024-03-01 00:00:00",
         "2024-03-31 23:59:59"},
        {"2024-03-31 23:59:59.500", "2024-04-01 00:00:00.000", "2024-04-01 00:00:00",
         "2024-04-01 00:00:00"},
        {"2024-03-10 10:00:00.001", "2024-03-10 10:00:00.999", "2024-03-10 10:00:01",
         "2024-03-10 10:00:00"},
        {"2024-03-10 10:00:00.000", "2024-03-10 10:00:00.000", "2024-03-10 10:00:00",
         "2024-03-10 10:00:00"},
        {"2024-12-31 23:59:59.999", "2025-01-01 00:00:00.999", "2025-01-01 00:00:00",
         "2025-01-01 00:00:00"},
    };
    // Rows of a DATE column around every bound above.
    const char* rows[] = {"2024-02-29 23:59:59", "2024-03-01 00:00:00", "2024-03-10 09:59:59",
                          "2024-03-10 10:00:00", "2024-03-10 10:00:01", "2024-03-31 23:59:59",
                          "2024-04-01 00:00:00", "2024-04-01 00:00:01", "2024-12-31 23:59:59",
                          "2025-01-01 00:00:00", "2025-01-01 00:00:01"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " .. " + c.to);
        const QString fromBound = boundOnOracle(at(c.from), WholeSecond::Up);
        const QString toBound = boundOnOracle(at(c.to), WholeSecond::Down);
        EXPECT_EQ(fromBound, QString::fromLatin1(c.fromBound));
        EXPECT_EQ(toBound, QString::fromLatin1(c.toBound));
        for (const char* row : rows) {
            const QString text = QString::fromLatin1(row);
            const DateTime moment = at((text + u".000"_s).toLatin1().constData());
            const bool selectedWithMilliseconds = at(c.from) <= moment && moment <= at(c.to);
            EXPECT_EQ(fromBound <= text && text <= toBound, selectedWithMilliseconds) << row;
        }
    }
}

// The export's reads take the period's start up and cut its end, in whatever order a statement
// names them.
TEST(WholeSecondTest, ReadStatementsTakeTheStartUpAndCutTheEnd) {
    const ReadText statement(u"SELECT 1 FROM DUAL WHERE :pDataDo >= :pDataOd"_s,
                             [](QStringView) { return std::nullopt; });
    const ReadArguments period{at("2024-03-01 00:00:00.500"), at("2024-03-31 23:59:59.999"), {}};
    const auto end = std::get<BoundDateTime>(statement.value(period, 0));
    const auto start = std::get<BoundDateTime>(statement.value(period, 1));
    EXPECT_EQ(boundOnOracle(start.value, start.rounding), u"2024-03-01 00:00:01"_s);
    EXPECT_EQ(boundOnOracle(end.value, end.rounding), u"2024-03-31 23:59:59"_s);
}

}  // namespace
}  // namespace tallyport::test
