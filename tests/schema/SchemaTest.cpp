/*
 * Builds the central schema on each engine the suite runs on and checks what it made. The checks
 * cover the tables and indexes the program reads, column lookup without regard to case, how the
 * version row is read, and that the SQL functions the statements use answer alike on SQLite and
 * PostgreSQL. A last test, with no database, scans the Oracle form of the schema script for
 * constructs Oracle refuses.
 */
#include "schema/Schema.h"
#include "schema/TAppDBTools.h"
#include "sql/DatabaseDialect.h"
#include "sql/access/Catalog.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "tests/common/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

class SchemaTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!IsSkipped()) {
            createCentralSchema(session());
        }
    }
};

TEST_P(SchemaTest, CreatesEveryTableTheProgramUses) {
    const QStringList tables = userObjectNames(session(), u"table"_s);
    for (const char16_t* name :
         {u"NAGLDOKROZCH", u"KONTRAHENTAKT", u"KIEROWCAAKT", u"AUTOAKT", u"KSEFNAGLDOKROZCH",
          u"PLATNOSCI", u"VATDOKROZCH", u"VAT", u"FORMAPLDOK", u"FORMAPLAKT", u"POZDOKROZCH",
          u"REFPRZEDPLATAROZCH", u"GTU", u"TABLESVER", u"REJESTR", u"UZYTKOWNIK", u"AKTOR"}) {
        EXPECT_TRUE(tables.contains(QStringView(name))) << QString::fromUtf16(name).toStdString();
    }
    // The engine's own sequence table must not be listed among the user tables.
    EXPECT_FALSE(tables.contains(u"SQLITE_SEQUENCE"_s));
    const QStringList indexes = userObjectNames(session(), u"INDEX"_s);
    EXPECT_TRUE(indexes.contains(u"IDX_REJESTRYNAMEPARENT"_s));
    EXPECT_TRUE(indexes.contains(u"IDX_REJESTRYPARENTNAMEKEY"_s));
    // The schema creates no stored procedures.
    EXPECT_TRUE(userObjectNames(session(), u"PROCEDURE"_s).isEmpty());
}

TEST_P(SchemaTest, ColumnExistsWithoutRegardToCase) {
    EXPECT_TRUE(TAppDBTools::CzyIstniejeKolumna(u"kontrahentakt"_s, u"KodKraju"_s, session()));
    EXPECT_TRUE(TAppDBTools::CzyIstniejeKolumna(u"REJESTR"_s, u"datas"_s, session()));
    EXPECT_FALSE(TAppDBTools::CzyIstniejeKolumna(u"REJESTR"_s, u"KODKRAJU"_s, session()));
    EXPECT_FALSE(TAppDBTools::CzyIstniejeKolumna(u"NO_TABLE"_s, u"ID"_s, session()));
}

// GetDBVersion reads MAJVERSION as the whole part and the digits of MINVERSION as decimals, kept
// to four places. So 1.77 gives 17700, 5 and 50 both give 5000, 100 gives 1000, and a fifth digit
// is rounded away: 12345 gives 1234 and 12355 gives 1236.
TEST_P(SchemaTest, DatabaseVersionReadsTheMinorNumberAsDecimalDigits) {
    EXPECT_EQ(TAppDBTools::GetDBVersion(session()), Money());  // no row

    struct Case {
        int major;
        int minor;
        std::int64_t units;
    };
    const Case cases[] = {
        {1, 77, 17700}, {2, 128, 21280}, {0, 5, 5000},     {0, 50, 5000},
        {0, 100, 1000}, {0, 0, 0},       {0, 12345, 1234}, {0, 12355, 1236},
    };
    TOraSQL write(&session());
    write.SetSQL(u"INSERT INTO TABLESVER (MAJVERSION, MINVERSION) VALUES (:Maj, :Min)"_s);
    for (const Case& c : cases) {
        // Emptied before each insert so that GetDBVersion sees exactly one row.
        session().ExecSQL(u"DELETE FROM TABLESVER"_s);
        write.ParamByName(u"Maj"_s).SetAsInteger(c.major);
        write.ParamByName(u"Min"_s).SetAsInteger(c.minor);
        write.Execute();
        EXPECT_EQ(TAppDBTools::GetDBVersion(session()).units(), c.units)
            << c.major << "." << c.minor;
    }
    EXPECT_LT(Money::fromUnits(1000), Money::fromUnits(7700));  // .100 is below .77
}

// The functions SQLite lacks give what PostgreSQL gives, so one statement serves both.
TEST_P(SchemaTest, PortableFunctionsAgreeOnBothEngines) {
    TOraQuery query(&session());
    query.SetSQL(
        u"SELECT mod(-7, 3) AS M1, mod(4097, 2048*2) AS M2, mod(6144, 4096) AS M3,"
        u" upper('zażółć gęślą') AS U, concat(concat(NAZWISKO, ' '), IMIE) AS C,"
        u" NAZWISKO || IMIE AS P"
        u" FROM KIEROWCAAKT"_s);
    // The row is inserted before Open and leaves IMIE null, so the last two columns show how each
    // form treats a null.
    session().ExecSQL(u"INSERT INTO KIEROWCAAKT (KIEROWCAID, NAZWISKO) VALUES (1, 'Nowak')"_s);
    query.Open();
    // mod keeps the sign of the dividend: -7 mod 3 is -1.
    EXPECT_EQ(query.FieldByName(u"M1"_s).AsString(), u"-1"_s);
    EXPECT_EQ(query.FieldByName(u"M2"_s).AsInteger(), 1);
    EXPECT_EQ(query.FieldByName(u"M3"_s).AsString(), u"2048"_s);
    EXPECT_EQ(query.FieldByName(u"U"_s).AsString(), u"ZAŻÓŁĆ GĘŚLĄ"_s);
    // concat takes the null as empty text, which leaves the trailing space in "Nowak ".
    EXPECT_EQ(query.FieldByName(u"C"_s).AsString(), u"Nowak "_s);
    // The || operator with a null operand gives null.
    EXPECT_TRUE(query.FieldByName(u"P"_s).IsNull());
}

TALLYPORT_ENGINE_TEST_SUITE(SchemaTest);

// No Oracle server runs here: the script the sample database gets on Oracle is held against
// what Oracle refuses in a table definition.
TEST(OracleSchemaScriptTest, HoldsNothingOracleRefuses) {
    // Comments are stripped first, so words such as text or boolean inside them do not trip the
    // patterns.
    const QString script =
        centralSchemaScript(oracleDialect()).remove(QRegularExpression(u"--[^\n]*"_s));
    const struct {
        const char* pattern;
        const char* why;
    } refused[] = {
        {R"(\bbigint\b)", "no BIGINT type (NUMBER(19) or NUMERIC(19))"},
        {R"(\bNOT\s+NULL\s+DEFAULT\b)", "DEFAULT must come before NOT NULL (ORA-00907)"},
        {R"(\btext\b)", "no TEXT type"},
        {R"(\bboolean\b)", "no BOOLEAN column type before 23c"},
    };
    // Each pattern is matched over the whole script without regard to case, and a hit fails with
    // the reason beside it.
    for (const auto& r : refused) {
        const QRegularExpression pattern(QString::fromLatin1(r.pattern),
                                         QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(pattern.match(script).hasMatch()) << r.why;
    }
}

}  // namespace
}  // namespace tallyport::test
