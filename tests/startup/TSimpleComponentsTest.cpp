#include "bench/SampleDatabase.h"
#include "registry/TRegAccess.h"
#include "sql/access/TOraSession.h"
#include "startup/ProcessComponents.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TSimpleComponents.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"
#include "support/LogDirectory.h"
#include "support/TMultiLangManager.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "tests/startup/FakeClock.h"
#include "tests/startup/RecordingStartLog.h"

#include <QDate>
#include <QDir>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// A program folder holding the embedded database xe.db (the sample head office, whose settings
// tree has "\GLOBAL", "\WORKSTATIONS\SERV" and "\USERS\."), the profiles the start-up writes,
// and machine-wide settings of its own.
class SimpleComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(u"machine.ini"_s, "[\\Software\\Orvel\\Log]\nLog=" +
                                        dir.filePath(u"log"_s).toUtf8() + "\nZapisLogow=1\n");
        qputenv("TALLYPORT_MACHINE_SETTINGS", dir.filePath(u"machine.ini"_s).toUtf8());
        dir.write(u"xe.db"_s, {});
        TOraSession session;
        session.SetAliasFolder(dir.path());
        session.SetServer(u"xe"_s);
        session.Connect();
        createSampleDatabase(session, {.documents = 1, .contractors = 1});
    }

    StartUpEnvironment environment(StartUpOptions options = {}) {
        StartUpEnvironment env{messages, std::move(options), &startLog, {dir.path(), {}}, &clock};
        env.settings.switches.ConnectDeadline = std::chrono::seconds(30);
        return env;
    }

    // The lines of today's profile log that mark a profile list being made.
    int profileListsMade() const {
        const QString log = QString::fromLatin1(dir.read(
            u"log/vantoraProfil_"_s + QDate::currentDate().toString(u"yyyy-MM-dd") + u".log"_s));
        return static_cast<int>(log.count(u"  :  Start\r\n"_s));
    }

    static void expectNothingOpen() {
        EXPECT_EQ(TSimpleComponents::current(), nullptr);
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
        ASSERT_NE(components->mainModule(), nullptr);
        EXPECT_TRUE(components->mainModule()->GetSession().Connected());
        // The process-wide names read the same objects.
        EXPECT_EQ(dmMainODAC(), components->mainModule());
        EXPECT_EQ(GlobalReg(), components->globalRegistry());
        EXPECT_EQ(LocalReg(), components->localRegistry());
        EXPECT_EQ(UserReg(), components->userRegistry());
        EXPECT_EQ(MultiLangManager(), components->languageTexts());
        EXPECT_NE(MultiLangManager(), nullptr);

        EXPECT_EQ(GlobalReg()->pDefaultPath(), u"\\GLOBAL"_s);
        EXPECT_EQ(LocalReg()->pDefaultPath(), u"\\WORKSTATIONS\\SERV"_s);
        EXPECT_EQ(UserReg()->pDefaultPath(), u"\\USERS\\."_s);
        EXPECT_EQ(UserReg()->SLevel(), reglevel::kSerwis);
        EXPECT_EQ(GlobalReg()->SLevel(), reglevel::kAdmin);

        // The missing "Dirararo" profile was written with the built-in values; the profile list
        // was made once for the profile and the language code together.
        EXPECT_EQ(components->fProfileName, u"Dirararo");
        EXPECT_EQ(components->fStationName, u"SERV");
        EXPECT_TRUE(QFile::exists(dir.filePath(u"Profile/Dirararo.VantoraProfil"_s)));
        EXPECT_EQ(profileListsMade(), 1);

        EXPECT_TRUE(startLog.shownHeight.has_value());
        EXPECT_FALSE(startLog.isOpen);
        EXPECT_EQ(startLog.lines, QStringList{u"Łączenie z serwerem bazy danych"_s});
    }
    expectNothingOpen();
}

TEST_F(SimpleComponentsTest, FailedStartLeavesNothingBehindAndSaysWhy) {
    const auto expectNoConnection = [this](const QString& because) {
        try {
            TSimpleComponents::CreateDirararo(scpGlobalReg | scpMultiLang, environment());
            FAIL() << "connected";
        } catch (const ENoConnection& error) {
            EXPECT_EQ(error.message(), u"Brak połączenia z bazą danych");
            EXPECT_TRUE(error.diagnosis().contains(because)) << error.diagnosis().toStdString();
        }
        expectNothingOpen();
    };

    // One at a time: the second main module does not connect.
    auto first = TSimpleComponents::CreateOtherProfile(u"Biuro"_s, scpGlobalReg, environment());
    ASSERT_NE(GlobalReg(), nullptr);
    expectNoConnection(u"Próba ponownego zainicjowania obiektu dmMainODAC"_s);
    // The process-wide names no longer reach what the earlier start-up opened.
    EXPECT_NE(first->globalRegistry(), nullptr);

    // The profile names an alias whose database file does not exist.
    first.reset();
    QFile::remove(dir.filePath(u"xe.db"_s));
    expectNoConnection(dir.filePath(u"xe.db"_s));
}

TEST_F(SimpleComponentsTest, WithoutProfilesKeepsTheConnectionSettingsAndMakesNoLanguageTexts) {
    StartUpEnvironment env = environment();
    env.settings.connection.profile.DBname = u"xe"_s;
    const auto components =
        TSimpleComponents::CreateWithoutProfiles(scpMainOdac | scpMultiLang, env);
    EXPECT_EQ(components->fProfileName, u"DEFAULT");
    EXPECT_EQ(components->fStationName, u"SERV");
    EXPECT_TRUE(components->mainModule()->GetSession().Connected());
    EXPECT_EQ(MultiLangManager(), nullptr);
    EXPECT_FALSE(QDir(dir.filePath(u"Profile"_s)).exists());  // no profile read or written
    EXPECT_EQ(GlobalReg(), nullptr);
    EXPECT_TRUE(startLog.lines.isEmpty());  // no start log asked for
}

}  // namespace
}  // namespace tallyport
