/*
 * Checks MachineSettings, which keeps registry-style keys and values as sections of one INI file,
 * by writing and reading files in a temporary folder and comparing their exact bytes. The cases
 * cover round trips, case-insensitive look-ups, hand-edited files whose layout and line ends
 * survive edits, refused writes, a file in a Windows code page, stores that are not regular files,
 * and the environment variable that picks the path.
 */
#include "support/MachineSettings.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

// A registry path, used as it stands for the file's section name.
constexpr QStringView kStartKey = u"\\Software\\Orvel\\orastart";

TEST(MachineSettingsTest, RoundTripsValuesUnderRegistryPaths) {
    const test::TempDir dir;
    const QString path = dir.filePath(u"settings/machine.ini"_s);
    {
        // The settings folder does not exist yet; the first write creates it.
        MachineSettings settings(path);
        // The trailing "; " stays part of the value: a semicolon after "=" does not start a
        // comment.
        EXPECT_TRUE(settings.writeString(kStartKey, u"Linijka2", u"startup; "));
        EXPECT_TRUE(settings.writeString(kStartKey, u"SQLFileName", u"c:\\vantora\\tmp\\x.sql"));
        EXPECT_TRUE(settings.writeInteger(kStartKey, u"ProcessTimeOut_sec", -90));
        // false is stored as 0.
        EXPECT_TRUE(settings.writeBool(u"\\Software\\Orvel\\Log", u"ZapisLogow", false));
        // Names match without regard to case, so this overwrites the -90 line in place while the
        // first spelling stays.
        EXPECT_TRUE(settings.writeInteger(kStartKey, u"processtimeout_SEC", 120));  // replaces
    }
    const MachineSettings settings(path);
    EXPECT_EQ(settings.readString(kStartKey, u"Linijka2"), u"startup; "_s);
    // Section look-ups ignore case as well.
    EXPECT_EQ(settings.readString(u"\\SOFTWARE\\orvel\\OraStart", u"sqlfilename"),
              u"c:\\vantora\\tmp\\x.sql"_s);
    EXPECT_EQ(settings.readInteger(kStartKey, u"ProcessTimeOut_sec"), 120);
    EXPECT_EQ(settings.readBool(u"\\Software\\Orvel\\Log", u"ZapisLogow"), false);
    // valueExists is per section: Linijka2 exists only under the start key.
    EXPECT_FALSE(settings.valueExists(u"\\Software\\Orvel\\Log", u"Linijka2"));

    // The registry path is the section name, written as it is, for a person editing the file.
    EXPECT_EQ(QString::fromUtf8(dir.read(u"settings/machine.ini"_s)).toStdString(),
              "[\\Software\\Orvel\\orastart]\n"
              "Linijka2=startup; \n"
              "SQLFileName=c:\\vantora\\tmp\\x.sql\n"
              "ProcessTimeOut_sec=120\n"
              "[\\Software\\Orvel\\Log]\n"
              "ZapisLogow=0\n");
}

TEST(MachineSettingsTest, MissingFileReadsAsNothing) {
    const test::TempDir dir;
    const MachineSettings settings(dir.filePath(u"absent.ini"_s));
    EXPECT_FALSE(settings.keyExists(kStartKey));
    EXPECT_EQ(settings.readString(kStartKey, u"Startowac"), std::nullopt);
    // A missing value is nullopt, so callers supply their defaults through value_or.
    EXPECT_EQ(settings.readInteger(kStartKey, u"ProcessTimeOut_sec").value_or(90), 90);
    EXPECT_TRUE(settings.subKeys(u"\\Software\\Orvel\\Vantora\\Profiles").isEmpty());
}

// A file edited by hand: comments, CR LF, blanks around names, keys listed twice.
TEST(MachineSettingsTest, ReadsAndEditsAHandWrittenFile) {
    const test::TempDir dir;
    dir.write(u"m.ini"_s,
              "; machine settings\r\n"
              "[\\Software\\Orvel\\Vantora\\Profiles\\Default]\r\n"
              "stationName=SERV\r\n"
              "[\\Software\\Orvel\\Vantora\\Profiles\\Kasa1\\Extra]\r\n"
              "[\\Software\\Orvel\\orastart]\r\n"
              "  Startowac = 0\r\n"
              "SCmd=Y=N\r\n"
              "Count=12x\r\n"
              "\r\n"
              "[\\software\\orvel\\vantora\\profiles\\default]\r\n");
    MachineSettings settings(dir.filePath(u"m.ini"_s));

    // Children come from deeper sections too, as Kasa1 does from Kasa1\Extra, and the Default
    // section repeated in other case is listed once.
    EXPECT_EQ(settings.subKeys(u"\\Software\\Orvel\\Vantora\\Profiles"),
              QStringList({u"Default"_s, u"Kasa1"_s}));
    EXPECT_TRUE(settings.keyExists(u"\\Software\\Orvel\\Vantora\\Profiles\\Kasa1\\Extra"));
    // Blanks around the name and the value are trimmed.
    EXPECT_EQ(settings.readInteger(kStartKey, u"Startowac"), 0);
    // The value starts after the first "=", so later ones belong to it.
    EXPECT_EQ(settings.readString(kStartKey, u"SCmd"), u"Y=N"_s);
    // 12x is neither an integer nor a boolean, so both reads give nullopt rather than a partial
    // number.
    EXPECT_EQ(settings.readInteger(kStartKey, u"Count"), std::nullopt);
    EXPECT_EQ(settings.readBool(kStartKey, u"Count"), std::nullopt);

    // The file keeps its own line ends.
    ASSERT_TRUE(settings.writeString(kStartKey, u"Startowac", u"1"));
    ASSERT_TRUE(settings.writeString(kStartKey, u"Linijka3", u"quit; "));
    EXPECT_EQ(QString::fromUtf8(dir.read(u"m.ini"_s)).toStdString(),
              "; machine settings\r\n"
              "[\\Software\\Orvel\\Vantora\\Profiles\\Default]\r\n"
              "stationName=SERV\r\n"
              "[\\Software\\Orvel\\Vantora\\Profiles\\Kasa1\\Extra]\r\n"
              "[\\Software\\Orvel\\orastart]\r\n"
              "Startowac=1\r\n"
              "SCmd=Y=N\r\n"
              "Count=12x\r\n"
              "Linijka3=quit; \r\n"
              "\r\n"
              "[\\software\\orvel\\vantora\\profiles\\default]\r\n");
}

TEST(MachineSettingsTest, RefusesWhatItCannotStore) {
    const test::TempDir dir;
    dir.write(u"blocker"_s, "a file where a folder should be");
    // The folder for this file would have to be created inside a regular file, so nothing can be
    // stored.
    MachineSettings unwritable(dir.filePath(u"blocker/machine.ini"_s));
    EXPECT_FALSE(unwritable.createKey(kStartKey));
    EXPECT_FALSE(unwritable.writeString(kStartKey, u"Linijka1", u"connect"));

    MachineSettings settings(dir.filePath(u"m.ini"_s));
    // A line break in a value, "=" in a name and "]" in a key path cannot round-trip through an
    // INI line, so each is refused and no section is left behind.
    EXPECT_FALSE(settings.writeString(kStartKey, u"Linijka1", u"two\nlines"));
    EXPECT_FALSE(settings.writeString(kStartKey, u"a=b", u"x"));
    EXPECT_FALSE(settings.writeString(u"\\Bad]Key", u"Name", u"x"));
    EXPECT_FALSE(settings.keyExists(kStartKey));
}

// Written by the Windows tools in their code page: read as such and kept so.
TEST(MachineSettingsTest, KeepsAWindows1250File) {
    const test::TempDir dir;
    // This file is in the Windows-1250 code page, and reading decodes it as such.
    dir.write(u"m.ini"_s, "[\\Software\\Orvel\\Log]\nLog=c:\\dzia\xB3\\\n");
    MachineSettings settings(dir.filePath(u"m.ini"_s));
    EXPECT_EQ(settings.readString(u"\\Software\\Orvel\\Log", u"Log"), u"c:\\dział\\"_s);

    ASSERT_TRUE(settings.writeString(u"\\Software\\Orvel\\Log", u"Opis", u"Łódź"));
    // The new line is written in the same code page, and the existing bytes come back unchanged.
    EXPECT_EQ(dir.read(u"m.ini"_s),
              "[\\Software\\Orvel\\Log]\nLog=c:\\dzia\xB3\\\nOpis=\xA3\xF3\x64\x9F\n");
}

// A pipe would hang the program and a device never end: such a store reads as empty and is
// never replaced.
TEST(MachineSettingsTest, StoreThatIsNotARegularFileIsLeftAlone) {
    const test::TempDir dir;
    const QString fifo = dir.filePath(u"m.ini"_s);
    // A named pipe: opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both the pipe and the endless device read as empty and refuse writes.
    for (const QString& path : {fifo, u"/dev/zero"_s}) {
        MachineSettings settings(path);
        EXPECT_FALSE(settings.keyExists(kStartKey));
        EXPECT_EQ(settings.readString(kStartKey, u"Startowac"), std::nullopt);
        EXPECT_FALSE(settings.writeString(kStartKey, u"Startowac", u"1"));
    }
    // The pipe is still there and still not a regular file, so the refused write did not replace
    // it.
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

TEST(MachineSettingsTest, EnvironmentChoosesTheFile) {
    const QByteArray saved = qgetenv("TALLYPORT_MACHINE_SETTINGS");
    qputenv("TALLYPORT_MACHINE_SETTINGS", "/tmp/elsewhere/machine.ini");
    EXPECT_EQ(MachineSettings().filePath(), u"/tmp/elsewhere/machine.ini"_s);
    qunsetenv("TALLYPORT_MACHINE_SETTINGS");
    EXPECT_NE(MachineSettings().filePath(), u"/tmp/elsewhere/machine.ini"_s);
    // The variable is restored only when it was set before; otherwise it stays unset.
    if (!saved.isNull()) {
        qputenv("TALLYPORT_MACHINE_SETTINGS", saved);
    }
}

}  // namespace
}  // namespace tallyport
