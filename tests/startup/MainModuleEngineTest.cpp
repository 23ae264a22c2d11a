/*
 * Exercises TdmMainODAC on a connected session for each engine: transactions, cached tables, table
 * lookup, structure and version checks, and reconnecting. The fixture builds the module from test
 * doubles: RecordingMessageSink, which reads the attempts counter; FakeClock; and
 * RecordingUpgrade, which only records calls. It also passes a connect function that configures
 * the session for the test database. The module must be connected once it is built. SetUp creates
 * the tablesver table the version check reads, and TearDown destroys the module before the base
 * tears down the database.
 */
#include "schema/SchemaUpgrade.h"
#include "sql/access/TOraQuery.h"
#include "startup/MainModuleSettings.h"
#include "startup/TdmMainODAC.h"
#include "support/MachineSettings.h"
#include "tests/common/TestDatabase.h"
#include "tests/startup/AttemptRecordingMessageSink.h"
#include "tests/startup/FakeClock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;
using ::testing::IsEmpty;

// The module's work on a connected session, on both engines.
class MainModuleEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The connect lambda captures this, so every connect the module makes, including later
        // reconnects, goes to the fixture's database.
        module = std::make_unique<TdmMainODAC>(
            MainModuleServices{.messages = sink,
                               .settings = settings,
                               .clock = clock,
                               .connect =
                                   [this](TOraSession& session) {
                                       database().configure(session);
                                       session.Connect();
                                   },
                               .schemaUpgrade = &upgrade,
                               .logFilePath = database().dir().filePath(u"MainODAC.Log"_s)});
        ASSERT_TRUE(module->GetSession().Connected());
        run(u"CREATE TABLE tablesver (majversion integer, minversion integer)"_s);
    }
    // The module is reset first because its session is connected to the database that the base
    // TearDown removes.
    void TearDown() override {
        module.reset();
        EngineTest::TearDown();
    }

    void run(const QString& sql) { module->GetSession().ExecSQL(sql); }
    int count(const QString& table) {
        TOraQuery query(&module->GetSession());
        query.SetSQL(u"SELECT count(*) AS n FROM "_s + table);
        query.Open();
        return static_cast<int>(query.FieldByName(u"n"_s).AsInteger());
    }

    // Records each (from, to) pair and counts AlterTables calls, changing nothing in the schema.
    struct RecordingUpgrade final : SchemaUpgrade {
        void UpgradeStructures(TOraSession&, int fromVersion, int toVersion) override {
            upgrades.push_back({fromVersion, toVersion});
        }
        void AlterTables(TOraSession&) override { ++alterations; }
        std::vector<std::pair<int, int>> upgrades;
        int alterations = 0;
    };

    // Tests change switches on this member after the module is built and expect the module's
    // checks to follow the change.
    MainModuleSettings settings{initialConnectionSettings(MachineSettings()), {}};
    FakeClock clock;
    // The sink reads this counter by reference each time it records a message.
    int attempts = 0;
    RecordingMessageSink sink{attempts};
    RecordingUpgrade upgrade;
    std::unique_ptr<TdmMainODAC> module;
};

// Row 2 is lost to the rollback after the failed insert, row 5 to the savepoint, and the DELETE to
// Rollback.
TEST_P(MainModuleEngineTest, TransactionsAndSavepoints) {
    run(u"CREATE TABLE t (id integer)"_s);
    module->StartTransaction();
    run(u"INSERT INTO t VALUES (1)"_s);
    module->StartTransaction();  // a clean open transaction is committed
    run(u"INSERT INTO t VALUES (2)"_s);
    EXPECT_THROW(run(u"INSERT INTO missing_table VALUES (3)"_s), EOraError);
    module->StartTransaction();  // after a failure it is rolled back
    run(u"INSERT INTO t VALUES (4)"_s);
    module->Savepoint(u"before_five"_s);
    run(u"INSERT INTO t VALUES (5)"_s);
    module->RollbackToSavepoint(u"before_five"_s);
    module->Commit();
    EXPECT_EQ(count(u"t"_s), 2);  // 1 and 4
    module->StartTransaction();
    run(u"DELETE FROM t"_s);
    module->Rollback();
    EXPECT_EQ(count(u"t"_s), 2);
}

// Mode 0 and mode 1 give different tables, and mode 5 returns the mode-1 one. Once number 3 is
// cached, the name passed no longer matters. Numbers 201 and -1 and a name with SQL in it throw
// Error, and kasa survives the rejected name.
TEST_P(MainModuleEngineTest, TablesAreCachedByNumberAndModeAndClosedTogether) {
    run(u"CREATE TABLE kasa (id integer)"_s);
    run(u"INSERT INTO kasa VALUES (7)"_s);
    TOraTable& readOnly = module->GetTable(3, u"KASA"_s, 0);
    TOraTable& updatable = module->GetTable(3, u"KASA"_s, 1);
    EXPECT_NE(&readOnly, &updatable);
    EXPECT_EQ(&module->GetTable(3, u"KASA"_s, 5), &updatable);
    EXPECT_EQ(&module->GetTable(3, u"other"_s, 1), &updatable);  // the number decides
    updatable.Open();
    EXPECT_EQ(updatable.FieldByName(u"id"_s).AsInteger(), 7);
    module->CloseDBAccessTables();
    EXPECT_FALSE(updatable.Active());

    EXPECT_THROW(module->GetTable(201, u"KASA"_s, 0), Error);
    EXPECT_THROW(module->GetTable(-1, u"KASA"_s, 0), Error);
    EXPECT_THROW(module->GetTable(4, u"kasa; DROP TABLE kasa"_s, 0), Error);
    EXPECT_TRUE(module->TableExists(u"kasa"_s));
}

// The name is trimmed and compared regardless of case. It must match whole, so a prefix such as
// NAGLDOK finds nothing, and a quoted injection finds nothing either.
TEST_P(MainModuleEngineTest, TableExistsByTrimmedNameInAnyCase) {
    run(u"CREATE TABLE NaglDokRozch (id integer)"_s);
    EXPECT_TRUE(module->TableExists(u" nagldokrozch\t"_s));
    EXPECT_FALSE(module->TableExists(u"NAGLDOK"_s));
    EXPECT_FALSE(module->TableExists(u"x' OR '1'='1"_s));
}

// Missing names are reported upper-cased, comma-separated and in the order given, in a single
// error message. CheckStructures stops at the table list, and AKTOR is left out because it now
// exists. With the switch off, the check passes and shows nothing.
TEST_P(MainModuleEngineTest, StructureCheckReportsTheMissingObjects) {
    run(u"CREATE TABLE aktor (id integer)"_s);
    EXPECT_TRUE(module->CheckObjects(u"TABLE"_s, {u"Aktor"_s, u"TABLESVER"_s}));
    EXPECT_FALSE(module->CheckObjects(u"TABLE"_s, {u"aktor"_s, u"bank"_s, u"Kasa"_s}));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, u"Error"_s);
    EXPECT_EQ(sink.shown[0].text,
              u"Wśród obiektów typu TABLE nie odnaleziono następujących obiektów: BANK,KASA. "
              "Program nie może zostać uruchomiony."_s);

    sink.shown.clear();
    EXPECT_FALSE(module->CheckStructures());  // the tables fail first: one message
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0].text.contains(u"obiektów: AUTO,BANK,BODZIAL,"_s));
    EXPECT_FALSE(sink.shown[0].text.contains(u"AKTOR"_s));

    settings.switches.CheckStructuresOn = false;
    EXPECT_TRUE(module->CheckStructures());
    EXPECT_EQ(sink.shown.size(), 1u);
}

// A tablesver row is (major, minor) against the expected 2.128. The accepted upgrade from 2.50 is
// recorded as 2050 to 2128, which is major times 1000 plus minor. CheckVersion returns true in
// every case and calls AlterTables once while CheckVersionOn is set, and not at all when it is
// off.
TEST_P(MainModuleEngineTest, VersionCheckReportsOrOffersAnUpgrade) {
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> row;
        bool offerUpgrade;
        bool answer;
        QString title;  // empty: no message
        QString text;
        std::vector<std::pair<int, int>> upgrades;
    };
    const std::vector<Case> cases{
        {"expected version", std::pair{2, 128}, false, false, {}, {}, {}},
        {"newer schema",
         std::pair{2, 129},
         true,
         false,
         u"Błąd aplikacji"_s,
         u"Uruchomiona wersja aplikacji (2.128) jest niewłaściwa dla struktur danych. Wymagana "
         "jest wersja 2.129"_s,
         {}},
        {"no row counts as 2.0",
         std::nullopt,
         false,
         false,
         u"Aktualizacja oprogramowania"_s,
         u"W celu aktualizacji oprogramowania do wersji (2.128), uruchom program biurowy !"_s,
         {}},
        {"older, upgrade declined",
         std::pair{2, 127},
         true,
         false,
         u"Aktualizacja oprogramowania"_s,
         u"Vantora wymaga aktualizacji do wersji (2.128) - wykonać  ?"_s,
         {}},
        {"older, upgrade accepted",
         std::pair{2, 50},
         true,
         true,
         u"Aktualizacja oprogramowania"_s,
         u"Vantora wymaga aktualizacji do wersji (2.128) - wykonać  ?"_s,
         {{2050, 2128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM tablesver"_s);
        if (c.row) {
            run(u"INSERT INTO tablesver VALUES (%1, %2)"_s.arg(c.row->first).arg(c.row->second));
        }
        settings.switches.OfferUpgrade = c.offerUpgrade;
        sink.answer = c.answer;
        sink.shown.clear();
        // Resetting the recorder per case keeps the upgrade pairs and the alteration count from
        // building up across cases.
        upgrade = {};
        EXPECT_TRUE(module->CheckVersion());
        if (c.title.isEmpty()) {
            EXPECT_THAT(sink.shown, IsEmpty());
        } else {
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].title, c.title);
            EXPECT_EQ(sink.shown[0].text, c.text);
        }
        EXPECT_EQ(upgrade.upgrades, c.upgrades);
        EXPECT_EQ(upgrade.alterations, 1);
    }
    settings.switches.CheckVersionOn = false;
    run(u"DELETE FROM tablesver"_s);
    upgrade = {};
    sink.shown.clear();
    EXPECT_TRUE(module->CheckVersion());
    EXPECT_THAT(sink.shown, IsEmpty());
    EXPECT_EQ(upgrade.alterations, 0);
}

// After Disconnect, Ping returns false instead of throwing, and CheckConnection reconnects through
// the fixture's connect function.
TEST_P(MainModuleEngineTest, PingAndCheckConnectionReconnect) {
    EXPECT_TRUE(module->Ping());
    EXPECT_TRUE(module->CheckConnection());
    module->Disconnect();
    EXPECT_FALSE(module->Ping());
    EXPECT_TRUE(module->CheckConnection());
    EXPECT_TRUE(module->GetSession().Connected());
}

TALLYPORT_ENGINE_TEST_SUITE(MainModuleEngineTest);

}  // namespace
}  // namespace tallyport::test
