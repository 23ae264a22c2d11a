#include "sql/DatabaseDialect.h"
#include "sql/EngineConnection.h"
#include "sql/HeldValue.h"
#include "sql/access/TOraSession.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/common/Values.h"

#include <gtest/gtest.h>

#include <functional>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Each engine's own connection, opened as a session would open it on the test's database.
class EngineConnectionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        TOraSession settings;
        database().configure(settings);
        engine = connectEngine(
            resolveConnectionTarget(settings.Server(), settings.Direct(), settings.Aliases()),
            server() ? server()->user : QString(), server() ? server()->password : QString());
        const DatabaseDialect& dialect = engine->dialect();
        engine->execute(
            u"CREATE TABLE K (N integer, I %1, M %2, T varchar(4000), D %3, B %4)"_s.arg(
                way() == ConnectionWay::SqliteFile ? u"integer"_s : u"bigint"_s,
                dialect.columnType(ColumnKind::Money), dialect.columnType(ColumnKind::DateTime),
                dialect.columnType(ColumnKind::Binary)));
    }

    // The row N as the session's conversions read it.
    HeldValue read(int row, const QString& column) {
        const auto query = engine->prepare(u"SELECT %1 FROM K WHERE N = ?"_s.arg(column));
        const QVariant key(row);
        query->execute({&key, 1});
        EXPECT_TRUE(query->next());
        return HeldValue(query->value(0));
    }

    std::unique_ptr<EngineConnection> engine;
};

// Every kind of value a statement binds comes back as it went in, and compares as its kind.
TEST_P(EngineConnectionTest, BindsAndReadsEveryKindOfValue) {
    const QString longText(4000, u'x');
    const QByteArray bytes("A\0B\xff", 4);
    const struct {
        const char* name;
        QString column;
        QVariant value;
        std::function<void(const HeldValue&)> check;
    } cases[] = {
        {"zero", u"I"_s, QVariant(qint64(0)), [](auto& v) { EXPECT_EQ(v.AsInteger(), 0); }},
        {"negative", u"I"_s, QVariant(-1), [](auto& v) { EXPECT_EQ(v.AsInteger(), -1); }},
        {"past 32 bits", u"I"_s, QVariant(qint64(5'000'000'000)),
         [](auto& v) { EXPECT_EQ(v.AsInteger(), 5'000'000'000); }},
        {"far below zero", u"I"_s, QVariant(qint64(-9'000'000'000'000'000)),
         [](auto& v) { EXPECT_EQ(v.AsInteger(), -9'000'000'000'000'000); }},
        {"money", u"M"_s, QVariant::fromValue(money("-12345678.99")),
         [](auto& v) { EXPECT_EQ(v.AsMoney(), money("-12345678.99")); }},
        {"a tenth", u"M"_s, QVariant::fromValue(money("0.1")),
         [](auto& v) { EXPECT_EQ(v.AsMoney(), money("0.1")); }},
        {"Polish text", u"T"_s, QVariant(u"Zażółć gęślą jaźń"_s),
         [](auto& v) { EXPECT_EQ(v.AsString(), u"Zażółć gęślą jaźń"_s); }},
        {"empty text", u"T"_s, QVariant(QString(u""_s)),
         [](auto& v) { EXPECT_EQ(v.AsString(), QString()); }},
        {"long text", u"T"_s, QVariant(longText),
         [&](auto& v) { EXPECT_EQ(v.AsString(), longText); }},
        {"null", u"T"_s, QVariant(), [](auto& v) { EXPECT_TRUE(v.IsNull()); }},
        {"date-time with milliseconds", u"D"_s,
         QVariant::fromValue(BoundDateTime{at("2024-03-17 14:05:00.123")}),
         [](auto& v) { EXPECT_EQ(v.AsDateTime(), at("2024-03-17 14:05:00.123")); }},
        {"bytes", u"B"_s, QVariant(bytes), [&](auto& v) { EXPECT_EQ(v.AsBytes(), bytes); }},
    };
    const auto insert =
        engine->prepare(u"INSERT INTO K (N, I, M, T, D, B) VALUES (?, ?, ?, ?, ?, ?)"_s);
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVariant values[6] = {QVariant(++row), {}, {}, {}, {}, {}};
        const qsizetype column =
            QStringList{u"I"_s, u"M"_s, u"T"_s, u"D"_s, u"B"_s}.indexOf(c.column);
        values[column + 1] = c.value;
        insert->execute(values);
        EXPECT_EQ(insert->rowsAffected(), 1);
        c.check(read(row, c.column));
    }

    // Compared as numbers, not texts: 5,000,000,000 > 900 and -1 < 0.
    const auto compare =
        engine->prepare(u"SELECT count(*) FROM K WHERE I > ? OR I < NULLIF(?, 1)"_s);
    const QVariant bounds[] = {QVariant(900), QVariant(0)};
    compare->execute(bounds);
    ASSERT_TRUE(compare->next());
    EXPECT_EQ(HeldValue(compare->value(0)).AsInteger(), 3);
}

// A failure carries the number the program acts on and the engine's own code.
TEST_P(EngineConnectionTest, FailuresCarryTheirNumbers) {
    engine->execute(u"CREATE INDEX K_N ON K (N)"_s);
    const struct {
        const char* name;
        QString statement;
        int number;
    } cases[] = {
        {"a table that exists", u"CREATE TABLE K (N integer)"_s, oraerr::kNameInUse},
        {"a column that exists", u"ALTER TABLE K ADD N integer"_s, oraerr::kColumnExists},
        {"an index that does not exist", u"DROP INDEX K_NONE"_s, oraerr::kIndexNotFound},
        {"anything else", u"SELEC 1"_s, oraerr::kOtherEngineError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            engine->execute(c.statement);
            ADD_FAILURE() << "the statement ran";
        } catch (const EOraError& error) {
            EXPECT_EQ(error.ErrorCode(), c.number) << error.what();
            EXPECT_FALSE(error.EngineCode().isEmpty());
        }
    }
    // The connection goes on after a failure.
    const auto query = engine->prepare(u"SELECT N FROM K"_s);
    query->execute({});
    EXPECT_FALSE(query->next());
}

TALLYPORT_EVERY_WAY_TEST_SUITE(EngineConnectionTest);

}  // namespace
}  // namespace tallyport::test
