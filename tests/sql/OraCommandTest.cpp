#include "schema/Schema.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "sql/access/TOraScript.h"
#include "sql/access/TOraTable.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

class OraCommandTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!IsSkipped()) {
            createCentralSchema(session());
        }
    }
};

TEST_P(OraCommandTest, ReturningIntoReadsTheDatabaseAssignedIdBack) {
    TOraSQL insert(&session());
    insert.SetSQL(
        uR"(INSERT INTO REJESTR (ID, SECURITYLEVEL, PARENTKEYID, KEYTYPE, NAME, DATATYPE, DATAD)
VALUES (NULLIF(:ID, 0), :SECURITYLEVEL, 0, 'K', :NAME, 'N', :DATAD)
RETURNING ID, NAME, DATAD INTO :ID, :NAME, :DATAD)"_s);
    QList<qint64> ids;
    for (const QString& name : {u"GLOBAL"_s, u"LOCAL"_s}) {
        insert.ParamByName(u"ID"_s).SetAsInteger(0);
        insert.ParamByName(u"SecurityLevel"_s).SetAsInteger(1000);
        insert.ParamByName(u"NAME"_s).SetAsString(name);
        insert.ParamByName(u"DATAD"_s).SetAsDateTime(DateTime());
        insert.Execute();
        EXPECT_EQ(insert.RowsProcessed(), 1);
        EXPECT_EQ(insert.ParamByName(u"NAME"_s).AsString(), name);
        EXPECT_EQ(insert.ParamByName(u"DATAD"_s).AsDateTime(), DateTime());
        ids.append(insert.ParamByName(u"ID"_s).AsInteger());
    }
    EXPECT_GT(ids[0], 0);
    EXPECT_GT(ids[1], ids[0]);

    TOraSQL remove(&session());
    remove.SetSQL(u"DELETE FROM REJESTR WHERE ID > :ID"_s);
    remove.ParamByName(u"ID"_s).SetAsInteger(0);
    remove.Execute();
    EXPECT_EQ(remove.RowsProcessed(), 2);
}

TEST_P(OraCommandTest, ScriptEventsChooseWhatRunsAndWhatAnErrorDoes) {
    TOraScript script(&session());
    script.SetSQL(
        u"INSERT INTO TABLESVER VALUES (1, 1);\n"
        u"INSERT INTO NO_SUCH_TABLE VALUES (1);\n"
        u"INSERT INTO TABLESVER VALUES (2, 2);\n"
        u"INSERT INTO TABLESVER VALUES (3, 3);"_s);
    QStringList seen;
    script.BeforeExecute = [&](QString& sql, bool& omit) {
        seen.append(sql);
        omit = sql.contains(u"(3, 3)"_s);
    };
    int errors = 0;
    script.OnError = [&](const EOraError&, const QString&) {
        ++errors;
        return ScriptErrorAction::Continue;
    };
    script.Execute();
    EXPECT_EQ(seen.size(), 4);
    EXPECT_EQ(errors, 1);

    TOraTable table(&session());
    table.SetTableName(u"TablesVer"_s);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_THROW(table.SetTableName(u"TABLESVER; DROP TABLE REJESTR"_s), Error);

    script.OnError = [](const EOraError&, const QString&) { return ScriptErrorAction::Abort; };
    script.BeforeExecute = nullptr;
    EXPECT_NO_THROW(script.Execute());  // stops after the first insert
    script.OnError = nullptr;
    EXPECT_THROW(script.Execute(), EOraError);
    table.Open();
    EXPECT_EQ(table.RecordCount(), 4);
}

TALLYPORT_ENGINE_TEST_SUITE(OraCommandTest);

}  // namespace
}  // namespace tallyport::test
