/*
 * Checks where ProgramFiles puts the settings file, profiles, alias file, database folder and
 * upgrade folders in two layouts: everything beside the program in one folder, or installed, with
 * per-user configuration and data folders plus a machine-wide folder. prepareUserFolders copies
 * the machine-wide settings and profiles into the user's folders on first use, keeps what the user
 * already has on later runs, and returns one message per failure. InstalledProgramFilesTest builds
 * a fresh ProgramFiles on each files() call, so each expectation sees the folders as they are at
 * that moment.
 */
#include "startup/ProgramFiles.h"

#include "config/SettingsPath.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The installed program's three folders in one scratch folder: the user's configuration and data
// folders (not made yet, as on a first run) and the machine-wide one.
class InstalledProgramFilesTest : public ::testing::Test {
protected:
    // Only the machine-wide folder with its Profile subfolder and the parent of the user folders
    // exist; home/config and home/data are left for prepareUserFolders to make.
    void SetUp() override {
        QDir().mkpath(dir.filePath(u"etc/Profile"_s));
        QDir().mkpath(dir.filePath(u"home"_s));
    }
    ProgramFiles files() const {
        return ProgramFiles::installed(dir.filePath(u"home/config"_s), dir.filePath(u"home/data"_s),
                                       dir.filePath(u"etc"_s));
    }
    // The name comes from settingsPathFor, so the tests follow whatever name the program uses
    // instead of fixing one.
    QString settingsName() const { return QFileInfo(settingsPathFor()).fileName(); }

    test::TempDir dir;
};

TEST(ProgramFilesTest, BesideTheProgramEverythingStaysInItsFolder) {
    test::TempDir dir;
    // A folder plus a settings file gives the beside-the-program layout, where every location
    // resolves inside that one folder.
    const ProgramFiles files(dir.path(), dir.filePath(u"tallyport.ini"_s));
    EXPECT_EQ(files.settingsFile(), dir.filePath(u"tallyport.ini"_s));
    EXPECT_EQ(files.profilesHome(), dir.path());
    // No machine-wide alias file stands in for a missing one of the folder's.
    EXPECT_EQ(files.aliasFiles().aliasFile, dir.filePath(u"aliases.ini"_s));
    EXPECT_EQ(files.aliasFiles().databaseFolder, dir.path());
    EXPECT_EQ(files.upgradeFolder(), dir.filePath(u"upgrade"_s));
    EXPECT_EQ(files.upgradeLogFolder(), dir.path());
    // This layout has nothing to prepare, so the failure list is empty and the folder stays
    // untouched.
    EXPECT_TRUE(files.prepareUserFolders().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());  // nothing made or copied
}

TEST_F(InstalledProgramFilesTest, TheUsersFilesInTheUsersFolders) {
    EXPECT_EQ(files().settingsFile(), dir.filePath(u"home/config/"_s + settingsName()));
    EXPECT_EQ(files().profilesHome(), dir.filePath(u"home/config"_s));
    EXPECT_EQ(files().aliasFiles().databaseFolder, dir.filePath(u"home/data"_s));
    EXPECT_EQ(files().upgradeFolder(), dir.filePath(u"home/data/upgrade"_s));
    EXPECT_EQ(files().upgradeLogFolder(), dir.filePath(u"home/data"_s));
    // Only the prefix is checked; the base name after the configuration folder is not fixed here.
    EXPECT_TRUE(files().languageFileBase().startsWith(dir.filePath(u"home/config/"_s)));
}

TEST_F(InstalledProgramFilesTest, TheUsersAliasFileElseTheMachineWideOne) {
    // With no user alias file, the machine-wide one is chosen and describe() names it; writing one
    // into home/config switches the choice on the next files() call.
    EXPECT_EQ(files().aliasFiles().aliasFile, dir.filePath(u"etc/aliases.ini"_s));
    EXPECT_TRUE(files().describe().contains(dir.filePath(u"etc/aliases.ini"_s)));
    // home/config does not exist until it is made here, since SetUp leaves it for first use.
    QDir().mkpath(dir.filePath(u"home/config"_s));
    dir.write(u"home/config/aliases.ini"_s, "[Aliases]\n");
    EXPECT_EQ(files().aliasFiles().aliasFile, dir.filePath(u"home/config/aliases.ini"_s));
}

TEST_F(InstalledProgramFilesTest, FirstUseCopiesTheMachineWideSettingsAndProfiles) {
    dir.write(settingsName().prepend(u"etc/"_s), "[Rewizor]\nRewizorFormat=4\n");
    dir.write(u"etc/Profile/Dirararo.VantoraProfil"_s, "profile");

    // An empty list means every copy succeeded; home/data is made even though nothing is copied
    // into it.
    EXPECT_EQ(files().prepareUserFolders(), QStringList());
    EXPECT_TRUE(QFileInfo(dir.filePath(u"home/data"_s)).isDir());
    EXPECT_EQ(dir.read(u"home/config/"_s + settingsName()), "[Rewizor]\nRewizorFormat=4\n");
    const QString profile = dir.filePath(u"home/config/Profile/Dirararo.VantoraProfil"_s);
    EXPECT_EQ(dir.read(u"home/config/Profile/Dirararo.VantoraProfil"_s), "profile");
    // 0x0077 masks the group and other bits of QFileDevice's permission flags, so an empty result
    // means only the owner may read or write the copied profile.
    EXPECT_EQ(QFile::permissions(profile) & 0x0077, QFileDevice::Permissions());  // owner only

    // Later runs keep what the user has, even when the administrator adds profiles.
    dir.write(u"home/config/"_s + settingsName(), "[Rewizor]\nRewizorFormat=3\n");
    dir.write(u"etc/Profile/Other.VantoraProfil"_s, "other");
    // Second run: the user's changed settings are kept and the newly added machine-wide profile is
    // not copied, so copying happens only on first use.
    EXPECT_EQ(files().prepareUserFolders(), QStringList());
    EXPECT_EQ(dir.read(u"home/config/"_s + settingsName()), "[Rewizor]\nRewizorFormat=3\n");
    EXPECT_FALSE(QFile::exists(dir.filePath(u"home/config/Profile/Other.VantoraProfil"_s)));
}

TEST_F(InstalledProgramFilesTest, WhatCannotBeCopiedIsReportedByName) {
    dir.write(settingsName().prepend(u"etc/"_s), "[Rewizor]\n");
    // A plain file at home/config blocks making that folder; the failures come in order, first the
    // folder, then the machine-wide settings file that could not be copied.
    dir.write(u"home/config"_s, "a file where the folder belongs");

    const QStringList failures = files().prepareUserFolders();
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[0].contains(dir.filePath(u"home/config"_s)));
    EXPECT_TRUE(failures[1].contains(dir.filePath(settingsName().prepend(u"etc/"_s))));
}

// The places follow the platform's rules, so that XDG_CONFIG_HOME and XDG_DATA_HOME move them.
TEST_F(InstalledProgramFilesTest, TheUsersFoldersComeFromThePlatform) {
    // The variables are saved before overriding and restored right after ProgramFiles::installed()
    // reads them, before any expectation runs.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(u"xdg-config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(u"xdg-data"_s).toLocal8Bit());
    const ProgramFiles installed = ProgramFiles::installed();
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);

    // The installed layout appends a tallyport folder to each XDG base folder.
    EXPECT_EQ(installed.settingsFile(), dir.filePath(u"xdg-config/tallyport/"_s + settingsName()));
    EXPECT_EQ(installed.aliasFiles().databaseFolder, dir.filePath(u"xdg-data/tallyport"_s));
}

}  // namespace
}  // namespace tallyport
