/*
 * Tests TupgAlterTable, which applies a numbered series of schema and data changes and stores the
 * number of the last one done in the registry. The fixture drops the registry's two lookup indexes
 * and inserts two users and a role with rights blobs. Tests check the indexes and the rights, read
 * back as 32-bit little-endian words. They cover a full walk, resuming after a stored number, a
 * write that fails, a stop request and widening a column.
 */
#include "schema/Schema.h"
#include "schema/TRightsSupport.h"
#include "sql/DatabaseDialect.h"
#include "sql/access/Catalog.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/schema/SchemaTestSupport.h"
#include "tests/upgrade/MemoryUpgradeRegistry.h"
#include "upgrade/TupgAlterTable.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Registry name for the number of the last change done; a walk starts after it.
const QString kCounter = u"ORVEL\\AlterDBVer"_s;

// A central schema without the registry's two lookup indexes, with two users and a role.
class TupgAlterTableTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        createCentralSchema(session());
        session().ExecSQL(u"DROP INDEX idx_RejestryNameParent"_s);
        session().ExecSQL(u"DROP INDEX idx_RejestryParentNameKey"_s);
        // A blob of kRightsSize bytes, read as little-endian 32-bit words, with word 12 set to
        // 1024.
        QByteArray withRight12(TRightsSupport::kRightsSize, '\0');
        qToLittleEndian<quint32>(1024, withRight12.data() + 12 * 4);
        // User 1 starts with an empty blob, yet the tests read full-size words from it after a
        // walk.
        insert(u"UZYTKOWNIK"_s, 1, QByteArray());
        insert(u"UZYTKOWNIK"_s, 2, withRight12);
        insert(u"AKTOR"_s, 1, withRight12);
    }

    void insert(const QString& table, int id, const QByteArray& rights) {
        TOraSQL command(&session());
        command.SetSQL(u"INSERT INTO %1 (ID, UPRAWNIENIA) VALUES (:ID, :UPRAWNIENIA)"_s.arg(table));
        command.ParamByName(u"ID"_s).SetAsInteger(id);
        command.ParamByName(u"UPRAWNIENIA"_s).SetAsBytes(rights);
        command.Execute();
    }

    // Returns 0xFFFFFFFF when the blob is not exactly kRightsSize bytes, so a blob left short
    // never passes for zero.
    quint32 word(const QString& table, int id, int group) {
        TOraQuery query(&session());
        query.SetSQL(u"SELECT UPRAWNIENIA FROM %1 WHERE ID = :ID"_s.arg(table));
        query.ParamByName(u"ID"_s).SetAsInteger(id);
        query.Open();
        const QByteArray rights = query.FieldByName(u"UPRAWNIENIA"_s).AsBytes();
        return rights.size() == TRightsSupport::kRightsSize
                   ? qFromLittleEndian<quint32>(rights.constData() + group * 4)
                   : 0xFFFFFFFF;
    }

    // True only when both indexes exist, matched by their upper-case catalog names.
    bool registryIndexesExist() {
        const QStringList indexes = userObjectNames(session(), u"INDEX"_s);
        return indexes.contains(u"IDX_REJESTRYNAMEPARENT"_s) &&
               indexes.contains(u"IDX_REJESTRYPARENTNAMEKEY"_s);
    }

    MemoryUpgradeRegistry registry;
};

// From no stored number every change is made. The indexes come back and rights words are set for
// user 1 and role 1. Word 12 is cleared even for user 2, who had 1024. The KodyKrajowUE string
// gives way to a KodyKrajow list of 249 codes, and the number reaches kLastChange with a date
// beside it.
TEST_P(TupgAlterTableTest, AFirstWalkMakesEveryChangeAndCountsTheLast) {
    registry.strings.insert(u"GLOBAL\\Kontrahenci\\KodyKrajowUE"_s, u"DE\r\nFR"_s);
    TupgAlterTable changes(session(), registry);
    ASSERT_TRUE(changes.AlterTables()) << changes.FErrorMessage().toStdString();

    EXPECT_TRUE(registryIndexesExist());
    for (const QString& table : {u"UZYTKOWNIK"_s, u"AKTOR"_s}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(word(table, 1, 69), 0x40000u);
        EXPECT_EQ(word(table, 1, 27), 8192u);
        EXPECT_EQ(word(table, 1, 38), 32u);
        EXPECT_EQ(word(table, 1, 0), 0x10000000u);
        EXPECT_EQ(word(table, 1, 12), 0u);
    }
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 2, 12), 0u);
    EXPECT_FALSE(registry.strings.contains(u"GLOBAL\\Kontrahenci\\KodyKrajowUE"_s));
    const QStringList countries =
        registry.strings.value(u"GLOBAL\\Kontrahenci\\KodyKrajow"_s).split(u"\r\n"_s);
    EXPECT_EQ(countries.size(), 249);
    EXPECT_TRUE(countries.contains(u"PL"_s) && countries.contains(u"ZW"_s));
    EXPECT_EQ(registry.integers.value(kCounter), TupgAlterTable::kLastChange);
    EXPECT_TRUE(registry.dates.contains(u"ORVEL\\AlterDBVerData"_s));

    // Nothing is left to do: a second walk changes nothing.
    registry.integers.clear();
    // With the number at kLastChange, the dropped index stays dropped, showing that no change ran.
    registry.integers.insert(kCounter, TupgAlterTable::kLastChange);
    session().ExecSQL(u"DROP INDEX idx_RejestryNameParent"_s);
    EXPECT_TRUE(changes.AlterTables());
    EXPECT_FALSE(registryIndexesExist());
}

// Stored number 41: words 69 and 27 stay zero and the indexes are not recreated. Later changes
// still set word 38 and word 0, and the number reaches kLastChange.
TEST_P(TupgAlterTableTest, AWalkResumesAfterTheStoredChange) {
    registry.integers.insert(kCounter, 41);
    TupgAlterTable changes(session(), registry);
    ASSERT_TRUE(changes.AlterTables());

    EXPECT_FALSE(registryIndexesExist());         // change 4 was done before
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 69), 0u);  // so were 38 and 41
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 27), 0u);
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 38), 32u);
    EXPECT_EQ(word(u"AKTOR"_s, 1, 0), 0x10000000u);
    EXPECT_EQ(registry.integers.value(kCounter), TupgAlterTable::kLastChange);
}

// Stored number 37, with updates of user 2 refused. The next change writes word 69 for the other
// rows, fails on user 2 and returns false. Its message starts with the stored number, the number
// stays 37, and the change for word 27 waits for the next walk.
TEST_P(TupgAlterTableTest, ARightLeftUnwrittenStopsTheWalkBeforeItsChangeCounts) {
    registry.integers.insert(kCounter, 37);
    refuseUpdatesOfRow(session(), u"UZYTKOWNIK"_s, 2);
    TupgAlterTable changes(session(), registry);

    EXPECT_FALSE(changes.AlterTables());
    EXPECT_TRUE(changes.FErrorMessage().startsWith(u"Wersja:37 Maks.Wer:61 Opis:"_s))
        << changes.FErrorMessage().toStdString();
    EXPECT_EQ(registry.integers.value(kCounter), 37);
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 69), 0x40000u);  // the other rows are written
    EXPECT_EQ(word(u"AKTOR"_s, 1, 69), 0x40000u);
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 27), 0u);  // later changes wait for the next walk
}

TEST_P(TupgAlterTableTest, AStopRequestEndsTheWalkAfterTheChangeInHand) {
    registry.integers.insert(kCounter, 40);
    int asked = 0;
    // Returns false when first asked and true when asked again.
    TupgAlterTable changes(session(), registry, [&asked] { return ++asked > 1; });
    EXPECT_THROW(changes.AlterTables(), UpgradeStopped);
    // The change in hand finishes and is counted as 41 before UpgradeStopped is thrown; the change
    // that sets word 38 never runs.
    EXPECT_EQ(registry.integers.value(kCounter), 41);
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 27), 8192u);
    EXPECT_EQ(word(u"UZYTKOWNIK"_s, 1, 38), 0u);
}

// The password column is widened to 100 characters, never narrowed.
TEST_P(TupgAlterTableTest, WideningTheTextColumnNeverNarrowsIt) {
    if (way() != ConnectionWay::PostgresServer) {
        GTEST_SKIP() << "SQLite enforces no declared length";
    }
    const struct {
        int before;
        int after;
    } cases[] = {{40, 100}, {100, 100}, {250, 250}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        session().ExecSQL(
            u"ALTER TABLE UZYTKOWNIK ALTER COLUMN HASLO TYPE varchar(%1)"_s.arg(c.before));
        // Resetting the number to 0 makes each case rerun every change, the widening included.
        registry.integers.insert(kCounter, 0);
        TupgAlterTable changes(session(), registry);
        ASSERT_TRUE(changes.AlterTables()) << changes.FErrorMessage().toStdString();
        TOraQuery declared(&session());
        // The dialect's query for a text column's declared length, given lower-case table and
        // column names.
        declared.SetSQL(session().Dialect().textColumnLengthStatement());
        declared.ParamByName(u"table_name"_s).SetAsString(u"uzytkownik"_s);
        declared.ParamByName(u"column_name"_s).SetAsString(u"haslo"_s);
        declared.Open();
        EXPECT_EQ(declared.FieldByName(u"DECLARED"_s).AsInteger(), c.after);
    }
}

TALLYPORT_ENGINE_TEST_SUITE(TupgAlterTableTest);

}  // namespace
}  // namespace tallyport::test
