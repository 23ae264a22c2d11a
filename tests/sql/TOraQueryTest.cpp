/*
 * Runs TOraQuery against a three-row table T that SetUp creates for each engine the suite covers.
 * The tests check binding parameters by name, refusing an unbound one, macros, navigation and
 * field lookup, Locate, and posting edits through the given UPDATE and INSERT statements. The
 * names helper reopens the query on every call, so a test can change parameters and read again
 * with the same object.
 */
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "tests/common/TestDatabase.h"

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

class OraQueryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        session().ExecSQL(
            u"CREATE TABLE T (ID integer PRIMARY KEY, NAME varchar(40), KIND integer)"_s);
        session().ExecSQL(
            u"INSERT INTO T (ID, NAME, KIND) VALUES (1, 'alfa', 1), (2, 'Beta', 2), (3, 'gamma', 2)"_s);
    }
    // Open reruns the statement, so parameter values set since the last call take effect. The
    // lower-case "name" relies on field lookup ignoring case.
    QStringList names(TOraQuery& query) {
        QStringList result;
        for (query.Open(); !query.Eof(); query.Next()) {
            result.append(query.FieldByName(u"name"_s).AsString());
        }
        return result;
    }
};

TEST_P(OraQueryTest, ParametersBindByNameWithoutRegardToCase) {
    TOraQuery query(&session());
    // ":Kind" and ":kind" are one parameter. Binding 2 gives KIND = 2 AND ID >= 2, which matches
    // Beta and gamma.
    query.SetSQL(u"SELECT NAME FROM T WHERE KIND = :Kind AND ID >= :kind ORDER BY ID"_s);
    query.ParamByName(u"KIND"_s).SetAsInteger(2);
    EXPECT_EQ(names(query), (QStringList{u"Beta"_s, u"gamma"_s}));
    // Binding 1 gives KIND = 1 AND ID >= 1, so only alfa matches.
    query.ParamByName(u"kind"_s).SetAsInteger(1);  // the same parameter, reused prepared
    EXPECT_EQ(names(query), QStringList{u"alfa"_s});
    // An unknown parameter throws Error, not EOraError.
    EXPECT_THROW(query.ParamByName(u"Other"_s), Error);
}

TEST_P(OraQueryTest, UnboundParameterIsRefused) {
    TOraQuery query(&session());
    query.SetSQL(u"SELECT NAME FROM T WHERE KIND = :Kind OR ID = :ID"_s);
    query.ParamByName(u"Kind"_s).SetAsInteger(1);
    try {
        query.Open();
        FAIL() << "ran with an unbound parameter";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), oraerr::kNotAllVariablesBound);
        // The message names the parameter left unbound.
        EXPECT_TRUE(error.message().contains(u":ID"_s));
    }
    // ID = NULL matches no row, so only the KIND = 1 condition selects alfa.
    query.ParamByName(u"ID"_s).Clear();  // null is a value
    EXPECT_EQ(names(query), QStringList{u"alfa"_s});
}

TEST_P(OraQueryTest, MacrosAddTextWhenActiveAndNothingWhenNot) {
    TOraQuery query(&session());
    query.SetSQL(u"SELECT NAME FROM T WHERE ID > 0 &Limit ORDER BY ID"_s);
    // The macro's text brings in :Kind, which is then bound like any parameter.
    TOraMacro& limit = query.MacroByName(u"LIMIT"_s);
    limit.SetValue(u"AND KIND = :Kind"_s);
    query.ParamByName(u"Kind"_s).SetAsInteger(1);
    EXPECT_EQ(names(query), QStringList{u"alfa"_s});
    // An inactive macro adds nothing, so all three rows come back.
    limit.SetActive(false);
    EXPECT_EQ(names(query).size(), 3);
}

TEST_P(OraQueryTest, NavigationFieldsAndLocate) {
    TOraQuery query(&session());
    query.SetSQL(u"SELECT ID, NAME, KIND AS \"Kind\" FROM T WHERE ID < :ID ORDER BY ID"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(0);
    query.Open();
    // With ID < 0 there are no rows, and each field reads as null: an empty string, or 0 as an
    // integer.
    EXPECT_TRUE(query.IsEmpty());
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.FieldByName(u"NAME"_s).AsString(), QString());  // no row reads as null
    EXPECT_EQ(query.FieldByName(u"ID"_s).AsInteger(), 0);

    TOraField& name = query.FieldByName(u"name"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(10);
    query.Open();
    // The reference taken before the reopen stays valid and follows the current row.
    EXPECT_EQ(&name, &query.FieldByName(u"NAME"_s));  // same columns, same field object
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(query.FindField(u"missing"_s), nullptr);
    EXPECT_THROW(query.FieldByName(u"missing"_s), Error);
    // The quoted alias "Kind" is still found as "KIND".
    EXPECT_EQ(query.FieldByName(u"KIND"_s).AsInteger(), 1);

    EXPECT_TRUE(query.Locate(u"NAME"_s, u"beta"_s, Qt::CaseInsensitive));
    EXPECT_EQ(name.AsString(), u"Beta"_s);
    // Locate is case-sensitive by default, so "beta" misses and the cursor stays on Beta.
    EXPECT_FALSE(query.Locate(u"NAME"_s, u"beta"_s));
    EXPECT_EQ(name.AsString(), u"Beta"_s);  // stays put
    // ID 3 is the last row, so the Next that follows reaches Eof.
    EXPECT_TRUE(query.Locate(u"ID"_s, 3));
    query.Next();
    EXPECT_TRUE(query.Eof());
    query.First();
    EXPECT_EQ(name.AsString(), u"alfa"_s);
}

TEST_P(OraQueryTest, EditAndInsertPostThroughTheGivenStatements) {
    TOraQuery query(&session());
    query.SetSQL(u"SELECT ID, NAME FROM T WHERE ID = :ID"_s);
    // The check below shows no row left with ID 2, so :OLD_ID is bound to the ID before the edit
    // (2) and the row moves to 20.
    query.SetSQLUpdate(u"UPDATE T SET NAME = :NAME, ID = :ID WHERE ID = :OLD_ID"_s);
    query.SetSQLInsert(u"INSERT INTO T (ID, NAME, KIND) VALUES (:ID, :NAME, 9)"_s);
    query.ParamByName(u"ID"_s).SetAsInteger(2);
    query.Open();
    query.Edit();
    query.FieldByName(u"NAME"_s).SetAsString(u"beta 2"_s);
    query.FieldByName(u"ID"_s).SetAsInteger(20);
    query.Post();
    EXPECT_EQ(query.FieldByName(u"NAME"_s).AsString(), u"beta 2"_s);

    query.Insert();
    query.FieldByName(u"ID"_s).SetAsInteger(4);
    query.FieldByName(u"NAME"_s).SetAsString(u"delta"_s);
    query.Post();
    query.Edit();
    query.FieldByName(u"NAME"_s).SetAsString(u"cancelled"_s);
    // Cancel drops the unposted change and restores "delta".
    query.Cancel();
    EXPECT_EQ(query.FieldByName(u"NAME"_s).AsString(), u"delta"_s);

    TOraQuery check(&session());
    check.SetSQL(u"SELECT NAME FROM T WHERE ID IN (2, 20, 4) ORDER BY ID"_s);
    // Ordered by ID, the rows are 4 ("delta") and then 20 ("beta 2"); ID 2 is gone.
    EXPECT_EQ(names(check), (QStringList{u"delta"_s, u"beta 2"_s}));

    query.SetReadOnly(true);
    EXPECT_THROW(query.Edit(), Error);
    // Setting a field outside Edit or Insert is refused.
    EXPECT_THROW(query.FieldByName(u"NAME"_s).SetAsString(u"x"_s), Error);  // not editing
}

TALLYPORT_ENGINE_TEST_SUITE(OraQueryTest);

}  // namespace
}  // namespace tallyport::test
