#include "sql/access/TOraQuery.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Unidirectional queries: the rows come from the driver one Next at a time.
class OraQueryStreamingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        session().ExecSQL(u"CREATE TABLE T (ID integer PRIMARY KEY, NAME varchar(40))"_s);
        session().ExecSQL(
            u"INSERT INTO T (ID, NAME) VALUES (1, 'alfa'), (2, 'beta'), (3, 'gamma'), (4, NULL)"_s);
        query.SetSession(&session());
        query.SetUniDirectional(true);
    }

    TOraQuery query;
};

TEST_P(OraQueryStreamingTest, RowsInOrderThenTheLastStaysCurrent) {
    query.SetSQL(u"SELECT ID, NAME FROM T WHERE ID >= :ID ORDER BY ID"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(2);
    query.Open();
    query.First();  // still at the first row
    QStringList names;
    for (; !query.Eof(); query.Next()) {
        names.append(query.FieldByName(u"NAME"_s).AsString());
    }
    EXPECT_EQ(names, (QStringList{u"beta"_s, u"gamma"_s, QString()}));
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.FieldByName(u"ID"_s).AsInteger(), 4);
    EXPECT_THROW(query.First(), Error);
    EXPECT_THROW(query.Locate(u"ID"_s, 2), Error);
    EXPECT_THROW(query.Edit(), Error);

    // Opened again with a new key, the same prepared statement walks again.
    query.ParamByName(u"ID"_s).SetAsInteger(3);
    query.Open();
    EXPECT_EQ(query.FieldByName(u"NAME"_s).AsString(), u"gamma"_s);
    query.Close();
    EXPECT_FALSE(query.Active());
}

TEST_P(OraQueryStreamingTest, EmptyResult) {
    query.SetSQL(u"SELECT ID, NAME FROM T WHERE ID > :ID"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(10);
    query.Open();
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.FieldByName(u"NAME"_s).IsNull());
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecordCount(), 0);
}

// A failure that the engine meets only at the third row ends the walk with EOraError, never as
// if the result were complete. SQLite reports it at that row; PostgreSQL's driver may report it
// on opening. abs() of the lowest 64-bit integer fails on both engines; the expression depends
// on the row, so that no engine can work it out beforehand.
TEST_P(OraQueryStreamingTest, ErrorMidWalkEndsTheWalkWithTheError) {
    query.SetSQL(
        u"SELECT ID, CASE WHEN ID < 3 THEN 0 "
        u"ELSE abs(CAST(-9223372036854775808 AS bigint) + (ID - ID)) END AS X "
        u"FROM T WHERE ID > :ID"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(0);
    std::vector<qint64> ids;
    EXPECT_THROW(
        {
            for (query.Open(); !query.Eof(); query.Next()) {
                ids.push_back(query.FieldByName(u"ID"_s).AsInteger());
            }
        },
        EOraError);
    if (way() == ConnectionWay::SqliteFile) {
        EXPECT_EQ(ids, (std::vector<qint64>{1, 2}));
    }
    EXPECT_TRUE(query.Eof());

    // The session stays usable.
    query.SetSQL(u"SELECT COUNT(*) AS N FROM T WHERE ID > :ID"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(0);
    query.Open();
    EXPECT_EQ(query.FieldByName(u"N"_s).AsInteger(), 4);
}

TALLYPORT_ENGINE_TEST_SUITE(OraQueryStreamingTest);

}  // namespace
}  // namespace tallyport::test
