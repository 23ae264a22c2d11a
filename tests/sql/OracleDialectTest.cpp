#include "sql/DatabaseDialect.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

#include <iostream>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Oracle's own statements of the dialect, run through ODBC, as they reach Oracle, where
// PostgreSQL's orafce extension gives Oracle's DUAL and dictionary views. What only an Oracle server runs (the session's formats, a sequence's
// NEXTVAL, MODIFY) is left to the administrator's check before the first export.
class OracleDialectTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = PostgresServer::fromEnvironment();
        if (!server) {
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; Oracle's statements not run";
        }
        database = std::make_unique<TestDatabase>(ConnectionWay::Odbc, &*server);
        session = database->connect();
        try {
            session->ExecSQL(u"CREATE EXTENSION orafce"_s);
        } catch (const EOraError& error) {
            std::cerr << "\n*** orafce is not installed: Oracle's statements are SKIPPED ***\n";
            GTEST_SKIP() << "orafce is not installed: " << error.what();
        }
        session->ExecSQL(u"SET search_path = oracle, public"_s);
        session->ExecSQL(u"CREATE TABLE public.REJESTR (ID integer, NAME varchar(20))"_s);
    }

    QStringList firstColumn(const QString& statement,
                            const std::vector<std::pair<QString, QString>>& parameters = {}) {
        TOraQuery query(session.get());
        query.SetSQL(statement);
        for (const auto& [name, value] : parameters) {
            query.ParamByName(name).SetAsString(value);
        }
        QStringList values;
        for (query.Open(); !query.Eof(); query.Next()) {
            values.append(query.Field(0).AsString());
        }
        return values;
    }

    const DatabaseDialect& oracle = oracleDialect();
    std::optional<PostgresServer> server;
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<TOraSession> session;
};

TEST_F(OracleDialectTest, PingAndVersionRunOnDual) {
    EXPECT_EQ(firstColumn(oracle.pingStatement()), QStringList{u"1"_s});
    // The form every server has, which the session falls back on.
    EXPECT_NO_THROW(firstColumn(oracle.serverVersionStatements().last()));
}

TEST_F(OracleDialectTest, DictionaryFindsTablesAndColumnsInAnyCase) {
    EXPECT_TRUE(firstColumn(oracle.userObjectsStatement(), {{u"object_type"_s, u"table"_s}})
                    .contains(u"REJESTR"_s));
    const QString column = oracle.columnExistsStatement();
    EXPECT_EQ(firstColumn(column, {{u"table_name"_s, u"Rejestr"_s}, {u"column_name"_s, u"name"_s}})
                  .size(),
              1);
    EXPECT_TRUE(firstColumn(column, {{u"table_name"_s, u"REJESTR"_s}, {u"column_name"_s, u"X"_s}})
                    .isEmpty());
}

TEST_F(OracleDialectTest, SnapshotIsAReadOnlyTransaction) {
    session->StartTransaction();
    session->ExecSQL(oracle.snapshotStatement());
    EXPECT_THROW(session->ExecSQL(u"INSERT INTO public.REJESTR VALUES (1, 'x')"_s), EOraError);
    session->Rollback();
}

}  // namespace
}  // namespace tallyport::test
