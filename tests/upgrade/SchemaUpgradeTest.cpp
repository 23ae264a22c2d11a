#include "schema/Schema.h"
#include "sql/TOraQuery.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/upgrade/MemoryUpgradeRegistry.h"
#include "upgrade/SchemaUpgradeDriver.h"
#include "upgrade/TdmUpgStep.h"
#include "upgrade/UpgradeMessages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

class RecordingUpgradeMessages final : public UpgradeMessages {
public:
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

// The upgrade folder and the program folder (for the logs) of one test.
class SchemaUpgradeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!IsSkipped()) {
            createCentralSchema(session());
        }
    }

    void script(const QString& name, const QString& text) const {
        scripts.write(name + u".sql"_s, text.toUtf8());
    }

    QString log(const QString& name) const {
        return QString::fromUtf8(logs.read(name + u".log"_s));
    }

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

    void upgrade(int fromVersion, int toVersion) {
        SchemaUpgradeDriver driver({scripts.path(), logs.path()}, messages, registry);
        driver.UpgradeStructures(session(), fromVersion, toVersion);
        succeeded = driver.Succeeded();
    }

    TempDir scripts;
    TempDir logs;
    RecordingUpgradeMessages messages;
    MemoryUpgradeRegistry registry;
    bool succeeded = false;
};

TEST_P(SchemaUpgradeTest, RunsEveryCommandInOrderAndSkipsStepModulesAfterAFailure) {
    script(u"du_2124_2125"_s,
           u"CREATE TABLE STEPS (NR integer, NAZWA varchar(20));\n"
           "INSERT INTO STEPS VALUES (1, 'du 125');"_s);
    script(u"dm_2124_2125"_s, u"INSERT INTO STEPS VALUES (2, 'dm 125')"_s);
    script(u"du_2125_2126"_s,
           u"INSERT INTO STEPS VALUES (3, 'du 126');\n"
           "INSERT INTO NO_SUCH_TABLE VALUES (1);\n"
           "INSERT INTO STEPS VALUES (4, 'du 126');"_s);
    script(u"dm_2125_2126"_s, u"INSERT INTO STEPS VALUES (5, 'dm 126')"_s);
    script(u"dm_2126_2127"_s, u"INSERT INTO STEPS VALUES (6, 'dm 127')"_s);  // no du file
    script(u"du_2127_2128"_s, u"INSERT INTO STEPS VALUES (7, 'du 128')"_s);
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
    EXPECT_EQ(entry[1], u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s);
    EXPECT_FALSE(entry[2].isEmpty());
    EXPECT_TRUE(QDir(logs.path()).entryList({u"dm_*"_s}).isEmpty());
}

TEST_P(SchemaUpgradeTest, AStepThatFailsInItsModuleNamesTheModulesLog) {
    script(u"dm_2126_2127"_s, u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s);
    upgrade(2126, 2128);
    EXPECT_FALSE(succeeded);
    ASSERT_FALSE(messages.lines.isEmpty());
    EXPECT_TRUE(messages.lines.last().contains(
        QDir::toNativeSeparators(logs.filePath(u"dm_2126_2127.log"_s))))
        << messages.lines.last().toStdString();
}

TEST_P(SchemaUpgradeTest, StepOneHundredElevenAddsTheMissingVatRateOnce) {
    upgrade(2110, 2111);
    upgrade(2110, 2111);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM VAT WHERE SYMBOL = 256"_s), QStringList({u"1"_s}));
    EXPECT_EQ(messages.lines.last(),
              u"info Aktualizacja struktur danych: Aktualizacja struktur danych przebiegła "
              "pomyślnie."_s);
}

TEST_P(SchemaUpgradeTest, StepOneHundredEighteenCreatesItsTableOnlyWhenTheKeyColumnIsMissing) {
    script(u"dm_2117_2118_AnalitykaPozTow"_s, u"CREATE TABLE AnalitykaPozTow (ID integer)"_s);
    TdmUpgStep module(118, session(), scripts.path(), logs.path());
    EXPECT_TRUE(module.MakeUpgrade());
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM AnalitykaPozTow"_s), QStringList({u"0"_s}));

    script(u"dm_2117_2118_AnalitykaPozTow"_s, u"INSERT INTO NO_SUCH_TABLE VALUES (1)"_s);
    EXPECT_TRUE(TdmUpgStep(118, session(), scripts.path(), logs.path()).MakeUpgrade());
    EXPECT_FALSE(QFile::exists(module.LogFilePath()));  // the creating script did not run
}

TEST_P(SchemaUpgradeTest, AMissingUpgradeFolderIsAnError) {
    SchemaUpgradeDriver driver({scripts.filePath(u"none"_s), logs.path()}, messages, registry);
    EXPECT_THROW(driver.UpgradeStructures(session(), 2127, 2128), Error);
}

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
        TdmUpgStep module(c.step, session(), scripts.path(), logs.path());
        script(u"dm_"_s + module.Suffix(), c.statement);
        EXPECT_EQ(module.MakeUpgrade(), c.succeeds);
        EXPECT_TRUE(log(u"dm_"_s + module.Suffix()).contains(c.statement));  // logged either way
        QFile::remove(module.LogFilePath());
    }
}

TALLYPORT_ENGINE_TEST_SUITE(SchemaUpgradeTest);

}  // namespace
}  // namespace tallyport::test
