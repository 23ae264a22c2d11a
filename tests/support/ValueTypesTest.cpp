/*
 * Tests the value types. Money holds a fixed number of decimal units (four places, as "12" gives
 * 120000), parses database text exactly, prints two decimals and adds without drift. DateTime
 * counts days from 1899-12-30 with the time of day as a fraction, and converts to QDateTime and to
 * civil dates. The text helpers trim low codes and convert to and from Windows-1250.
 */
#include "support/DateTime.h"
#include "support/Money.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

// Extra decimals are rounded half away from zero at the fifth place: "1.23455" gives 12346 and
// "-1.23455" gives -12346. Exponents and a bare leading point are accepted. Twenty nines would
// need about 10^24 units, beyond int64, so parsing gives nullopt.
TEST(MoneyTest, ParsesDatabaseNumbersExactly) {
    const struct {
        const char16_t* text;
        std::optional<std::int64_t> units;
    } cases[] = {
        {u"0", 0},
        {u"12", 120000},
        {u"-1234.5678", -12345678},
        {u"0.30000000000000004", 3000},  // a binary float sum from SQLite
        {u"1.23455", 12346},             // fifth decimal rounds half away from zero
        {u"-1.23455", -12346},
        {u"1.5e-3", 15},
        {u"2E2", 2000000},
        {u"+.5", 5000},
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Money::parse(QStringView(c.text));
        // Checking presence first means *c.units is read only when both sides hold a value.
        ASSERT_EQ(parsed.has_value(), c.units.has_value())
            << QString::fromUtf16(c.text).toStdString();
        if (parsed) {
            EXPECT_EQ(parsed->units(), *c.units) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

// Ties go to the even hundredth: 21250 (2.125) prints "2.12" and 21350 (2.135) prints "2.14". A
// negative amount that rounds to zero prints with no minus sign: -50 gives "0.00", but -51 gives
// "-0.01".
TEST(MoneyTest, PrintsTwoDecimalsRoundingHalfToEven) {
    const struct {
        std::int64_t units;
        const char* text;
    } cases[] = {
        {12345678912, "1234567.89"},
        {-123000, "-12.30"},
        {0, "0.00"},
        {21250, "2.12"},
        {21350, "2.14"},
        {-40, "0.00"},
        {50, "0.00"},
        {150, "0.02"},
        {-250, "-0.02"},
        {12345000, "1234.50"},
        {-50, "0.00"},
        {-51, "-0.01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Money::fromUnits(c.units).toFixed2(), QLatin1String(c.text)) << c.units;
    }
}

// Ten additions of 0.1 give exactly 1, which doubles would miss. fromDouble(0.1 + 0.2) equals the
// parsed 0.3, so the double's error is lost at unit precision.
TEST(MoneyTest, ArithmeticIsExact) {
    Money sum;
    for (int i = 0; i < 10; ++i) {
        sum += *Money::parse(u"0.1");
    }
    EXPECT_EQ(sum, Money::fromInteger(1));
    EXPECT_EQ(Money::fromDouble(0.1 + 0.2), *Money::parse(u"0.3"));
    // The two values differ only in the fourth decimal, so comparison uses all units, not the
    // printed two.
    EXPECT_LT(*Money::parse(u"1.7699"), *Money::parse(u"1.77"));
}

TEST(DateTimeTest, CountsDaysSinceTheEpochWithTimeAsFraction) {
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))).days(), 0.0);
    EXPECT_EQ(DateTime::fromQDateTime(QDateTime(QDate(1899, 12, 30), QTime(12, 0))).days(), 0.5);
    EXPECT_EQ(DateTime::fromDate(QDate(2024, 3, 17)).days(), 45368.0);

    const QDateTime samples[] = {
        QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
        QDateTime(QDate(1899, 12, 29), QTime(6, 0)),
        QDateTime(QDate(2031, 10, 27), QTime(2, 30, 0, 1)),
        QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC),  // a spring-forward gap in Poland
    };
    // Each sample must come back with the same date and the same time, down to the millisecond.
    for (const QDateTime& sample : samples) {
        const QDateTime back = DateTime::fromQDateTime(sample).toQDateTime();
        EXPECT_EQ(back.date(), sample.date()) << sample.toString().toStdString();
        EXPECT_EQ(back.time(), sample.time()) << sample.toString().toStdString();
    }

    // wholeDays drops the fraction: 14:05 on a day becomes that day's midnight, and the date is
    // unchanged.
    const DateTime evening = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 17), QTime(14, 5)));
    EXPECT_EQ(evening.wholeDays(), DateTime::fromDate(QDate(2024, 3, 17)));
    EXPECT_EQ(evening.date(), QDate(2024, 3, 17));
    EXPECT_TRUE(DateTime().isZero());
}

TEST(DateTimeTest, CivilDateAgreesWithQDate) {
    // Whole days, times next to midnight and before the epoch, over years 1 to 9999.
    for (double day = -693592; day < 2958465; day += 997.25) {
        // Just before the next midnight and just after this one, where rounding of the fraction
        // could move the day.
        for (const double value : {day, day + 0.9999999999, day - 0.00000001}) {
            const DateTime dateTime(value);
            const QDate expected = dateTime.date();
            const std::optional<DateTime::Civil> civil = dateTime.civilDate();
            ASSERT_TRUE(civil.has_value()) << value;
            EXPECT_EQ(QDate(civil->year, civil->month, civil->day), expected) << value;
        }
    }
    // Outside years 1 to 9999 civilDate gives nullopt, including a value far beyond any date.
    EXPECT_FALSE(DateTime(-693595).civilDate().has_value());  // year 0
    EXPECT_FALSE(DateTime(2958466).civilDate().has_value());  // year 10000
    EXPECT_FALSE(DateTime(1e20).civilDate().has_value());
}

// Every code up to and including the space is cut from both ends, control characters included.
// Inner spaces stay, and an all-blank string becomes empty.
TEST(TextTest, TrimsEveryCodeUpToBlank) {
    EXPECT_EQ(trimmedText(u"\t\r\n \x01 EX 1 \x1f\n"), u"EX 1");
    EXPECT_EQ(trimmedText(u"   "), u"");
    EXPECT_EQ(trimmedText(u"\u00a0x\u00a0"), u"\u00a0x\u00a0");  // no-break space is not trimmed
}

TEST(TextTest, ConvertsToWindows1250WithQuestionMarkSubstitute) {
    EXPECT_EQ(toWindows1250(u"Zażółć gęślą jaźń"),
              QByteArray("Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1"));
    EXPECT_EQ(toWindows1250(u"€ ŁÓDŹ"), QByteArray("\x80 \xA3\xD3\x44\x8F"));
    // Unmappable: a CJK character and an emoji (a surrogate pair) are one "?" each.
    EXPECT_EQ(toWindows1250(u"a\u4e2d\U0001F600b"), QByteArray("a??b"));
    // A string whose every character has a mapping survives the round trip unchanged.
    EXPECT_EQ(fromWindows1250(toWindows1250(u"Łódź, ul. Świętej")), u"Łódź, ul. Świętej");
}

}  // namespace
}  // namespace tallyport
