#include "registry/TRegAccess.h"
#include "startup/MainModuleSettings.h"
#include "startup/ProcessRegistries.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "tests/startup/FakeClock.h"
#include "tests/startup/RecordingStartLog.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// A program folder holding the embedded database xe.db (empty but for the schema's absence of
// rows), the profiles the start-up writes, and machine-wide settings of its own.
class SimpleComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(u"machine.ini"_s, "[\\Software\\Orvel\\Log]\nLog=" +
                                        dir.filePath(u"log"_s).toUtf8() + "\nZapisLogow=1\n");
        qputenv("TALLYPORT_MACHINE_SETTINGS", dir.filePath(u"machine.ini"_s).toUtf8());
        dir.write(u"xe.db"_s, {});
        mainModuleSettings().switches.ConnectDeadline = std::chrono::seconds(30);
    }

    StartUpEnvironment environment(QStringList arguments = {}) {
        StartUpEnvironment env{messages, std::move(arguments), &startLog, dir.path(), &clock};
        return env;
    }

    static void expectNothingOpen() {
        EXPECT_EQ(dmMainODAC(), nullptr);
        EXPECT_EQ(GlobalReg(), nullptr);
        EXPECT_EQ(LocalReg(), nullptr);
        EXPECT_EQ(UserReg(), nullptr);
        EXPECT_EQ(MultiLangManager(), nullptr);
    }

    test::TempDir dir;
    StandardErrorMessageSink messages;
    test::RecordingStartLog startLog;
    test::FakeClock clock;
};

TEST_F(SimpleComponentsTest, OpensTheDatabaseEnvironmentAndClosesItAgain) {
    {
        const auto components = TSimpleComponents::CreateDirararo(
            scpGlobalReg | scpLocalReg | scpUserReg | scpLogForm | scpMultiLang, environment());
        // A registry part brings the main module with it.
        EXPECT_TRUE(components->Parts & scpMainOdac);
        ASSERT_NE(dmMainODAC(), nullptr);
        EXPECT_TRUE(dmMainODAC()->GetSession().Connected());
        EXPECT_NE(GlobalReg(), nullptr);
        EXPECT_NE(LocalReg(), nullptr);
        EXPECT_NE(UserReg(), nullptr);
        EXPECT_NE(MultiLangManager(), nullptr);
        // The missing "Dirararo" profile was written with the built-in values.
        EXPECT_EQ(components->fProfileName, u"Dirararo");
        EXPECT_EQ(components->fStationName, u"SERV");
        EXPECT_TRUE(QFile::exists(dir.filePath(u"Profile/Dirararo.VantoraProfil"_s)));
        EXPECT_TRUE(startLog.shownHeight.has_value());
        EXPECT_FALSE(startLog.isOpen);
        EXPECT_EQ(startLog.lines, QStringList{u"Łączenie z serwerem bazy danych"_s});
    }
    expectNothingOpen();
}

TEST_F(SimpleComponentsTest, FailedStartLeavesNothingBehind) {
    // The profile names an alias whose database file does not exist: every attempt fails.
    const auto first =
        TSimpleComponents::CreateOtherProfile(u"Biuro"_s, scpGlobalReg, environment());
    ASSERT_NE(GlobalReg(), nullptr);
    QFile::remove(dir.filePath(u"xe.db"_s));

    mainModuleSettings().switches.ConnectDeadline = std::chrono::seconds(5);
    try {
        TSimpleComponents::CreateDirararo(scpGlobalReg | scpMultiLang, environment());
        FAIL() << "connected without a database";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), u"Brak połączenia z bazą danych");
    }
    // Also what the earlier start-up had opened is gone.
    expectNothingOpen();
}

TEST_F(SimpleComponentsTest, WithoutProfilesKeepsTheConnectionSettings) {
    mainModuleSettings().connection.profile.DBname = u"xe"_s;
    const auto components = TSimpleComponents::CreateWithoutProfiles(scpMainOdac, environment());
    EXPECT_EQ(components->fProfileName, u"DEFAULT");
    EXPECT_EQ(components->fStationName, u"SERV");
    EXPECT_FALSE(QDir(dir.filePath(u"Profile"_s)).exists());
    EXPECT_EQ(GlobalReg(), nullptr);
    EXPECT_TRUE(startLog.lines.isEmpty());  // no start log asked for
}

}  // namespace
}  // namespace tallyport
