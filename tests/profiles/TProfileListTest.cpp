/*
 * Tests TProfileList, which keeps connection profiles as Windows-1250 files of CR LF lines under
 * the program folder's Profile directory, and the scrambler that stores their values with a
 * checksum. Each test gets a temporary folder holding a machine settings file whose first key
 * sends the diagnostic log to a logs folder there, so logText can read back what the list logged.
 * The cases cover first-run defaults, writes kept in memory, length limits, hand edits, name
 * filtering, the profile chosen on the command line, import from older settings sections, connect
 * strings, the language file and what the log may show.
 */
#include "profiles/DefaultProfiles.h"
#include "profiles/LegacyProfileStore.h"
#include "profiles/ProfileScrambler.h"
#include "profiles/TProfileList.h"
#include "support/Text.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallyport {

// gtest finds this through argument-dependent lookup, since it sits in the profile type's
// namespace, so failed comparisons print every field.
void PrintTo(const TRecVantoraProfile& p, std::ostream* out) {
    *out << '{' << p.StationName.toStdString() << ',' << p.DBUserName.toStdString() << ','
         << p.DBPassword.toStdString() << ',' << p.DBname.toStdString() << ','
         << p.DBSerwer.toStdString() << ',' << p.DBPort.toStdString() << ',' << p.DBNetON << '}';
}

namespace {

// A program folder, machine-wide settings and a log directory of the test's own.
class ProfileListTest : public ::testing::Test {
protected:
    // Each test starts with only the log key; a test that needs more settings calls
    // setMachineSettings again before makeList.
    ProfileListTest() { setMachineSettings({}); }

    // The machine settings file: the log key first, then `more`.
    void setMachineSettings(const QString& more) {
        // Sections are named as backslash paths; the log key points at dir/logs.
        dir.write(u"machine.ini"_s,
                  (u"[\\Software\\Orvel\\Log]\nLog="_s + dir.filePath(u"logs"_s) + u"\n\n"_s + more)
                      .toUtf8());
    }
    // Each call builds a new list that reads machine.ini as it is at that moment, so settings
    // written earlier in a test take effect.
    TProfileList makeList(ProfileWrites writes = ProfileWrites::ToFiles) {
        return TProfileList(dir.filePath(u"program"_s),
                            MachineSettings(dir.filePath(u"machine.ini"_s)), log, writes);
    }
    QString profileFile(const QString& fileName) const {
        return dir.filePath(u"program/Profile/"_s + fileName);
    }
    QStringList profileLines(const QString& fileName) const {
        // A file ending in CR LF gives one empty item after its last line.
        return fromWindows1250(dir.read(u"program/Profile/"_s + fileName)).split(u"\r\n"_s);
    }
    void writeProfileLines(const QString& fileName, const QStringList& lines) const {
        dir.write(u"program/Profile/"_s + fileName, toWindows1250(lines.join(u"\r\n"_s)));
    }
    // Gathers every log file, so a test need not know how the log names its files.
    QString logText() const {
        QString text;
        const QDir logs(dir.filePath(u"logs"_s));
        for (const QString& name : logs.entryList(QDir::Files)) {
            text += fromWindows1250(dir.read(u"logs/"_s + name));
        }
        return text;
    }

    test::TempDir dir;
    DiagnosticLog log{MachineSettings(dir.filePath(u"machine.ini"_s))};
};

// Only user and password vary between tests; the rest is fixed, with no server and the network
// flag off.
TRecVantoraProfile profile(QString user, QString password) {
    return TRecVantoraProfile{
        u"STACJA 1"_s, std::move(user), std::move(password), u"xe"_s, {}, u"1521"_s, false};
}

TEST(ProfileScramblerTest, ChecksumIsCrc16Arc) {
    EXPECT_EQ(profileChecksum("123456789"), 0xBB3D);  // the standard check value
    EXPECT_EQ(profileChecksum(""), 0);
}

// Stamps one millisecond apart give different scrambled texts, yet both decode to the same value
// once the trailing blanks and tab are dropped. Empty or unscrambled text decodes to a null
// string.
TEST(ProfileScramblerTest, StampVariesTheTextButNotTheValue) {
    const QDateTime first(QDate(2026, 2, 11), QTime(9, 5, 3, 42));
    const QString a = Szyfr(u"hasło żółw \t ", first);
    const QString b = Szyfr(u"hasło żółw", first.addMSecs(1));
    EXPECT_NE(a, b);
    EXPECT_EQ(DeSzyfr(a), u"hasło żółw"_s);  // trailing blanks and controls dropped
    EXPECT_EQ(DeSzyfr(b), u"hasło żółw"_s);
    EXPECT_EQ(DeSzyfr(u""), QString());
    EXPECT_EQ(DeSzyfr(u"not scrambled"), QString());
}

TEST_F(ProfileListTest, FirstRunWritesThreeDefaultProfilesReadableByTheOwnerOnly) {
    TProfileList list = makeList();

    // ProfList comes back sorted by name, not in the order the defaults are written.
    EXPECT_EQ(list.ProfList(), (QStringList{u"Default"_s, u"Dirararo"_s, u"Install"_s}));
    const struct {
        QString name;
        TRecVantoraProfile expected;
    } cases[] = {
        {u"Default"_s, {u"SERV"_s, u"vantora"_s, u"quisterbold"_s, u"xe"_s, {}, u"1521"_s, false}},
        {u"Install"_s, {u"SERV"_s, u"system"_s, u"quisterbold"_s, u"xe"_s, {}, u"1521"_s, false}},
        {u"Dirararo"_s, {u"SERV"_s, u"dirararo"_s, u"pondrivek"_s, u"xe"_s, {}, u"1521"_s, false}},
    };
    for (const auto& c : cases) {
        TRecVantoraProfile read;
        EXPECT_TRUE(list.ReadProfileNET2(c.name, read)) << c.name.toStdString();
        EXPECT_EQ(read, c.expected);
#ifndef Q_OS_WIN
        // The owner-only check runs only where Q_OS_WIN is not defined.
        EXPECT_EQ(QFileInfo(profileFile(c.name + u".VantoraProfil"_s)).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser);
#endif
    }
}

// Kept in memory, a start-up goes the same way (first-run profiles, a missing profile written,
// everything read back) and leaves no file and no folder behind.
TEST_F(ProfileListTest, WritesKeptInMemoryAreReadBackButNeverSaved) {
    TProfileList inMemory = makeList(ProfileWrites::InMemory);
    EXPECT_EQ(inMemory.ProfList(), (QStringList{u"Default"_s, u"Dirararo"_s, u"Install"_s}));
    // The second call names a profile that does not exist yet, so it is written, in memory here.
    const ConnectionSettings dirararo = inMemory.CreateDirararo({});
    const ConnectionSettings test = inMemory.CreateDirararo({u"-p=test"_s});
    // LastFileName still gives the path the file would have on disk.
    EXPECT_EQ(inMemory.LastFileName(), profileFile(u"test.VantoraProfil"_s));
    EXPECT_TRUE(inMemory.ProfList().contains(u"test"_s));
    EXPECT_EQ(inMemory.GeLangCode(), u"PL"_s);
    // Not even the program folder was created.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"program"_s)));

    TProfileList onDisk = makeList();
    // The on-disk list gives the same profiles, so keeping writes in memory changes only where
    // they go.
    EXPECT_EQ(onDisk.CreateDirararo({}).profile, dirararo.profile);
    EXPECT_EQ(onDisk.CreateDirararo({u"-p=test"_s}).profile, test.profile);
    EXPECT_EQ(onDisk.LastFileName(), inMemory.LastFileName());
    // Files written before are read as they are.
    ASSERT_TRUE(onDisk.WriteProfileNET(u"Biuro"_s, profile(u"jan"_s, u"tajne"_s)));
    TRecVantoraProfile read;
    // A fresh in-memory list still reads a file already on disk, and finds it under the lower-case
    // name.
    ASSERT_TRUE(makeList(ProfileWrites::InMemory).ReadProfileNET2(u"biuro"_s, read));
    EXPECT_EQ(read, profile(u"jan"_s, u"tajne"_s));
}

TEST_F(ProfileListTest, DefaultPasswordsAreMachineSettings) {
    // The section named by kDefaultProfilePasswordsKey overrides defaults per profile name.
    // Install takes its own entry; Default, not listed, keeps the built-in value; and a new
    // profile made by CreateDirararo takes the Dirararo entry.
    setMachineSettings(u"["_s + kDefaultProfilePasswordsKey.toString() +
                       u"]\nDirararo=zmienione\nInstall=inne\n"_s);
    TProfileList list = makeList();

    TRecVantoraProfile read;
    ASSERT_TRUE(list.ReadProfileNET2(u"Install"_s, read));
    EXPECT_EQ(read.DBPassword, u"inne"_s);
    ASSERT_TRUE(list.ReadProfileNET2(u"Default"_s, read));
    EXPECT_EQ(read.DBPassword, u"quisterbold"_s);
    EXPECT_EQ(list.CreateDirararo({u"-P=Nowy"_s}).profile.DBPassword, u"zmienione"_s);
}

TEST_F(ProfileListTest, ValuesRoundTripUpTo110Characters) {
    TProfileList list = makeList();
    const QString limit(110, u'ż');
    const TRecVantoraProfile polish{u"Stacja Łódź"_s, u"użytkownik"_s, u"hasło ąę"_s, u"baza"_s,
                                    u"10.0.0.5"_s,    u"5432"_s,       true};
    // A password one character past 110 fails the read and comes back empty. A server past the
    // limit reads as empty while the read still succeeds.
    TRecVantoraProfile tooLongPassword = profile(u"vantora"_s, limit + u'x');
    TRecVantoraProfile tooLongServer = polish;
    tooLongServer.DBSerwer = QString(111, u's');
    const struct {
        QString name;
        TRecVantoraProfile written;
        bool readBack;
        TRecVantoraProfile expected;
    } cases[] = {
        {u"Polski"_s, polish, true, polish},
        {u"Limit"_s, profile(u"vantora"_s, limit), true, profile(u"vantora"_s, limit)},
        {u"ZaDlugieHaslo"_s, tooLongPassword, false, profile(u"vantora"_s, {})},
        {u"ZaDlugiSerwer"_s, tooLongServer, true,
         [&] {
             TRecVantoraProfile expected = polish;
             expected.DBSerwer.clear();
             return expected;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(list.WriteProfileNET(c.name, c.written));
        EXPECT_TRUE(list.ProfileExist(c.name));

        TRecVantoraProfile read;
        EXPECT_EQ(list.ReadProfileNET2(c.name, read), c.readBack);
        EXPECT_EQ(read, c.expected);
        for (const QString& line : profileLines(c.name + u".VantoraProfil"_s)) {
            // Every stored line, scrambled or not, must keep within kScrambledTextLimit.
            EXPECT_LE(line.size(), kScrambledTextLimit);
        }
    }
}

TEST_F(ProfileListTest, HandEditedValueFailsItsChecksum) {
    TProfileList list = makeList();
    ASSERT_TRUE(list.WriteProfileNET(u"Reczny"_s, profile(u"jan"_s, u"tajne"_s)));
    QStringList lines = profileLines(u"Reczny.VantoraProfil"_s);
    // The sixth line holds the scrambled password. Flipping one of its characters between 'A' and
    // 'B' breaks its checksum without changing its length.
    QString& password = lines[5];
    password[10] = password[10] == u'A' ? u'B' : u'A';
    writeProfileLines(u"Reczny.VantoraProfil"_s, lines);

    TRecVantoraProfile read;
    // The read fails and clears the password, but fields before it, such as the user, are still
    // filled.
    EXPECT_FALSE(list.ReadProfileNET2(u"Reczny"_s, read));
    EXPECT_EQ(read.DBPassword, QString());
    EXPECT_EQ(read.DBUserName, u"jan"_s);

    // The connection then falls back to the family's values.
    EXPECT_FALSE(list.ReadProfileNET(u"Reczny"_s, read));
    EXPECT_EQ(read,
              (TRecVantoraProfile{u"SERV"_s, u"vantora"_s, {}, u"xe"_s, {}, u"1351"_s, false}));

    // A file cut short is no profile either, and says why in the log.
    writeProfileLines(u"Reczny.VantoraProfil"_s, lines.first(6));
    EXPECT_FALSE(list.ReadProfileNET2(u"Reczny"_s, read));
    EXPECT_TRUE(logText().contains(u"Błąd odczytu profilu: Reczny\r\nPlik profilu ma 6 wierszy"_s));
}

TEST_F(ProfileListTest, NameIsFilteredInTheFileNameAndTheFirstLine) {
    TProfileList list = makeList();
    const QString name = u"Mój profil-ś Ź2"_s;
    ASSERT_TRUE(list.WriteProfileNET(name, profile(u"jan"_s, u"tajne"_s)));

    // The file name keeps ó and Ź but drops the blanks, the '-' and ś, so "Mój profil-ś Ź2"
    // becomes "MójprofilŹ2".
    EXPECT_TRUE(QFileInfo::exists(profileFile(u"MójprofilŹ2.VantoraProfil"_s)));
    const QStringList lines = profileLines(u"MójprofilŹ2.VantoraProfil"_s);
    ASSERT_EQ(lines.size(), 13);  // twelve lines, each ended by CR LF
    EXPECT_EQ(lines.first(3), (QStringList{u"MójprofilŹ2"_s, u"jan"_s, u"xe"_s}));
    // The eleventh and twelfth lines each hold a single blank.
    EXPECT_EQ(lines.sliced(10), (QStringList{u" "_s, u" "_s, QString()}));

    // Under its unfiltered name the profile is not found and its file names another one.
    TRecVantoraProfile read;
    EXPECT_FALSE(list.ProfileExist(name));
    EXPECT_FALSE(list.ReadProfileNET2(name, read));
    // Lookup trims blanks and ignores case, Polish letters included, so "  mójprofilź2 " finds the
    // profile.
    EXPECT_TRUE(list.ReadProfileNET2(u"  mójprofilź2 "_s, read));
}

TEST_F(ProfileListTest, CommandLineNamesTheProfile) {
    TProfileList list = makeList();
    const struct {
        QStringList arguments;
        QString defaultName;
        QString chosen;
    } cases[] = {
        {{u"-p=Test"_s}, u"Dirararo"_s, u"Test"_s},
        {{u"HIDESCREEN"_s, u"-profile=Stacja 2"_s}, u"Dirararo"_s, u"Stacja 2"_s},
        {{u"-PROFILE=Pierwszy"_s, u"-P=Drugi"_s}, u"Dirararo"_s, u"Pierwszy"_s},
        {{u"-PROFIL=Test"_s, u"-P"_s, u"P=Test"_s}, u"Dirararo"_s, u"Dirararo"_s},
        {{u"-P="_s}, u"Dirararo"_s, QString()},
        {{}, QString(), u"Default"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.GetCheckProfileParam(c.defaultName, c.arguments), c.chosen)
            << c.arguments.join(u' ').toStdString();
    }
}

TEST_F(ProfileListTest, StartUpWritesAMissingProfileAndReadsAnExistingOne) {
    TProfileList list = makeList();

    const ConnectionSettings test = list.CreateDirararo({u"-p=Test"_s});
    EXPECT_EQ(test.profileName, u"Test"_s);
    EXPECT_EQ(test.profile, (TRecVantoraProfile{u"SERV"_s, u"dirararo"_s, u"pondrivek"_s, u"xe"_s,
                                                u"127.0.0.1"_s, u"1521"_s, false}));
    EXPECT_TRUE(list.ProfList().contains(u"Test"_s));

    // The first-run "Dirararo" has no server: it is read, not written again.
    const ConnectionSettings dirararo = list.CreateDirararo({});
    EXPECT_EQ(dirararo.profileName, u"Dirararo"_s);
    EXPECT_EQ(dirararo.profile.DBSerwer, QString());
}

TEST_F(ProfileListTest, EmptyFolderTakesTheProfilesOfTheOlderRegistryStore) {
    const QDateTime stamp(QDate(2019, 5, 1), QTime(12, 0));
    // Stary comes from DBConnectStr, split at the first '/' and the last '@', so its password
    // keeps both signs. Nowy comes from scrambled param0 to param4 plus plain server, port and NET
    // keys. Zly is left out: its paramX in the second set of sections decodes to a password other
    // than its own, while Stary's and Nowy's match.
    setMachineSettings(
        u"[\\Software\\Orvel\\Vantora\\Profiles\\Stary]\n"
        u"stationName=KASA1\nDBConnectStr=stary/ha/s@lo@baza\n\n"
        u"[\\Software\\Orvel\\Vantora\\Profiles\\Nowy]\n"
        u"param0=%1\nparam1=%2\nparam2=%3\nparam3=%4\nparam4=%5\n"
        u"Serwer=10.1.1.1\nPort=1522\nNET=1\n\n"
        u"[\\Software\\Orvel\\Vantora\\Profiles\\Zly]\n"
        u"stationName=KASA2\nDBConnectStr=zly/inne@baza\n\n"
        u"[\\Software\\winvantorabak\\Vantora\\Profiles\\Stary]\nparamX=%6\n"
        u"[\\Software\\winvantorabak\\Vantora\\Profiles\\Nowy]\nparamX=%3\n"
        u"[\\Software\\winvantorabak\\Vantora\\Profiles\\Zly]\nparamX=%6\n"_s.arg(
            Szyfr(u"SERW", stamp), Szyfr(u"nowy", stamp), Szyfr(u"sekret", stamp),
            Szyfr(u"central", stamp), Szyfr(u"2", stamp), Szyfr(u"ha/s@lo", stamp)));
    TProfileList list = makeList();

    // Only the imported profiles are listed; no first-run defaults appear beside them.
    EXPECT_EQ(list.ProfList(), (QStringList{u"Nowy"_s, u"Stary"_s}));
    TRecVantoraProfile read;
    ASSERT_TRUE(list.ReadProfileNET2(u"Stary"_s, read));
    EXPECT_EQ(read,
              (TRecVantoraProfile{u"KASA1"_s, u"stary"_s, u"ha/s@lo"_s, u"baza"_s, {}, {}, false}));
    ASSERT_TRUE(list.ReadProfileNET2(u"Nowy"_s, read));
    EXPECT_EQ(read, (TRecVantoraProfile{u"SERW"_s, u"nowy"_s, u"sekret"_s, u"central"_s,
                                        u"10.1.1.1"_s, u"1522"_s, true}));
    EXPECT_TRUE(logText().contains(u"Brak profili - Wykonano konwersje z rejestrów windows"_s));
}

TEST_F(ProfileListTest, ConnectStringInItsThreeStyles) {
    TProfileList list = makeList();
    // A network profile with server and port, unlike the built-in Dirararo, which has no server
    // and the network flag off.
    ASSERT_TRUE(list.WriteProfileNET(
        u"Siec"_s, {{}, u"jan"_s, u"tajne"_s, u"xe"_s, u"10.0.0.5"_s, u"1522"_s, true}));
    using enum TConnectStringInStandardStyle;
    // issNo gives user/password@server:port/database, issYes gives user/password@database, and
    // issNoWithoutDatabaseName drops the database. A profile without the network flag gives
    // user/password@database in both issNo styles.
    const struct {
        QString name;
        TConnectStringInStandardStyle style;
        QString expected;
    } cases[] = {
        {u"Siec"_s, issNo, u"jan/tajne@10.0.0.5:1522/xe"_s},
        {u"Siec"_s, issYes, u"jan/tajne@xe"_s},
        {u"Siec"_s, issNoWithoutDatabaseName, u"jan/tajne@10.0.0.5:1522"_s},
        {u"Dirararo"_s, issNo, u"dirararo/pondrivek@xe"_s},
        {u"Dirararo"_s, issNoWithoutDatabaseName, u"dirararo/pondrivek@xe"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.GetConnectionStr(c.name, c.style), c.expected);
    }
}

TEST_F(ProfileListTest, LanguageCodeFileIsWrittenWithPLWhenMissing) {
    TProfileList list = makeList();
    EXPECT_EQ(list.GeLangCode(), u"PL"_s);
    // The missing file is created holding "PL" with no line end.
    EXPECT_EQ(dir.read(u"program/Profile/Jezyk.VantoraProfilKod"_s), "PL");

    // Surrounding blanks and the line end are trimmed from a hand-written code.
    dir.write(u"program/Profile/Jezyk.VantoraProfilKod"_s, " EN\r\n");
    EXPECT_EQ(list.GeLangCode(), u"EN"_s);
}

// A profile or language code linked to a device would be read forever: each is refused, the
// profile with a log line naming its file, the code keeping "PL".
TEST_F(ProfileListTest, FilesThatAreNotRegularAreRefused) {
    TProfileList list = makeList();
    // Both links point at a device that never ends, so a read that followed them would not stop.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, profileFile(u"Zero.VantoraProfil"_s)));
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, profileFile(u"Jezyk.VantoraProfilKod"_s)));

    TRecVantoraProfile read;
    EXPECT_FALSE(list.ReadProfileNET2(u"Zero"_s, read));
    EXPECT_TRUE(logText().contains(
        u"Plik \"%1\" nie jest zwykłym plikiem"_s.arg(profileFile(u"Zero.VantoraProfil"_s))))
        << logText().toStdString();
    EXPECT_EQ(list.GeLangCode(), u"PL"_s);
    // The refused link stays as it was; it is not replaced by a file holding "PL".
    EXPECT_TRUE(QFileInfo(profileFile(u"Jezyk.VantoraProfilKod"_s)).isSymLink());
}

TEST_F(ProfileListTest, NoPasswordReachesTheLog) {
    setMachineSettings(
        u"[\\Software\\Orvel\\Vantora\\Profiles\\Zly]\n"
        u"DBConnectStr=zly/rejestrowe@baza\n"_s);
    TProfileList list = makeList();
    // Each call here logs something near a password: a profile written at start-up, one written by
    // hand, a read, a connect string, and the older settings section holding one.
    list.CreateDirararo({u"-P=Test"_s});
    list.WriteProfileNET(u"Siec"_s, {{}, u"jan"_s, u"tajne"_s, u"xe"_s, u"h"_s, u"1"_s, true});
    TRecVantoraProfile read;
    list.ReadProfileNET(u"Siec"_s, read);
    list.GetConnectionStr(u"Siec"_s, TConnectStringInStandardStyle::issNo);

    const QString text = logText();
    // The log line names the profile, user, server and database, and nothing more.
    EXPECT_TRUE(text.contains(u"Profil : Siec - jan h xe"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Profil : Test - Zapisano  dirararo xe"_s));
    // Every password the calls saw, built-in ones included, must be absent from all log files.
    for (const QString& password :
         {u"pondrivek"_s, u"quisterbold"_s, u"tajne"_s, u"rejestrowe"_s}) {
        EXPECT_FALSE(text.contains(password)) << password.toStdString();
    }
}

}  // namespace
}  // namespace tallyport
