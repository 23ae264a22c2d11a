#include "config/HeaderKeys.h"
#include "config/IniFile.h"
#include "support/IniTextFile.h"
#include "tests/common/TempDir.h"

#include "tests/common/QtPrinters.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

class IniFileTest : public ::testing::Test {
protected:
    IniFile iniWith(const QByteArray& bytes) {
        dir.write(u"t.ini"_s, bytes);
        return IniFile(dir.filePath(u"t.ini"_s));
    }
    QByteArray bytes() const { return dir.read(u"t.ini"_s); }

    test::TempDir dir;
};

TEST_F(IniFileTest, ReadsStringsByTheProfileRules) {
    const IniFile ini = iniWith(
        "top=before any section\r\n"
        "[Main]\r\n"
        "Plain=value\r\n"
        "  Spaced  =  \t padded value \t \r\n"
        "Empty=\r\n"
        "Double=\"  quoted  \"\r\n"
        "Single='single'\r\n"
        "Mixed=\"mixed'\r\n"
        "Inner=a \"b\" c\r\n"
        "Trailing=value ; not a comment\r\n"
        "  ; Commented=no\r\n"
        "NoEquals\r\n"
        "Twice=first\r\n"
        "twice=second\r\n"
        "[main]\n"
        "Second=only in the second copy\n"
        "[Lf]\n"
        "k=lf\n"
        "[Cr]\rk=cr\r"
        "[ Blank Name ]\r\n"
        "k=blank name\r\n");

    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    } cases[] = {
        {u"Main", u"Plain", u"value"},
        {u"MAIN", u"plain", u"value"},
        {u"Main", u"Spaced", u"padded value"},
        {u"Main", u"Empty", u""},
        {u"Main", u"Double", u"  quoted  "},
        {u"Main", u"Single", u"single"},
        {u"Main", u"Mixed", u"\"mixed'"},
        {u"Main", u"Inner", u"a \"b\" c"},
        {u"Main", u"Trailing", u"value ; not a comment"},
        {u"Main", u"Commented", u"<default>"},
        {u"Main", u"; Commented", u"<default>"},
        {u"Main", u"NoEquals", u""},
        {u"Main", u"Twice", u"first"},
        {u"Main", u"Second", u"<default>"},
        {u"Main", u"top", u"<default>"},
        {u"Lf", u"k", u"lf"},
        {u"Cr", u"k", u"cr"},
        {u"blank name", u"K", u"blank name"},
        {u"Missing", u"k", u"<default>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, u"<default>"_s), QStringView(c.expected))
            << QStringView(c.section).toString().toStdString() << "/"
            << QStringView(c.key).toString().toStdString();
    }
    EXPECT_TRUE(ini.keyExists(u"main", u"EMPTY"));
    EXPECT_FALSE(ini.keyExists(u"Main", u"Commented"));
    EXPECT_FALSE(ini.keyExists(u"Missing", u"Plain"));
}

TEST_F(IniFileTest, MissingFileReadsDefaults) {
    const IniFile ini(dir.filePath(u"absent.ini"_s));
    EXPECT_EQ(ini.readString(u"S", u"k", u"d"_s), u"d");
    EXPECT_EQ(ini.readInteger(u"S", u"k", 7), 7);
    EXPECT_TRUE(ini.readBool(u"S", u"k", true));
    EXPECT_FALSE(ini.keyExists(u"S", u"k"));
}

TEST_F(IniFileTest, CutsLongValuesAt2047Characters) {
    const QByteArray longValue(3000, 'x');
    const IniFile ini = iniWith("[S]\r\nk=" + longValue + "\r\nq=\"" + longValue + "\"\r\n");
    EXPECT_EQ(ini.readString(u"S", u"k", {}), QString(2047, u'x'));
    EXPECT_EQ(ini.readString(u"S", u"q", {}), QString(2047, u'x'));
}

TEST_F(IniFileTest, ReadsIntegersAndBooleans) {
    const struct {
        const char* stored;
        int integer;   // read with default 99
        bool boolean;  // read with default true
    } cases[] = {
        {"12", 12, true},          {"-5", -5, true},    {"0", 0, false},
        {"0x1F", 31, true},        {"0X1f", 31, true},  {"0x", 99, true},
        {"0x-1", 99, true},        {"2", 2, true},      {"", 99, true},
        {"yes", 99, true},         {"12abc", 99, true}, {"\"7\"", 7, true},
        {"99999999999", 99, true},
    };
    for (const auto& c : cases) {
        const IniFile ini = iniWith(QByteArray("[S]\r\nk=") + c.stored + "\r\n");
        EXPECT_EQ(ini.readInteger(u"S", u"k", 99), c.integer) << c.stored;
        EXPECT_EQ(ini.readBool(u"S", u"k", true), c.boolean) << c.stored;
    }
    const IniFile word = iniWith("[S]\r\nk=word\r\n");
    EXPECT_FALSE(word.readBool(u"S", u"k", false));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirOwnLine) {
    const IniFile ini = iniWith(
        "; settings\n"
        "[Naglowek]\n"
        "NrMag = 01\n"
        "PrefixFileName=EX\n"
        "\n"
        "; about the tasks\n"
        "[zadania]\n"
        "RewizorFormat=0\n"
        "\n");

    ini.writeString(u"NAGLOWEK", u"nrmag", u"02");
    ini.writeInteger(u"Zadania", u"EksportowacKontrah", 0);
    ini.writeBool(u"Naglowek", u"WstawDateWnazwiePliku", true);
    ini.writeString(u"Kategorie Dokumentow", u"FV", u"Sprzedaż");

    EXPECT_EQ(bytes(),
              "; settings\r\n"
              "[Naglowek]\r\n"
              "NrMag=02\r\n"
              "PrefixFileName=EX\r\n"
              "WstawDateWnazwiePliku=1\r\n"
              "\r\n"
              "; about the tasks\r\n"
              "[zadania]\r\n"
              "RewizorFormat=0\r\n"
              "EksportowacKontrah=0\r\n"
              "\r\n"
              "[Kategorie Dokumentow]\r\n"
              "FV=Sprzeda\xBF\r\n");
    EXPECT_TRUE(ini.readBool(u"naglowek", u"WstawDateWnazwiePliku", false));
}

TEST_F(IniFileTest, CreatesAMissingFile) {
    const IniFile ini(dir.filePath(u"new.ini"_s));
    ini.writeString(u"Naglowek", u"info", u"0,1250,");
    EXPECT_EQ(dir.read(u"new.ini"_s), "[Naglowek]\r\ninfo=0,1250,\r\n");
}

TEST_F(IniFileTest, KeepsPolishLettersInEitherEncoding) {
    // Written by the Windows tools: Windows-1250.
    const IniFile legacy = iniWith("[Kategorie Dokumentow]\r\nFV=Sprzeda\xBF \xA3\xF3\x64\x9F\r\n");
    EXPECT_EQ(legacy.readString(u"Kategorie Dokumentow", u"FV", {}), u"Sprzedaż Łódź");
    legacy.writeString(u"Kategorie Dokumentow", u"FV-Karta", u"Karta płatnicza");
    EXPECT_EQ(bytes(),
              "[Kategorie Dokumentow]\r\nFV=Sprzeda\xBF \xA3\xF3\x64\x9F\r\n"
              "FV-Karta=Karta p\xB3\x61tnicza\r\n");

    // Hand-edited in a UTF-8 editor: read as UTF-8 and kept so.
    const IniFile edited = iniWith("[S]\r\nk=Gęś\r\n");
    EXPECT_EQ(edited.readString(u"S", u"k", {}), u"Gęś");
    edited.writeString(u"S", u"m", u"żółw");
    EXPECT_EQ(bytes(), "[S]\r\nk=Gęś\r\nm=żółw\r\n");

    // A value Windows-1250 cannot hold switches the file to UTF-8 rather than lose it.
    const IniFile plain = iniWith("[S]\r\nk=\xB3\xB3\r\n");
    plain.writeString(u"S", u"m", u"日本");
    EXPECT_EQ(bytes(), "\xEF\xBB\xBF[S]\r\nk=łł\r\nm=日本\r\n");
    EXPECT_EQ(plain.readString(u"S", u"m", {}), u"日本");
    EXPECT_EQ(plain.readString(u"S", u"k", {}), u"łł");
}

TEST_F(IniFileTest, SeveralKeysInOneWrite) {
    const IniFile ini = iniWith("; kept\r\n[S]\r\nk=1\r\n");
    ini.writeStrings({{u"S", u"k", u"2"_s}, {u"T", u"m", u"x"_s}, {u"s", u"n", u"3"_s}});
    EXPECT_EQ(bytes(), "; kept\r\n[S]\r\nk=2\r\nn=3\r\n[T]\r\nm=x\r\n");
}

TEST_F(IniFileTest, RefusedWriteRaisesAndKeepsTheFile) {
    const QString inMissingFolder = dir.filePath(u"no/such/folder/t.ini"_s);
    try {
        IniFile(inMissingFolder).writeString(u"S", u"k", u"v");
        FAIL() << "no error";
    } catch (const IniFileError& error) {
        EXPECT_EQ(error.message(), u"Unable to write to "_s + inMissingFolder);
    }
    // A folder standing where the file should be.
    EXPECT_THROW(IniFile(dir.path()).writeString(u"S", u"k", u"v"), IniFileError);
}

// The administrator made the file read-only: neither a write of several keys (the dialog's) nor
// the header keys' first write replaces it.
TEST_F(IniFileTest, ReadOnlyFileIsNeverReplaced) {
    const IniFile ini = iniWith("[S]\r\nk=1\r\n");
    ASSERT_TRUE(QFile::setPermissions(
        ini.path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString refused = u"Unable to write to "_s + ini.path();
    for (const auto& write : std::initializer_list<std::function<void()>>{
             [&] {
                 ini.writeStrings({{u"S", u"k", u"2"_s}, {u"T", u"m", u"x"_s}});
             },
             [&] { prepareHeaderKeys(ini.snapshot()); }}) {
        try {
            write();
            ADD_FAILURE() << "no error";
        } catch (const IniFileError& error) {
            EXPECT_EQ(error.message(), refused);
        }
        EXPECT_EQ(bytes(), "[S]\r\nk=1\r\n");
    }
}

// A snapshot answers from the file as it was when taken; its own writes reach the file and it.
TEST_F(IniFileTest, SnapshotKeepsItsStateAndSeesItsOwnWrites) {
    const IniFile ini = iniWith("[Main]\r\nA=1\r\n");
    const IniFile snapshot = ini.snapshot();
    dir.write(u"t.ini"_s, "[Main]\r\nA=2\r\n");
    EXPECT_EQ(snapshot.readInteger(u"Main", u"A", 0), 1);
    EXPECT_FALSE(snapshot.keyExists(u"Main", u"B"));

    snapshot.writeString(u"Main", u"B", u"3");
    EXPECT_EQ(snapshot.readInteger(u"Main", u"B", 0), 3);
    EXPECT_EQ(ini.readInteger(u"Main", u"B", 0), 3);
    EXPECT_EQ(snapshot.readInteger(u"Main", u"A", 0), 2);  // the write read the file afresh
}

// Not a settings file: a pipe would hang the program, a device never end, a huge file fill the
// memory. Each is refused with its name before anything is read or written.
TEST_F(IniFileTest, RefusesWhatIsNotASettingsFile) {
    const QString fifo = dir.filePath(u"fifo.ini"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath(u"huge.ini"_s);
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(IniTextFile::kMaxSize + 1));
    }
    const struct {
        QString path;
        const char16_t* why;
    } cases[] = {
        {fifo, u"nie jest zwykłym plikiem"},
        {u"/dev/zero"_s, u"nie jest zwykłym plikiem"},
        {dir.path(), u"nie jest zwykłym plikiem"},
        {huge, u"jest za duży (więcej niż 4194304 bajtów)"},
    };
    for (const auto& c : cases) {
        const QString expected = u"Plik \"%1\" %2"_s.arg(c.path, QStringView(c.why));
        try {
            IniFile(c.path).readString(u"Naglowek", u"NrMag", {});
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const IniFileError& error) {
            EXPECT_EQ(error.message(), expected);
        }
        EXPECT_THROW(IniFile(c.path).writeString(u"S", u"k", u"v"), IniFileError);
    }
    EXPECT_EQ(QFileInfo(huge).size(), IniTextFile::kMaxSize + 1);
}

}  // namespace
}  // namespace tallyport
