#include "config/IniFile.h"
#include "support/Text.h"
#include "tests/app_ui/RecordingMessageSink.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "ui/TfKonfiguracja.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

class TfKonfiguracjaTest : public ::testing::Test {
protected:
    QString iniPath() const { return dir.filePath(u"tallyport.ini"_s); }

    TfKonfiguracja& open(const QByteArray& file) {
        dir.write(u"tallyport.ini"_s, file);
        return openOn(iniPath());
    }
    TfKonfiguracja& openOn(const QString& path) {
        dialog = std::make_unique<TfKonfiguracja>(path, messages);
        dialog->show();
        return *dialog;
    }

    QLineEdit* edit(const QString& key) const { return child<QLineEdit>(key); }
    QCheckBox* box(const QString& key) const { return child<QCheckBox>(key); }
    QRadioButton* format(int item) const {
        return child<QRadioButton>(u"RewizorFormat%1"_s.arg(item));
    }
    int selectedFormat() const {
        for (int item = 0; item < ExportConfiguration::kFormatCount; ++item) {
            if (format(item)->isChecked()) {
                return item;
            }
        }
        return -1;
    }
    void pressOk() const { child<QPushButton>(u"bOK"_s)->click(); }

    template <typename Widget>
    Widget* child(const QString& name) const {
        auto* widget = dialog->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    test::TempDir dir;
    test::RecordingMessageSink messages;
    std::unique_ptr<TfKonfiguracja> dialog;
};

TEST_F(TfKonfiguracjaTest, WithoutAFileShowsTheDefaultsAndOkWritesEveryKeyInOrder) {
    openOn(iniPath());
    EXPECT_EQ(dialog->windowTitle(), u"Konfiguracja");
    auto* pages = dialog->findChild<QTabWidget*>();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), u"&Zadania");
    EXPECT_EQ(edit(u"infoVersion"_s)->text(), u"\"1.05\"");
    EXPECT_TRUE(edit(u"info"_s)->text().startsWith(u"0,1250,\"WinVantora\""));
    EXPECT_EQ(selectedFormat(), 0);
    EXPECT_TRUE(box(u"EksportowacDokRozch"_s)->isChecked());
    EXPECT_FALSE(box(u"EksportowacZawartoscParagonow"_s)->isChecked());
    EXPECT_TRUE(box(u"EksportowacZawartoscParagonow"_s)->isEnabled());
    EXPECT_FALSE(edit(u"PrefixNumeruDok"_s)->isVisible());

    edit(u"SuffixParagonu"_s)->setText(u" /A "_s);
    edit(u"NrMag"_s)->setText(u" 7 "_s);
    edit(u"FV-Gotowka"_s)->setText(u"Sprzedaż gotówkowa"_s);
    pressOk();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(messages.shown.empty());

    // Every key, in the dialog's order; trimmed where the dialog trims, blanks kept elsewhere.
    const QString expected =
        u"[Naglowek]\r\n"
        u"info=0,1250,\"WinVantora\",\"ADMIN\",\"Administrator\",\"Administrator\",,,,,\"MAG\",,,,"
        u"1,\r\n"
        u"infoVersion=\"1.05\"\r\nPrefixFileName=\r\nWstawDateWnazwiePliku=0\r\n"
        u"PrefixNumeruDok=VANTORA\r\nSuffixNumeruDok=\r\nSuffixParagonu= /A \r\nNrMag=7\r\n"
        u"[KasaInfo]\r\nIdentKasy=\r\nNazwaKasy=\r\nAnalitykaKasy=\r\n"
        u"[Kategorie Dokumentow]\r\nFV=\r\nFV-Gotowka=Sprzedaż gotówkowa\r\nFV-Przelew=\r\n"
        u"FV-Czek=\r\nFV-Karta=\r\nFKOR-Gotowka=\r\nFKOR-Przelew=\r\nFKOR-Czek=\r\n"
        u"FKOR-Karta=\r\nPZ=\r\nWZ=\r\nRW=\r\nParagon=\r\nParagon-Karta=\r\nZwrot=\r\nPN=\r\n"
        u"RN=\r\nMM=\r\nKP=\r\nKW=\r\nKP-doFV=\r\nKP-doFVK=\r\nKP-doParagon=\r\nKW-doFVK=\r\n"
        u"[Zadania]\r\nEksportowacNaFVzParag_DataSprzZParag=0\r\nEksportowacFVzParagonow=0\r\n"
        u"EksportowacBezPN=0\r\nEksportowacBezRN=0\r\nEksportowacBezWZ=0\r\nEksportowacBezRW=1\r\n"
        u"EksportowacDokRozch=1\r\nEksportowacParagony=1\r\nEksportowacZawartoscParagonow=0\r\n"
        u"EksportowacDokPrzych=1\r\nEksportowacDokKas=1\r\nEksportowacKontrah=1\r\n"
        u"EksportowacNIPjakoKodKontrah=0\r\nEksportowacStatusFiskalizacji=1\r\nRewizorFormat=0\r\n"_s;
    EXPECT_EQ(fromWindows1250(dir.read(u"tallyport.ini"_s)), expected);
}

TEST_F(TfKonfiguracjaTest, FormatItemDecidesTheVersionShownAndSaved) {
    const struct {
        QByteArray format;
        QByteArray infoVersion;
        int selected;
        QString shown;
        int saved;
    } cases[] = {
        {"3", "\"1.11\"", 3, u"\"1.06\""_s, 3},
        {"0", "\"1.11\"", 0, u"1.11"_s, 0},
        {"9", "\"1.05\"", 4, u"\"1.11\""_s, 4},
        {"-3", "\"1.06\"", -1, u"1.06"_s, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.toStdString());
        open("[Naglowek]\r\ninfoVersion=" + c.infoVersion +
             "\r\n[Zadania]\r\nRewizorFormat=" + c.format + "\r\n");
        EXPECT_EQ(selectedFormat(), c.selected);
        EXPECT_EQ(edit(u"infoVersion"_s)->text(), c.shown);
        pressOk();
        const IniFile saved(iniPath());
        EXPECT_EQ(saved.readInteger(u"Zadania", u"RewizorFormat", 99), c.saved);
        EXPECT_EQ(saved.readString(u"Naglowek", u"infoVersion", {}), QString(c.shown).remove(u'"'));
    }

    // A click on an item puts its version text into "Wersja".
    format(2)->click();
    EXPECT_EQ(edit(u"infoVersion"_s)->text(), u"\"1.05.3\"");
}

TEST_F(TfKonfiguracjaTest, ReceiptContentFollowsReceipts) {
    open("[Zadania]\r\nEksportowacParagony=0\r\nEksportowacZawartoscParagonow=1\r\n");
    QCheckBox* receipts = box(u"EksportowacParagony"_s);
    QCheckBox* content = box(u"EksportowacZawartoscParagonow"_s);
    EXPECT_FALSE(receipts->isChecked());
    EXPECT_TRUE(content->isChecked());
    EXPECT_FALSE(content->isEnabled());
    pressOk();
    const IniFile saved(iniPath());
    EXPECT_FALSE(saved.readBool(u"Zadania", u"EksportowacParagony", true));
    EXPECT_TRUE(saved.readBool(u"Zadania", u"EksportowacZawartoscParagonow", false));

    // Ticking enables the content box and leaves it as it is; unticking also unticks it.
    open("[Zadania]\r\nEksportowacParagony=0\r\n");
    receipts = box(u"EksportowacParagony"_s);
    content = box(u"EksportowacZawartoscParagonow"_s);
    receipts->click();
    EXPECT_TRUE(content->isEnabled());
    EXPECT_FALSE(content->isChecked());
    content->click();
    receipts->click();
    EXPECT_FALSE(content->isEnabled());
    EXPECT_FALSE(content->isChecked());
}

TEST_F(TfKonfiguracjaTest, CorrectionWithoutItsOwnKeyShowsAndSavesTheInvoiceText) {
    open("[Kategorie Dokumentow]\r\nFV-Przelew=Przelewy\r\nFKOR-Czek=\r\nFV-Czek=Czeki\r\n");
    EXPECT_EQ(edit(u"FKOR-Przelew"_s)->text(), u"Przelewy");
    EXPECT_EQ(edit(u"FKOR-Czek"_s)->text(), u"");
    pressOk();
    const IniFile saved(iniPath());
    EXPECT_TRUE(saved.keyExists(u"Kategorie Dokumentow", u"FKOR-Przelew"));
    EXPECT_EQ(saved.readString(u"Kategorie Dokumentow", u"FKOR-Przelew", {}), u"Przelewy");
}

TEST_F(TfKonfiguracjaTest, ClosingWithoutOkLeavesTheFileAsItWas) {
    const QByteArray file = "; hand-written\r\n[Zadania]\r\nRewizorFormat=1\r\n";
    open(file);
    edit(u"NrMag"_s)->setText(u"12"_s);
    format(4)->click();
    dialog->close();
    EXPECT_EQ(dir.read(u"tallyport.ini"_s), file);
}

TEST_F(TfKonfiguracjaTest, RefusedWriteKeepsTheDialogAndTheEdits) {
    const QString unwritable = dir.filePath(u"no/such/folder/tallyport.ini"_s);
    openOn(unwritable);
    edit(u"NrMag"_s)->setText(u"12"_s);
    pressOk();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, u"error");
    EXPECT_EQ(messages.shown[0].text, u"Unable to write to "_s + unwritable);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(edit(u"NrMag"_s)->text(), u"12");
}

// A category text longer than its field is read whole in the tooltip.
TEST_F(TfKonfiguracjaTest, CategoryFieldShowsItsWholeTextAsATooltip) {
    dir.write(u"tallyport.ini"_s, "[Kategorie Dokumentow]\r\nFV-Przelew=Sprzeda\xbf przelewem\r\n");
    openOn(iniPath());
    EXPECT_EQ(edit(u"FV-Przelew"_s)->toolTip(), u"Sprzedaż przelewem");
    edit(u"FV-Przelew"_s)->setText(u"Sprzedaż przelewem w terminie 14 dni"_s);
    EXPECT_EQ(edit(u"FV-Przelew"_s)->toolTip(), u"Sprzedaż przelewem w terminie 14 dni");
}

// 1024 x 768 at scale factor 2 leaves 512 x 384 logical pixels: the pages scroll, OK stays in
// sight; a large screen gets the designed size.
TEST_F(TfKonfiguracjaTest, FitsTheScreenAndKeepsOkInSight) {
    const struct {
        QRect available;
        QSize expected;
    } cases[] = {
        {QRect(0, 0, 512, 384), QSize(496, 336)},
        {QRect(0, 0, 1920, 1040), QSize(698, 407)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.available.width() << 'x' << c.available.height());
        TfKonfiguracja& shown = open("");
        shown.fitWithin(c.available);
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.size(), c.expected);
        EXPECT_TRUE(c.available.contains(shown.geometry()));
        QPushButton* ok = child<QPushButton>(u"bOK"_s);
        EXPECT_TRUE(shown.rect().contains(QRect(ok->mapTo(&shown, QPoint()), ok->size())));
        // Every control of the tasks page can be reached.
        QWidget* last = box(u"EksportowacStatusFiskalizacji"_s);
        auto* area = qobject_cast<QScrollArea*>(child<QTabWidget>(QString())->currentWidget());
        ASSERT_NE(area, nullptr);
        area->ensureWidgetVisible(last);
        const QRect visible(last->mapTo(area->viewport(), QPoint()), last->size());
        EXPECT_TRUE(area->viewport()->rect().contains(visible));
    }
}

}  // namespace
}  // namespace tallyport
