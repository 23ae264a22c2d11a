/*
 * Tests SchemaUpgradeDriver and TdmUpgStep against a freshly created central schema. Each test
 * writes step scripts into a temporary upgrade folder, named du_ or dm_ with the two versions. It
 * then runs the driver from one version to another, or one step's module directly. Afterwards it
 * checks the rows left, the recorded messages, the logs written to a second folder, and the
 * in-memory registry. Within a step the du commands run first, then the module with its dm script,
 * and the version stored in TABLESVER must reach the target.
 */
#include "schema/Schema.h"
#include "sql/access/TOraQuery.h"
#include "support/Error.h"
#include "support/Text.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/upgrade/MemoryUpgradeRegistry.h"
#include "upgrade/SchemaUpgradeDriver.h"
#include "upgrade/TdmUpgStep.h"
#include "upgrade/UpgradeMessages.h"
#include "upgrade/UpgradeStop.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Keeps each message as one line of text, in the order sent, so a test can compare the whole
// sequence.
class RecordingUpgradeMessages final : public UpgradeMessages {
public:
    // stepStarting(2, 125, 126) is recorded as "2.125-2.126".
    void stepStarting(int major, int fromMinor, int toMinor) override {
        lines << u"%1.%2-%1.%3"_s.arg(major).arg(fromMinor).arg(toMinor);
    }
    void showWarning(const QString& title, const QString& text) override {
        lines << u"warning %1: %2"_s.arg(title, text);
    }
    void showInfo(const QString& title, const QString& text) override {
        lines << u"info %1: %2"_s.arg(title, text);
    }

    QStringList lines;
};

// The commands by which a step's last command records the version it reached.
QString storeVersion(int minor) {
    // A step whose scripts never store the version leaves TABLESVER short of the target, and the
    // walk is then reported as failed.
    return u"DELETE FROM TABLESVER;\nINSERT INTO TABLESVER (MAJVERSION, MINVERSION) VALUES (2, %1);\n"_s
        .arg(minor);
}

// The upgrade folder and the program folder (for the logs) of one test.
class SchemaUpgradeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Skipped engines get no schema, so the tests' own checks never reach a missing database.
        if (!IsSkipped()) {
            createCentralSchema(session());
        }
    }

    void script(const QString& name, const QString& text) const {
        // The name gets ".sql" appended and the text is written as UTF-8.
        scripts.write(name + u".sql"_s, text.toUtf8());
    }

    // Logs are decoded from Windows-1250, the encoding the tests expect the driver to write them
    // in.
    QString log(const QString& name) const { return fromWindows1250(logs.read(name + u".log"_s)); }

    // Returns the first column of every row as text, in the query's order.
    QStringList column(const QString& sql) {
        TOraQuery query(&session());
        query.SetSQL(sql);
        query.Open();
        QStringList values;
        for (query.First(); !query.Eof(); query.Next()) {
            values << query.Field(0).AsString();
        }
        return values;
    }

    // A new driver on each call: an earlier walk in the same test carries over only through the
    // database, the registry, the files and messages.lines. If UpgradeStructures throws, succeeded
    // keeps its earlier value.
    void upgrade(int fromVersion, int toVersion, StopRequested stop = {}) {
        SchemaUpgradeDriver driver({scripts.path(), logs.path()}, messages, registry,
                                   std::move(stop));
        driver.UpgradeStructures(session(), fromVersion, toVersion);
        succeeded = driver.Succeeded();
    }

    // Runs one step's module on its own, without the driver and without any du script.
    TdmUpgStep stepModule(int step) {
        return TdmUpgStep(step, session(), {scripts.path(), logs.path()}, registry);
    }

    TempDir scripts;
    TempDir logs;
    RecordingUpgradeMessages messages;
    MemoryUpgradeRegistry registry;
    // Written only by upgrade(); false until a walk returns.
    bool succeeded = false;
};

// Step 125 runs du then dm. Step 126's du fails at its second command, yet its third command still
// runs, which gives two "du 126" rows. From then on every dm script is skipped, while step 128's
// du still runs. Each step is still announced, step 127 included, though it has no du file. The
// closing warning names the failed du log.
TEST_P(SchemaUpgradeTest, RunsEveryCommandInOrderAndSkipsStepModulesAfterAFailure) {
    script(u"du_2124_2125"_s,
           u"CREATE TABLE STEPS (NR integer, NAZWA varchar(20));\n"
           "INSERT INTO STEPS VALUES (1, 'du 125');"_s);
    script(u"dm_2124_2125"_s, u"INSERT INTO STEPS VALUES (2, 'dm 125')"_s);
    script(u"du_2125_2126"_s,
           u"INSERT INTO STEPS VALUES (3, 'du 126');\n"
           "INSERT INTO NO_SUCH_TABLE VALUES ('zażółć');\n"
           "INSERT INTO STEPS VALUES (4, 'du 126');"_s);
    script(u"dm_2125_2126"_s, u"INSERT INTO STEPS VALUES (5, 'dm 126')"_s);
    script(u"dm_2126_2127"_s, u"INSERT INTO STEPS VALUES (6, 'dm 127')"_s);  // no du file
    script(u"du_2127_2128"_s, u"INSERT INTO STEPS VALUES (7, 'du 128');\n"_s + storeVersion(128));
    script(u"dm_2127_2128"_s, u"INSERT INTO STEPS VALUES (8, 'dm 128')"_s);

    upgrade(2124, 2128);

    EXPECT_EQ(column(u"SELECT NAZWA FROM STEPS ORDER BY NR"_s),
              QStringList({u"du 125"_s, u"dm 125"_s, u"du 126"_s, u"du 126"_s, u"du 128"_s}));
    EXPECT_FALSE(succeeded);
    const QString failedLog = QDir::toNativeSeparators(logs.filePath(u"du_2125_2126.log"_s));
    EXPECT_EQ(messages.lines,
              QStringList({u"2.124-2.125"_s, u"2.125-2.126"_s, u"2.126-2.127"_s, u"2.127-2.128"_s,
                           u"warning Aktualizacja struktur danych: W czasie aktualizacji "
                           "struktur danych wystąpiły błędy!\r\nIch treść została zapisana do "
                           "pliku %1."_s.arg(failedLog)}));
    const QStringList entry = log(u"du_2125_2126"_s).split(u"\r\n"_s);
    ASSERT_EQ(entry.size(), 4);  // time, command, message, and the end of the last line
    EXPECT_TRUE(QDateTime::fromString(entry[0], u"yyyy-MM-dd,HH:mm:ss"_s).isValid())
        << entry[0].toStdString();
    EXPECT_EQ(entry[1], u"INSERT INTO NO_SUCH_TABLE VALUES ('zażółć')"_s);  // in Windows-1250
    EXPECT_FALSE(entry[2].isEmpty());
    // No module ran after the failure, so no dm_ log was written.
    EXPECT_TRUE(QDir(logs.path()).entryList({u"dm_*"_s}).isEmpty());
}

// When only the dm script fails, the closing warning names the module's log rather than a du log.
TEST_P(SchemaUpgradeTest, AStepThatFailsInItsModuleNamesTheModulesLog) {
    script(u"dm_2126_2127"_s, u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s);
    script(u"du_2127_2128"_s, storeVersion(128));
    upgrade(2126, 2128);
    EXPECT_FALSE(succeeded);
    ASSERT_FALSE(messages.lines.isEmpty());
    EXPECT_TRUE(messages.lines.last().contains(
        QDir::toNativeSeparators(logs.filePath(u"dm_2126_2127.log"_s))))
        << messages.lines.last().toStdString();
}

// Running step 111 twice leaves one VAT row with SYMBOL 256: the second walk adds no duplicate,
// and a clean walk ends with the info message.
TEST_P(SchemaUpgradeTest, StepOneHundredElevenAddsTheMissingVatRateOnce) {
    script(u"du_2110_2111"_s, storeVersion(111));
    upgrade(2110, 2111);
    upgrade(2110, 2111);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM VAT WHERE SYMBOL = 256"_s), QStringList({u"1"_s}));
    EXPECT_EQ(messages.lines.last(),
              u"info Aktualizacja struktur danych: Aktualizacja struktur danych przebiegła "
              "pomyślnie."_s);
}

// The first call runs the named dm script and creates the table. The second call finds the table
// and runs no script, so the failing replacement writes no log.
TEST_P(SchemaUpgradeTest, StepOneHundredEighteenCreatesItsTableOnlyWhenTheKeyColumnIsMissing) {
    script(u"dm_2117_2118_AnalitykaPozTow"_s, u"CREATE TABLE AnalitykaPozTow (ID integer)"_s);
    TdmUpgStep module = stepModule(118);
    EXPECT_TRUE(module.MakeUpgrade());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM AnalitykaPozTow"_s), QStringList({u"0"_s}));

    script(u"dm_2117_2118_AnalitykaPozTow"_s, u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s);
    EXPECT_TRUE(stepModule(118).MakeUpgrade());
    EXPECT_FALSE(QFile::exists(module.LogFilePath()));  // the creating script did not run
}

TEST_P(SchemaUpgradeTest, AMissingUpgradeFolderIsAnError) {
    // A folder that does not exist makes UpgradeStructures throw rather than report failure
    // through Succeeded.
    SchemaUpgradeDriver driver({scripts.filePath(u"none"_s), logs.path()}, messages, registry);
    EXPECT_THROW(driver.UpgradeStructures(session(), 2127, 2128), Error);
}

// A module counts a failed statement as success only for the error codes it expects. Step 89
// accepts a name in use and an existing column but not a missing index. Step 99 accepts a name in
// use and a missing index. Steps 88 and 98 fail on the codes tried here, and 128 fails on an
// unrelated error.
TEST_P(SchemaUpgradeTest, StepModulesTolerateOnlyTheirOwnErrorCodes) {
    const QString nameInUse = u"CREATE TABLE VAT (X integer)"_s;
    const QString columnExists = u"ALTER TABLE VAT ADD SYMBOL integer"_s;
    const QString indexNotFound = u"DROP INDEX NO_SUCH_INDEX"_s;
    const QString otherError = u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s;
    struct Case {
        int step;
        QString statement;
        bool succeeds;
    };
    const Case cases[] = {
        {88, nameInUse, false},     {89, nameInUse, true},     {89, columnExists, true},
        {89, indexNotFound, false}, {91, columnExists, true},  {98, columnExists, false},
        {99, nameInUse, true},      {99, indexNotFound, true}, {120, columnExists, true},
        {128, otherError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u"step %1: %2"_s.arg(c.step).arg(c.statement).toStdString());
        TdmUpgStep module = stepModule(c.step);
        script(u"dm_"_s + module.Suffix(), c.statement);
        EXPECT_EQ(module.MakeUpgrade(), c.succeeds);
        EXPECT_TRUE(log(u"dm_"_s + module.Suffix()).contains(c.statement));  // logged either way
        // Steps 89 and 99 repeat, so the log is removed to keep a later case from finding an
        // earlier statement.
        QFile::remove(module.LogFilePath());
    }
}

// A misspelt step, the wrong letter case, a step with no module, or a step beyond the target
// throws an Error naming the file before any step runs. No message is sent and TABLESVER stays
// empty. Known names outside this walk, a named module script and files that are not .sql are
// accepted, and the walk succeeds.
TEST_P(SchemaUpgradeTest, AStepFileOfAnUnknownNameStopsTheUpgradeBeforeItsFirstStep) {
    struct Case {
        QString file;
        bool refused;
    };
    const Case cases[] = {
        {u"du_2096_2097.sql"_s, true},  // a misspelt step number
        {u"du_2127_2128.SQL"_s, true},  {u"DM_2126_2127.sql"_s, true},
        {u"dm_2176_2177.sql"_s, true},  // step 77 has no module to run it
        {u"du_2128_2129.sql"_s, true},  // beyond the target
        {u"du_2100_2101.sql"_s, false}, {u"dm_2117_2118_AnalitykaPozTow.sql"_s, false},
        {u"du_2127_2128.log"_s, false}, {u"czytaj.txt"_s, false},
    };
    script(u"du_2127_2128"_s, u"CREATE TABLE STEP_RAN (X integer);\n"_s + storeVersion(128));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Each case adds one file beside the real step script and removes it again at the end of
        // the loop.
        scripts.write(c.file, "SELECT 1;\n");
        messages.lines.clear();
        if (c.refused) {
            try {
                upgrade(2127, 2128);
                ADD_FAILURE() << "no error";
            } catch (const Error& error) {
                EXPECT_TRUE(
                    error.message().contains(QDir::toNativeSeparators(scripts.filePath(c.file))))
                    << error.message().toStdString();
            }
            EXPECT_TRUE(messages.lines.isEmpty());
            EXPECT_EQ(column(u"SELECT COUNT(*) FROM TABLESVER"_s), QStringList({u"0"_s}));
        } else {
            upgrade(2127, 2128);
            EXPECT_TRUE(succeeded);
            // Undoes the successful step so the next case again starts without STEP_RAN and with
            // an empty TABLESVER.
            session().ExecSQL(u"DROP TABLE STEP_RAN"_s);
            session().ExecSQL(u"DELETE FROM TABLESVER"_s);
        }
        QFile::remove(scripts.filePath(c.file));
    }
}

// Scripts are read as the program's other files are: Windows-1250 unless the bytes are UTF-8. A
// byte that is a character in neither, or a character lost in an earlier conversion, fails the
// script with its file and line before any of it runs: the step's commands stop the upgrade, its
// module's script fails the step.
TEST_P(SchemaUpgradeTest, ScriptsAreReadAsTheOtherFilesAndNoCharacterIsLost) {
    // The same text is written in both encodings, so any lost or altered character shows up in the
    // stored row.
    const QString polish = u"zażółć ąę"_s;
    const QByteArray byteOrderMark = "\xEF\xBB\xBF";
    const QByteArray comment = "-- krok 128\n";
    const auto insert = [](const QByteArray& text) {
        return "INSERT INTO STEPS VALUES ('" + text + "');\n";
    };
    struct Case {
        const char* name;
        QByteArray script;
        qsizetype badLine;  // 0: the text is stored as written
    };
    const Case cases[] = {
        {"Windows-1250", insert(toWindows1250(polish)), 0},
        {"UTF-8", insert(polish.toUtf8()), 0},
        {"UTF-8 with a byte-order mark", byteOrderMark + insert(polish.toUtf8()), 0},
        {"a byte Windows-1250 leaves unassigned",
         comment + insert("za\x98"
                          "\xF3\xB3\xE6"),
         2},
        {"Windows-1250 after a UTF-8 byte-order mark",
         byteOrderMark + comment + insert(toWindows1250(polish)), 2},
        {"a replacement character", comment + insert(u"za\uFFFD\uFFFD"_s.toUtf8()), 2},
    };
    session().ExecSQL(u"CREATE TABLE STEPS (NAZWA varchar(20))"_s);
    for (const Case& c : cases) {
        for (const bool inModule : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inModule ? " in dm_" : " in du_"));
            const QString file = inModule ? u"dm_2127_2128.sql"_s : u"du_2127_2128.sql"_s;
            // The prefix expected in the thrown Error or in the module's log, with the file path
            // and the bad line number.
            const QString where =
                u"Plik \"%1\", wiersz %2:"_s.arg(QDir::toNativeSeparators(scripts.filePath(file)))
                    .arg(c.badLine);
            // In the module case the du script only stores the version, so any bad text sits in
            // the dm script alone.
            if (inModule) {
                scripts.write(u"du_2127_2128.sql"_s, storeVersion(128).toUtf8());
                scripts.write(file, c.script);
            } else {
                scripts.write(file, c.script + storeVersion(128).toUtf8());
            }
            try {
                upgrade(2127, 2128);
                // A bad dm script fails the step without throwing, so the walk ends unsuccessful
                // and the reason goes to the dm log.
                EXPECT_EQ(succeeded, c.badLine == 0);
                if (c.badLine > 0) {
                    EXPECT_TRUE(inModule) << "the upgrade went on";
                    EXPECT_TRUE(log(u"dm_2127_2128"_s).contains(where))
                        << log(u"dm_2127_2128"_s).toStdString();
                }
            } catch (const Error& error) {
                // Only a bad du script may throw; good text or a bad module script must not.
                EXPECT_FALSE(inModule || c.badLine == 0) << error.message().toStdString();
                EXPECT_TRUE(error.message().startsWith(where)) << error.message().toStdString();
            }
            // Either the text arrived exactly as written or nothing was inserted: a script with a
            // bad line runs none of its commands.
            EXPECT_EQ(column(u"SELECT NAZWA FROM STEPS"_s),
                      c.badLine == 0 ? QStringList{polish} : QStringList{});
            session().ExecSQL(u"DELETE FROM STEPS"_s);
            session().ExecSQL(u"DELETE FROM TABLESVER"_s);
            QFile::remove(scripts.filePath(u"dm_2127_2128.sql"_s));
            QFile::remove(logs.filePath(u"dm_2127_2128.log"_s));
        }
    }
}

// Step 127 stores 127 and step 128 has no file. Both steps are announced, but the stored version
// ends at 2.127, so the walk fails with a warning.
TEST_P(SchemaUpgradeTest, AWalkThatLeavesTheStoredVersionShortOfTheTargetFails) {
    script(u"du_2126_2127"_s, storeVersion(127));  // step 128 brings no file
    upgrade(2126, 2128);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(messages.lines,
              QStringList({u"2.126-2.127"_s, u"2.127-2.128"_s,
                           u"warning Aktualizacja struktur danych: Po aktualizacji struktury "
                           "danych mają wersję 2.127 zamiast 2.128: aktualizacja nie została "
                           "wykonana."_s}));
}

// The callback is counted once per statement, and stops the walk once it has been asked more than
// statementsBeforeStop times. With 1, only CREATE TABLE runs, so the table is empty. With 3, the
// second du insert and the first dm insert run, giving "dm 1" and "du" in sorted order. Either way
// UpgradeStopped is thrown and step 128 is never announced.
TEST_P(SchemaUpgradeTest, AStopRequestEndsTheWalkBetweenStatements) {
    struct Case {
        const char* where;
        int statementsBeforeStop;
        QStringList rowsLeft;
    };
    // Step 127's two commands, then its module's two statements; step 128 never starts.
    script(u"du_2126_2127"_s,
           u"CREATE TABLE STEPS (NAZWA varchar(20));\n"
           "INSERT INTO STEPS VALUES ('du');"_s);
    script(u"dm_2126_2127"_s,
           u"INSERT INTO STEPS VALUES ('dm 1');\n"
           "INSERT INTO STEPS VALUES ('dm 2');"_s);
    script(u"du_2127_2128"_s, u"INSERT INTO STEPS VALUES ('du 128');"_s);
    const Case cases[] = {
        {"among the commands", 1, {}},
        {"in the module's script", 3, {u"dm 1"_s, u"du"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        int asked = 0;
        EXPECT_THROW(upgrade(2126, 2128, [&] { return ++asked > c.statementsBeforeStop; }),
                     UpgradeStopped);
        EXPECT_EQ(column(u"SELECT NAZWA FROM STEPS ORDER BY NAZWA"_s), c.rowsLeft);
        EXPECT_EQ(messages.lines.last(), u"2.126-2.127"_s);
        // Dropping the table lets the next case's CREATE TABLE run again.
        session().ExecSQL(u"DROP TABLE STEPS"_s);
    }
}

// Step 127 runs the migration script when it exists and stores a date under the migrated name only
// when the script succeeds.
TEST_P(SchemaUpgradeTest, StepsOneHundredTwentySevenAndTwentyEightMigrateTerminalSettingsOnce) {
    const QString migrated = u"GLOBAL\\Serwis\\MigratePaymentTerminalsRegistrySettings"_s;
    session().ExecSQL(u"CREATE TABLE MIGRATIONS (NR integer)"_s);

    // Without the migration's script nothing is moved and nothing recorded.
    EXPECT_TRUE(stepModule(127).MakeUpgrade());
    EXPECT_FALSE(registry.dates.contains(migrated));

    scripts.write(u"dm_PaymentTerminalsRegistrySettings.sql"_s,
                  "INSERT INTO NO_SUCH_TABLE VALUES (1);\n");
    EXPECT_FALSE(stepModule(127).MakeUpgrade());
    EXPECT_FALSE(registry.dates.contains(migrated));  // to be run again

    scripts.write(u"dm_PaymentTerminalsRegistrySettings.sql"_s,
                  "INSERT INTO MIGRATIONS VALUES (1);\n");
    EXPECT_TRUE(stepModule(127).MakeUpgrade());
    EXPECT_TRUE(stepModule(128).MakeUpgrade());
    // One row: after 127 recorded the migration, step 128 did not run the script again.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM MIGRATIONS"_s), QStringList({u"1"_s}));
    EXPECT_TRUE(registry.dates.contains(migrated));
}

TALLYPORT_ENGINE_TEST_SUITE(SchemaUpgradeTest);

}  // namespace
}  // namespace tallyport::test
