/*
 * Drives TRegAccess against each engine the suite is parameterised over. Every test starts from a
 * fresh central schema with an empty REJESTR and a registry rooted at GLOBAL from
 * CreateOwnGlobalReg, writes and reads through it, and then checks the rows behind it with plain
 * SQL from RegistryEngineTest. The tests cover typed storage and cross-type reads, writes that
 * skip unchanged values, path forms, the levels of created keys, the checked default path,
 * case-insensitive Polish names, two sessions sharing rows and behaviour after the connection is
 * lost.
 */
#include "registry/TRegAccess.h"

#include "registry/RegistryErrorReport.h"
#include "registry/TdmAccRejestr.h"
#include "tests/registry/RegistryTestSupport.h"

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

using test::RegistryEngineTest;
using test::RegistryLogWatch;

// The key most tests use; it is relative to GLOBAL, so writes make GLOBAL and Rewizor first.
const QString kRewizor = u"Rewizor"_s;

class RegAccessTest : public RegistryEngineTest {
protected:
    // The registry is made only when the engine's test runs, and TearDown drops it before the base
    // class tears down the session it uses.
    void SetUp() override {
        RegistryEngineTest::SetUp();
        if (!IsSkipped()) {
            global = CreateOwnGlobalReg(&session());
        }
    }
    void TearDown() override {
        global.reset();
        RegistryEngineTest::TearDown();
    }

    // The type letter of a row matched by exact name in SQL; no such row gives an empty string.
    QString storedType(const QString& name) {
        return selectValue(u"SELECT DATATYPE FROM REJESTR WHERE NAME = '%1'"_s.arg(name))
            .toString();
    }

    std::unique_ptr<TRegAccess> global;
};
TALLYPORT_ENGINE_TEST_SUITE(RegAccessTest);

TEST_P(RegAccessTest, TypedValuesRoundTripInTheirOwnColumns) {
    // A missing value gives the default; a true fourth argument upper-cases the text read.
    EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, u"."_s, true), u"."_s);
    EXPECT_EQ(rowCount(), 0);  // a read creates nothing

    // The last millisecond of a day, so the round trip must keep milliseconds.
    const DateTime end =
        DateTime::fromQDateTime(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59, 999), Qt::UTC));
    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"C:\\Eksport\\Zażółć"_s));
    ASSERT_TRUE(global->WriteDateTime(kRewizor, u"DataExportu"_s, end));
    ASSERT_TRUE(global->WriteBool(kRewizor, u"Flaga"_s, true));
    ASSERT_TRUE(global->WriteFloat(kRewizor, u"Kurs"_s, 4.3215));
    // The smallest int, written as an expression because 2147483648 does not fit an int literal.
    ASSERT_TRUE(global->WriteInteger(kRewizor, u"Licznik"_s, -2147483647 - 1));

    EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, u"."_s), u"C:\\Eksport\\Zażółć"_s);
    // The value name is found in any case, and the true flag returns the stored text upper-cased.
    EXPECT_EQ(global->ReadString(kRewizor, u"outputdir"_s, u"."_s, true), u"C:\\EKSPORT\\ZAŻÓŁĆ"_s);
    EXPECT_EQ(global->ReadDateTime(kRewizor, u"DataExportu"_s, DateTime()), end);
    EXPECT_TRUE(global->ReadBool(kRewizor, u"Flaga"_s, false));
    EXPECT_EQ(global->ReadFloat(kRewizor, u"Kurs"_s, 0.0), 4.3215);
    EXPECT_EQ(global->ReadInteger(kRewizor, u"Licznik"_s, 0), -2147483647 - 1);

    const std::vector<std::pair<QString, QString>> letters{{u"OutputDir"_s, u"S"_s},
                                                           {u"DataExportu"_s, u"D"_s},
                                                           {u"Flaga"_s, u"L"_s},
                                                           {u"Kurs"_s, u"F"_s},
                                                           {u"Licznik"_s, u"I"_s}};
    for (const auto& [name, letter] : letters) {
        EXPECT_EQ(storedType(name), letter) << name.toStdString();
    }
    // A true bool is stored as 1 in DATAL.
    EXPECT_EQ(selectValue(u"SELECT DATAL FROM REJESTR WHERE NAME = 'Flaga'"_s).toInt(), 1);
    // Seven rows: the read at the start made none, and the first write made both keys.
    EXPECT_EQ(rowCount(), 2 + 5);  // GLOBAL, Rewizor and the values
}

// A write to value v and a check that returns true when reading v gives what the case expects;
// what names the case in failures.
struct ReadAsCase {
    std::function<bool(TRegAccess&)> write;
    std::function<bool(TRegAccess&)> readsAsExpected;
    const char* what;
};

TEST_P(RegAccessTest, ReadsAValueStoredAsAnotherTypeOrGivesTheDefault) {
    // The Polish locale makes the date text 11.02.2026 and lets 12,5 parse with its decimal comma.
    const test::ScopedPolishLocale polish;
    const DateTime afternoon =
        DateTime::fromQDateTime(QDateTime(QDate(2026, 2, 11), QTime(13, 45), Qt::UTC));
    const auto writeString = [](QString text) {
        return [text](TRegAccess& r) { return r.WriteString(kRewizor, u"v"_s, text); };
    };
    const auto writeFloat = [](double number) {
        return [number](TRegAccess& r) { return r.WriteFloat(kRewizor, u"v"_s, number); };
    };
    const auto writeInteger = [](int number) {
        return [number](TRegAccess& r) { return r.WriteInteger(kRewizor, u"v"_s, number); };
    };
    const auto readBool = [](bool defaultValue) {
        return [defaultValue](TRegAccess& r) { return r.ReadBool(kRewizor, u"v"_s, defaultValue); };
    };
    const std::vector<ReadAsCase> cases{
        {writeString(u"tak"_s), readBool(false), "text TAK is true"},
        {writeString(u"TaK"_s), readBool(false), "in any case"},
        {writeString(u"maybe"_s), readBool(true), "another word gives the default"},
        {writeString(u"maybe"_s),
         [](TRegAccess& r) { return !r.ReadBool(kRewizor, u"v"_s, false); },
         "the default, whichever it is"},
        {writeInteger(1), readBool(false), "integer 1 is true"},
        {writeInteger(0), [](TRegAccess& r) { return !r.ReadBool(kRewizor, u"v"_s, true); },
         "integer 0 is false"},
        {writeInteger(2), readBool(true), "another integer gives the default"},
        {writeFloat(3.0), [](TRegAccess& r) { return r.ReadInteger(kRewizor, u"v"_s, 0) == 3; },
         "a whole float reads as an integer"},
        {writeFloat(3.5), [](TRegAccess& r) { return r.ReadInteger(kRewizor, u"v"_s, -1) == -1; },
         "a fraction gives the default"},
        {[&](TRegAccess& r) { return r.WriteDateTime(kRewizor, u"v"_s, afternoon); },
         [](TRegAccess& r) { return r.ReadString(kRewizor, u"v"_s, {}) == u"11.02.2026"_s; },
         "a date reads as its date text"},
        {writeString(u"2026-02-11"_s),
         [](TRegAccess& r) {
             // DateTime(7.0) is a default no conversion of the stored text could produce.
             return r.ReadDateTime(kRewizor, u"v"_s, DateTime(7.0)) == DateTime(7.0);
         },
         "a text never reads as a date"},
        {writeString(u"12,5"_s),
         [](TRegAccess& r) { return r.ReadFloat(kRewizor, u"v"_s, 0.0) == 12.5; },
         "a text in the locale's format reads as a float"},
    };
    for (const ReadAsCase& c : cases) {
        // Removes the previous case's value so each write makes a new row of its own type; the
        // first delete finds nothing and its result is ignored.
        global->DelValue(kRewizor, u"v"_s);  // each case writes its own type afresh
        ASSERT_TRUE(c.write(*global)) << c.what;
        EXPECT_TRUE(c.readsAsExpected(*global)) << c.what;
    }
}

TEST_P(RegAccessTest, WritesOnlyWhatDiffers) {
    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"abc"_s));
    // Mark the row behind the registry's back: an update would set the type letter again.
    execute(u"UPDATE REJESTR SET DATATYPE = 'I' WHERE NAME = 'OutputDir'"_s);

    EXPECT_TRUE(global->WriteString(kRewizor, u"OUTPUTDIR"_s, u"abc"_s));
    EXPECT_EQ(storedType(u"OutputDir"_s), u"I"_s);

    // Different text updates the row and sets the letter back to S; three rows are GLOBAL, Rewizor
    // and the value.
    EXPECT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"abd"_s));
    EXPECT_EQ(storedType(u"OutputDir"_s), u"S"_s);
    EXPECT_EQ(rowCount(), 3);
}

TEST_P(RegAccessTest, PathsWithOrWithoutALeadingSeparatorAddressOneKey) {
    // All three forms write one value n, so the last write wins and only three rows exist.
    ASSERT_TRUE(global->WriteInteger(u"Rewizor"_s, u"n"_s, 1));
    ASSERT_TRUE(global->WriteInteger(u"\\Rewizor"_s, u"n"_s, 2));
    ASSERT_TRUE(global->WriteInteger(u"/Rewizor/"_s, u"n"_s, 3));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(global->ReadInteger(u"Rewizor\\"_s, u"n"_s, 0), 3);
    EXPECT_TRUE(global->KeyExists(u"/rewizor"_s));
    EXPECT_TRUE(global->ValueExists(u"Rewizor"_s, u"N"_s));
    EXPECT_FALSE(global->ValueExists(u"Rewizor"_s, u"m"_s));
    EXPECT_EQ(global->ReadKeys(u"Rewizor"_s), QStringList{u"n"_s});

    // The instance's paths are relative: a leading slash must not reach the key above.
    ASSERT_TRUE(global->WriteInteger(u"Rewizor\\Sub"_s, u"n"_s, 4));
    // The leading slash still starts at GLOBAL, so only Sub's n goes and Rewizor's n keeps 3.
    EXPECT_TRUE(global->DelValue(u"/Rewizor/Sub"_s, u"n"_s));
    EXPECT_EQ(global->ReadInteger(u"Rewizor"_s, u"n"_s, 0), 3);
    EXPECT_TRUE(global->DelKey(u"/Rewizor/Sub"_s));
    EXPECT_TRUE(global->KeyExists(u"Rewizor"_s));
    EXPECT_FALSE(global->KeyExists(u"Rewizor\\Sub"_s));
    // Deleting Rewizor takes its value with it, leaving only GLOBAL.
    EXPECT_TRUE(global->DelKey(u"Rewizor"_s));
    EXPECT_EQ(rowCount(), 1);
}

TEST_P(RegAccessTest, AWriteCreatesTheMissingKeysWithTheInstancesLevel) {
    // Five rows at kUser: GLOBAL, Rewizor, Lata and 2026 were all made by this write, plus the
    // value Stan.
    global->SetUserLevel();
    ASSERT_TRUE(global->WriteString(u"Rewizor\\Lata\\2026"_s, u"Stan"_s, u"otwarty"_s));
    EXPECT_EQ(
        selectValue(u"SELECT COUNT(*) FROM REJESTR WHERE SECURITYLEVEL = %1"_s.arg(reglevel::kUser))
            .toInt(),
        5);
    EXPECT_EQ(global->ReadString(u"rewizor/lata/2026"_s, u"stan"_s, {}), u"otwarty"_s);

    // CreateKey takes a full path from the root and fails when the parent key is missing.
    EXPECT_TRUE(global->CreateKey(u"\\GLOBAL\\Rewizor"_s, u"Nowy"_s));
    EXPECT_FALSE(global->CreateKey(u"\\GLOBAL\\Brak"_s, u"Nowy"_s));
    // The key made by CreateKey and then renamed carries kAdmin, not the user level set above.
    EXPECT_TRUE(global->ModKey(u"\\GLOBAL\\Rewizor\\Nowy"_s, u"Inny"_s));
    EXPECT_TRUE(global->KeyExists(u"Rewizor\\Inny"_s));
    EXPECT_EQ(selectValue(u"SELECT SECURITYLEVEL FROM REJESTR WHERE NAME = 'Inny'"_s).toInt(),
              reglevel::kAdmin);
}

TEST_P(RegAccessTest, ACheckedDefaultPathThatDoesNotExistLeavesTheRoot) {
    // A registry with no default path: the checked SetDefaultPath fails because GLOBAL does not
    // yet exist, so writes go straight under the root.
    TRegAccess reg(&session());
    EXPECT_FALSE(reg.SetDefaultPath(u"\\GLOBAL"_s, true));
    EXPECT_EQ(reg.pDefaultPath(), QString());
    EXPECT_FALSE(reg.DefaultPathOK());
    EXPECT_TRUE(reg.CheckDefaultPathOK());
    ASSERT_TRUE(reg.WriteString(kRewizor, u"OutputDir"_s, u"c:\\out"_s));
    EXPECT_TRUE(reg.KeyExists(u"\\Rewizor"_s));
    EXPECT_EQ(rowCount(), 2);  // Rewizor directly under the root, and its value

    // This write makes GLOBAL, so the same check now passes and reg reads GLOBAL's value.
    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"c:\\global"_s));
    EXPECT_TRUE(reg.SetDefaultPath(u"\\GLOBAL"_s, true));
    EXPECT_EQ(reg.pDefaultPath(), u"\\GLOBAL"_s);
    EXPECT_EQ(reg.ReadString(kRewizor, u"OutputDir"_s, {}), u"c:\\global"_s);
}

// On a PostgreSQL database whose LC_CTYPE is C the engine's upper() leaves Polish letters alone.
TEST_P(RegAccessTest, PolishNamesAreFoundInAnyCaseWhateverTheServersLocale) {
    // Each write must find Łódź and Źródło again by name on any server locale instead of inserting
    // them anew.
    for (const QString& text : {u"pierwszy"_s, u"drugi"_s, u"trzeci"_s}) {
        EXPECT_TRUE(global->WriteString(u"Łódź"_s, u"Źródło"_s, text)) << text.toStdString();
    }
    EXPECT_EQ(rowCount(), 3);  // GLOBAL, Łódź and the value: nothing made twice
    EXPECT_EQ(global->ReadString(u"łÓDŹ"_s, u"źRÓDŁO"_s, {}), u"trzeci"_s);
    EXPECT_TRUE(global->KeyExists(u"\\ŁÓDŹ"_s));
}

TEST_P(RegAccessTest, TwoSessionsSeeEachOthersWrites) {
    // A second connection with its own registry over the same rows.
    const std::unique_ptr<TOraSession> otherSession = database().connect();
    const std::unique_ptr<TRegAccess> other = CreateOwnGlobalReg(otherSession.get());

    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"first"_s));
    EXPECT_EQ(other->ReadString(kRewizor, u"OutputDir"_s, {}), u"first"_s);
    ASSERT_TRUE(other->WriteString(kRewizor, u"OutputDir"_s, u"second"_s));
    EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, {}), u"second"_s);

    // Deleted and made again by one session: the other finds the new row, not the old id.
    ASSERT_TRUE(global->DelValue(kRewizor, u"OutputDir"_s));
    // After the delete the other session gets the default, so it does not read through an id it
    // may hold for the deleted row.
    EXPECT_EQ(other->ReadString(kRewizor, u"OutputDir"_s, u"-"_s), u"-"_s);
    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"third"_s));
    EXPECT_EQ(other->ReadString(kRewizor, u"OutputDir"_s, {}), u"third"_s);
    ASSERT_TRUE(other->WriteString(kRewizor, u"OutputDir"_s, u"fourth"_s));
    EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, {}), u"fourth"_s);
}

TEST_P(RegAccessTest, ALostConnectionGivesDefaultsAndFailedWritesAndIsLogged) {
    ASSERT_TRUE(global->WriteString(kRewizor, u"OutputDir"_s, u"c:\\out"_s));
    QStringList handled;
    // Collects each message the registry reports so the cases can check one arrived.
    setRegistryErrorHandler(
        [&handled](const QString& message, const std::exception*) { handled.append(message); });
    // For each way of losing the connection, reads give the default, writes fail, RegError leaves
    // kOk and both the log and the handler get a report; the new log text is returned.
    const auto expectLost = [&](const char* how) {
        const RegistryLogWatch log;
        handled.clear();
        EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, u"."_s), u"."_s) << how;
        EXPECT_FALSE(global->WriteString(kRewizor, u"OutputDir"_s, u"d:\\new"_s)) << how;
        EXPECT_FALSE(global->WriteInteger(kRewizor, u"Nowa"_s, 1)) << how;
        EXPECT_NE(global->RegError(), regresult::kOk) << how;
        EXPECT_FALSE(log.newText().isEmpty()) << how;
        EXPECT_FALSE(handled.isEmpty()) << how;
        return log.newText();
    };

    // Only on a PostgreSQL server: an admin session ends every other backend of this database,
    // including the test session, without the client being told.
    if (way() == ConnectionWay::PostgresServer) {
        const std::unique_ptr<TOraSession> admin = database().connect();
        admin->ExecSQL(
            u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
            " WHERE datname = current_database() AND pid <> pg_backend_pid()"_s);
        expectLost("server ended the session");
    }
    // A client-side disconnect must be reported with the no-connection text in the log.
    session().Disconnect();
    EXPECT_TRUE(expectLost("disconnected").contains(u"BRAK POŁĄCZENIA Z BAZĄ session:"_s));
    // The handler is cleared before reconnecting so it captures nothing beyond this test.
    setRegistryErrorHandler(nullptr);

    // After reconnecting the same registry object works again; the old value and three rows show
    // the failed writes left nothing behind.
    session().Connect();
    EXPECT_EQ(global->ReadString(kRewizor, u"OutputDir"_s, u"."_s), u"c:\\out"_s);
    EXPECT_EQ(rowCount(), 3);
}

}  // namespace
}  // namespace tallyport
