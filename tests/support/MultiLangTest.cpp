/*
 * Tests the language texts: TMultiLangManager looks texts up by section and name in a Windows-1250
 * file named after the program with the language as extension, falls back to built-in or
 * caller-given texts, and with its switch on writes missing ones back. LanguageFile edits such
 * files in place, and encodeLanguageText turns line breaks into BR markers.
 */
#include "support/LanguageFile.h"
#include "support/TMultiLangManager.h"
#include "support/Text.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

// A program "Tallyport" in a folder of the test's own, with its Polish language file.
class MultiLangTest : public ::testing::Test {
protected:
    QString baseName() const { return dir.filePath(u"Tallyport"_s); }
    // Language files are kept in the Windows-1250 code page.
    void writeLanguageFile(const QString& text) const {
        dir.write(u"Tallyport.PL"_s, toWindows1250(text));
    }
    QString languageFile() const { return fromWindows1250(dir.read(u"Tallyport.PL"_s)); }

    test::TempDir dir;
};

TEST_F(MultiLangTest, WithoutAFileTextsAreBuiltInOrTheCallersDefault) {
    // An empty language still gives the .PL path, and with the switch off nothing is written.
    TMultiLangManager manager(baseName(), QString(), false);

    EXPECT_EQ(manager.LangFilePath(), baseName() + u".PL"_s);
    // There are 29 built-in common texts; a created file lists them in its Main section.
    EXPECT_EQ(manager.commonTexts().all().size(), 29);
    EXPECT_EQ(manager.commonTexts().text(u"sOdswiez"), u"&Odśwież"_s);
    QString text = u"Eksport"_s;
    EXPECT_EQ(manager.GetTxt(u"TfExport"_s, u"bExpDok"_s, text), u"Eksport"_s);
    EXPECT_FALSE(QFile::exists(manager.LangFilePath()));
}

TEST_F(MultiLangTest, WithoutAFileTheSwitchCreatesItWithPlainTexts) {
    // With the switch on, a missing file is created: Main first with the common texts, then each
    // text asked for, with no <NEW> marker.
    TMultiLangManager manager(baseName(), u"PL"_s, true);
    EXPECT_EQ(manager.GetConstTxt(u"TfExport"_s, u"bExpDok"_s, u"Eksport"_s), u"Eksport"_s);
    // The two-argument form uses the current section, here TfExport from the previous call; the
    // line break is stored as <BR>.
    EXPECT_EQ(manager.GetConstTxt(u"Opis"_s, u"Pierwsza\r\nDruga"_s), u"Pierwsza\r\nDruga"_s);

    const QString file = languageFile();
    EXPECT_TRUE(file.startsWith(u"[Main]\r\nsZamknij=Zamknij\r\nsPokaz=Pokaż dane\r\n"_s));
    EXPECT_TRUE(file.contains(u"sProszeCzekac=Proszę czekać...\r\n"_s));
    EXPECT_TRUE(
        file.endsWith(u"sPLN=PLN\r\n[TfExport]\r\nbExpDok=Eksport\r\nOpis=Pierwsza<BR>Druga\r\n"_s))
        << file.toStdString();
    EXPECT_EQ(LanguageFile(manager.LangFilePath()).readSection(u"Main").size(), 29);
}

TEST_F(MultiLangTest, AnExistingFileGetsMissingTextsMarkedNew) {
    writeLanguageFile(
        u"[Main]\r\nsZamknij=Koniec\r\nsAnuluj=\r\n\r\n[TfExport]\r\nbZamknij=Wyjdź\r\n"_s);
    {
        TMultiLangManager manager(baseName(), u"PL"_s, true);
        EXPECT_EQ(manager.commonTexts().text(u"sZamknij"), u"Koniec"_s);
        // An empty value in the file counts as missing: the built-in text is used and written into
        // the file.
        EXPECT_EQ(manager.commonTexts().text(u"sAnuluj"), u"Anuluj"_s);

        QString text = u"Zamknij"_s;
        // Names match regardless of case, and the found text is also stored into the caller's
        // variable.
        EXPECT_EQ(manager.GetTxt(u"TfExport"_s, u"BZAMKNIJ"_s, text), u"Wyjdź"_s);
        EXPECT_EQ(text, u"Wyjdź"_s);
        text = u"Konfiguracja"_s;
        // A name not in the file returns the caller's text and is appended to the current section
        // marked <NEW>.
        EXPECT_EQ(manager.GetTxt(u"bKonfig"_s, text), u"Konfiguracja"_s);
    }
    const QString file = languageFile();
    // Common texts missing from Main go after the ones already there.
    EXPECT_TRUE(
        file.contains(u"[Main]\r\nsZamknij=Koniec\r\nsAnuluj=Anuluj\r\nsPokaz=Pokaż dane"_s))
        << file.toStdString();
    EXPECT_TRUE(file.endsWith(u"[TfExport]\r\nbZamknij=Wyjdź\r\nbKonfig=<NEW>Konfiguracja\r\n"_s))
        << file.toStdString();

    TMultiLangManager again(baseName(), u"PL"_s, false);
    // Read back, the <NEW> marker is stripped from the text.
    EXPECT_EQ(again.GetConstTxt(u"TfExport"_s, u"bKonfig"_s, u"x"_s), u"Konfiguracja"_s);
}

TEST_F(MultiLangTest, FileTextsAreDecoded) {
    writeLanguageFile(
        u"[Okno]\r\nOpis = Pierwsza<br>Druga<Br><BR>Trzecia \r\nNowy=<new>Zażółć\r\n"_s);
    TMultiLangManager manager(baseName(), u"PL"_s, false);
    manager.SetSection(u"Okno"_s);

    // <BR> in any case becomes CR LF, blanks around the value are trimmed, and a lower-case <new>
    // marker is removed as well.
    EXPECT_EQ(manager.GetConstTxt(u"opis"_s, {}), u"Pierwsza\r\nDruga\r\n\r\nTrzecia"_s);
    EXPECT_EQ(manager.GetConstTxt(u"Nowy"_s, {}), u"Zażółć"_s);
}

TEST(LanguageTextTest, LineBreaksAreWrittenAsBR) {
    // CR LF and LF CR each make one <BR>; a lone LF or CR is dropped.
    const struct {
        QString text;
        QString written;
    } cases[] = {
        {u"a\r\n\r\nb"_s, u"a<BR><BR>b"_s}, {u"a\n\r\n\rb"_s, u"a<BR><BR>b"_s},
        {u"a\r\nb"_s, u"a<BR>b"_s},         {u"a\n\rb"_s, u"a<BR>b"_s},
        {u"a\nb\rc"_s, u"abc"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeLanguageText(c.text), c.written);
    }
}

TEST(LanguageTextTest, ProgramBaseNameDropsOnlyTheFileNamesExtension) {
    EXPECT_EQ(TMultiLangManager::programBaseName(u"/opt/x/Tallyport.exe"_s), u"/opt/x/Tallyport"_s);
    // The dot in a folder name is not an extension, and only the file name's last extension goes.
    EXPECT_EQ(TMultiLangManager::programBaseName(u"/opt/app.d/tallyport"_s),
              u"/opt/app.d/tallyport"_s);
    EXPECT_EQ(TMultiLangManager::programBaseName(u"/opt/x/a.b.exe"_s), u"/opt/x/a.b"_s);
}

TEST(LanguageFileTest, WriteReplacesInPlaceOrAddsAtTheEndOfTheSection) {
    const test::TempDir dir;
    dir.write(u"lang.EN"_s, "[A]\r\nx=1\r\n\r\n[B]\r\n; note\r\ny=2\r\n");
    LanguageFile file(dir.filePath(u"lang.EN"_s));

    // Section names match regardless of case; a new name goes after the section's last value,
    // before the blank line.
    EXPECT_TRUE(file.writeValue(u"a", u"z", u"3"));
    // The name is trimmed before matching, and the file's own spelling y is kept.
    EXPECT_TRUE(file.writeValue(u"B", u" Y ", u"4"));
    // An absent section is appended at the end with its value.
    EXPECT_TRUE(file.writeValue(u"C", u"w", u"5"));
    // A multi-line value and an empty section name are refused and change nothing.
    EXPECT_FALSE(file.writeValue(u"C", u"v", u"two\nlines"));
    EXPECT_FALSE(file.writeValue(u"", u"v", u"6"));

    // A replaced value keeps its name as the file spells it.
    EXPECT_EQ(dir.read(u"lang.EN"_s),
              "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\n; note\r\ny=4\r\n[C]\r\nw=5\r\n");
}

}  // namespace
}  // namespace tallyport
