/*
 * Checks that Money and DateTime values, bound as parameters and read back from fields, keep their
 * exact value on each engine, and that texts pass unchanged. SetUp creates table V with column
 * types chosen by engine: numeric(15,4) and timestamp(3) on the PostgreSQL server, REAL and TEXT
 * otherwise. It also sets up one insert command, which add reuses for every row by changing only
 * its parameters. at builds a UTC DateTime to the millisecond.
 */
#include "sql/TOraValue.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Money and date-times as the central schema stores them on each engine.
class ValueRoundTripTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const bool pg = way() == ConnectionWay::PostgresServer;
        session().ExecSQL(
            u"CREATE TABLE V (ID integer PRIMARY KEY, AMOUNT %1, AT %2, TXT varchar(60))"_s.arg(
                pg ? u"numeric(15,4)"_s : u"REAL"_s, pg ? u"timestamp(3)"_s : u"TEXT"_s));
        insert.SetSession(&session());
        insert.SetSQL(u"INSERT INTO V (ID, AMOUNT, AT, TXT) VALUES (:ID, :AMOUNT, :AT, :TXT)"_s);
    }
    // By default, a row gets the zero DateTime and empty text.
    void add(int id, Money amount, DateTime at = DateTime(), const QString& text = {}) {
        insert.ParamByName(u"ID"_s).SetAsInteger(id);
        insert.ParamByName(u"AMOUNT"_s).SetAsMoney(amount);
        insert.ParamByName(u"AT"_s).SetAsDateTime(at);
        insert.ParamByName(u"TXT"_s).SetAsString(text);
        insert.Execute();
    }
    TOraSQL insert;
};

DateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
    return DateTime::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC));
}

TEST_P(ValueRoundTripTest, MoneyIsExact) {
    // One unit is 1/10000, as 1000 units is 0.1. The sum of rows 1 and 2 must be exactly 3000
    // units, and subtracting a bound 3000 must give zero, even on a REAL column.
    add(1, Money::fromUnits(1000));  // 0.1
    add(2, Money::fromUnits(2000));  // 0.2
    add(3, *Money::parse(u"12345678.9999"));
    add(4, *Money::parse(u"-0.0001"));
    TOraQuery query(&session());
    query.SetSQL(u"SELECT SUM(AMOUNT) AS S, SUM(AMOUNT) - :Less AS D FROM V WHERE ID IN (1, 2)"_s);
    query.ParamByName(u"Less"_s).SetAsMoney(Money::fromUnits(3000));
    query.Open();
    EXPECT_EQ(query.FieldByName(u"S"_s).AsMoney(), Money::fromUnits(3000));
    const QString sumText = query.FieldByName(u"S"_s).AsString();
    // "0.3" or "0.3000" fits in 6 characters. A binary float sum printed in full, such as
    // 0.30000000000000004, does not.
    EXPECT_LE(sumText.size(), 6) << "a binary float printed: " << sumText.toStdString();
    EXPECT_EQ(query.FieldByName(u"D"_s).AsMoney(), Money());

    query.SetSQL(u"SELECT AMOUNT FROM V WHERE AMOUNT > :Min ORDER BY ID"_s);
    query.ParamByName(u"Min"_s).SetAsMoney(Money::fromUnits(1500));
    query.Open();
    // The minimum is 0.15, so rows 2 (0.2) and 3 (12345678.9999) pass, while rows 1 (0.1) and 4
    // (-0.0001) do not. Next moves to row 3.
    EXPECT_EQ(query.RecordCount(), 2);  // compared as numbers, not as texts
    query.Next();
    EXPECT_EQ(query.FieldByName(u"AMOUNT"_s).AsMoney(), Money::fromUnits(123456789999));

    query.SetSQL(u"SELECT AMOUNT FROM V WHERE ID = 4"_s);
    query.Open();
    EXPECT_EQ(query.FieldByName(u"AMOUNT"_s).AsMoney(), Money::fromUnits(-1));
}

// All values are built in UTC and must come back with the same clock reading. Row 3 lies one
// millisecond after the end and row 4 far before the start, so only rows 1 and 2 fall in the
// range.
TEST_P(ValueRoundTripTest, DateTimesKeepTheirClockReadingAndMilliseconds) {
    const DateTime start = at(2024, 3, 31, 2, 30, 0, 0);  // in the spring-forward gap in Poland
    const DateTime end = at(2024, 3, 31, 23, 59, 59, 999);
    add(1, Money(), start);
    add(2, Money(), end);
    add(3, Money(), at(2024, 4, 1, 0, 0, 0, 0));
    add(4, Money(), DateTime());  // the zero date-time, 1899-12-30

    TOraQuery query(&session());
    query.SetSQL(u"SELECT ID, AT FROM V WHERE AT BETWEEN :Od AND :Do ORDER BY ID"_s);
    query.ParamByName(u"Od"_s).SetAsDateTime(start);
    query.ParamByName(u"Do"_s).SetAsDateTime(end);
    query.Open();
    ASSERT_EQ(query.RecordCount(), 2);  // both ends included, the next millisecond not
    EXPECT_EQ(query.FieldByName(u"AT"_s).AsDateTime(), start);
    query.Next();
    EXPECT_EQ(query.FieldByName(u"AT"_s).AsString(), u"2024-03-31 23:59:59.999"_s);
    EXPECT_EQ(query.FieldByName(u"AT"_s).AsDateTime(), end);

    query.SetSQL(u"SELECT AT FROM V WHERE ID = 4"_s);
    query.Open();
    EXPECT_EQ(query.FieldByName(u"AT"_s).AsString(), u"1899-12-30 00:00:00.000"_s);
}

TEST_P(ValueRoundTripTest, TextsTravelUnchanged) {
    // Quotes, a backslash, a semicolon and dashes, Polish letters, and text that looks like a
    // parameter and a macro. Each must be stored and matched by equality unchanged.
    const QString texts[] = {u"O'Brien \\ \"x\" ; --"_s, u"zażółć gęślą jaźń"_s, u":ID &Macro"_s};
    int id = 0;
    for (const QString& text : texts) {
        add(++id, Money(), DateTime(), text);
    }
    TOraQuery query(&session());
    query.SetSQL(u"SELECT TXT FROM V WHERE TXT = :T"_s);
    for (const QString& text : texts) {
        query.ParamByName(u"T"_s).SetAsString(text);
        query.Open();
        ASSERT_EQ(query.RecordCount(), 1) << text.toStdString();
        EXPECT_EQ(query.FieldByName(u"TXT"_s).AsString(), text);
    }
}

TALLYPORT_ENGINE_TEST_SUITE(ValueRoundTripTest);

}  // namespace
}  // namespace tallyport::test
