/*
 * Builds the configuration dialog from three scrolled pages and binds each setting to a control.
 * Category edits and task boxes are registered in two hashes keyed by their configuration key, and
 * the loose fields are members. The constructor builds every page before fill() copies the loaded
 * ExportConfiguration into the controls. configuration() reads them back by walking the same key
 * lists, so each listed key needs a registered control. "&OK" runs saveAndClose, which writes the
 * file and accepts, or reports the IniFileError and stays open. The "Paragony" box also governs
 * whether its content box can be used.
 */
#include "ui/TfKonfiguracja.h"

#include "startup/MessageSink.h"
#include "ui/WindowFont.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <span>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The designed client size; fitWithin shrinks it where the screen is smaller.
constexpr QSize kClientSize{698, 407};
// Named because the task rows, fill() and paragonyClicked all refer to these two keys.
constexpr QStringView kParagony = u"EksportowacParagony";
constexpr QStringView kZawartoscParagonow = u"EksportowacZawartoscParagonow";

// The rows of the category page with one field: caption and key.
struct CategoryRow {
    QString caption;
    // Views a string literal, which lives for the whole program, so the view stays valid after the
    // row array is gone.
    QStringView key;
};

// The "Eksportować" group, top to bottom; indented boxes belong to the box before them.
struct TaskRow {
    QString caption;
    QStringView key;
    // An indented row gets 20 pixels of spacing before its box in tasksPage.
    bool indented;
};

}  // namespace

TfKonfiguracja::TfKonfiguracja(const QString& settingsPath, MessageSink& messages, QWidget* parent)
    : QDialog(parent), m_ini(settingsPath), m_messages(messages), m_pages(new QTabWidget(this)) {
    setWindowTitle(u"Konfiguracja"_s);
    setFont(dialogFont());
    m_pages->addTab(scrolled(categoriesPage()), u"&Kategorie Dokumentów"_s);
    m_pages->addTab(scrolled(tasksPage()), u"&Zadania"_s);
    m_pages->addTab(scrolled(informationPage()), u"Informacje"_s);
    // Opens on the second page, "&Zadania".
    m_pages->setCurrentIndex(1);

    auto* ok = new QPushButton(u"&OK"_s, this);
    ok->setObjectName(u"bOK"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TfKonfiguracja::saveAndClose);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_pages, 1);
    layout->addLayout(bottom);

    // Runs only after all pages exist, since fill() looks up a control for every key.
    fill(ExportConfiguration::load(m_ini));
    // Without a primary screen the dialog keeps the size its layout gives it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        fitWithin(screen->availableGeometry());
    }
}

void TfKonfiguracja::fitWithin(const QRect& available) {
    // Room for the title bar and the frame, which the window system adds around the client area.
    const QSize frame(16, 48);
    // The frame is taken off before bounding. For example, an available 1280x720 leaves 1264x672,
    // so the dialog keeps 698x407. An available 640x400 leaves 624x352, which is smaller than
    // 698x407 in both directions, so it becomes 624x352.
    resize(kClientSize.boundedTo(available.size() - frame));
    // rect() is in local coordinates, so its centre is half the size. This puts the window's
    // middle on the middle of the available area, including that area's offset. With
    // (0,0,1280,720) and 698x407 the window moves to (639-348, 359-203) = (291, 156).
    move(available.center() - rect().center());
}

// On a small or scaled screen a page scrolls, and the OK button stays in sight below it.
QScrollArea* TfKonfiguracja::scrolled(QWidget* page) {
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    // The page is stretched to the area, and scroll bars appear only when the area is smaller than
    // the page's minimum size.
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

QWidget* TfKonfiguracja::categoriesPage() {
    auto* page = new QWidget(this);
    // One caption and edit per row from `row` on, the edit `columns` wide; gives the next free row.
    const auto addRows = [this, page](QGridLayout& grid, int row, std::span<const CategoryRow> rows,
                                      int columns) {
        for (const CategoryRow& category : rows) {
            grid.addWidget(new QLabel(category.caption, page), row, 0);
            // The edit registers itself under its key, so fill() and configuration() reach it
            // through the hash and not through the grid.
            grid.addWidget(categoryEdit(category.key), row, 1, 1, columns);
            ++row;
        }
        return row;
    };

    // Left half: the invoices and their corrections by payment form, then receipts and stock.
    auto* left = new QGridLayout;
    auto* invoiceHeading = new QLabel(u"FV\nFaktura VAT sprzedaży"_s, page);
    auto* correctionHeading = new QLabel(u"FKOR\nKorekra faktury VAT"_s, page);
    invoiceHeading->setWordWrap(true);
    correctionHeading->setWordWrap(true);
    left->addWidget(invoiceHeading, 0, 1);
    left->addWidget(correctionHeading, 0, 2);
    // It has no place in a layout, so without hide() it would sit at the dialog's top-left corner.
    // It is created so the key "FV" has a control for fill() and configuration().
    categoryEdit(u"FV")->hide();  // an invoice without payment form: carried, not shown
    const std::pair<QString, QString> paymentRows[] = {
        {u"gotówka:"_s, u"Gotowka"_s},
        {u"przelew:"_s, u"Przelew"_s},
        {u"czek:"_s, u"Czek"_s},
        {u"karta płatnicza:"_s, u"Karta"_s},
    };
    int row = 1;
    // Each payment form yields two keys on one row, under the headings of row 0. For example,
    // "Gotowka" yields "FV-Gotowka" in column 1 and "FKOR-Gotowka" in column 2. The rows run from
    // 1 to 4.
    for (const auto& [caption, payment] : paymentRows) {
        left->addWidget(new QLabel(caption, page), row, 0);
        left->addWidget(categoryEdit(u"FV-"_s + payment), row, 1);
        left->addWidget(categoryEdit(u"FKOR-"_s + payment), row, 2);
        ++row;
    }
    const CategoryRow leftRows[] = {
        {u"PA - Paragon - Gotówka"_s, u"Paragon"},
        {u"PA - Paragon - Karta płatnicza:"_s, u"Paragon-Karta"},
        {u"PZ - Przyjęcie zewnętrzne:"_s, u"PZ"},
        {u"WZ - Wydanie zewnętrzne:"_s, u"WZ"},
        {u"RW - Rozchód wewnętrzny:"_s, u"RW"},
    };
    // Continues at row 5 with each edit spanning both columns; `row` comes back as 10.
    row = addRows(*left, row, leftRows, 2);
    // Shown for the kind, but the key "RWK" is not edited here: the lookup keeps its default.
    left->addWidget(new QLabel(u"RWK - Rozchód wewnętrzny Korekta\n(może być uwzgledniane jako "
                               u"PW\nPrzychód Wewnetrzny )"_s,
                               page),
                    row, 0);
    left->addWidget(new QLineEdit(page), row, 1, 1, 2);
    // The empty row after the last one takes the spare height, so the rows stay packed at the top.
    left->setRowStretch(row + 1, 1);

    // Right half: the other stock documents and the cash documents with their variants.
    auto* right = new QGridLayout;
    const CategoryRow rightRows[] = {
        {u"ZW - Zwrot:"_s, u"Zwrot"},
        {u"PN - Przychód nadzwyczajny:"_s, u"PN"},
        {u"RN - Rozchód nadzwyczajny:"_s, u"RN"},
        {u"MM - Przesunięcie międzymagazynowe:"_s, u"MM"},
        {u"KP - Kasa przyjmie:"_s, u"KP"},
        {u"    dokument automatyczny do FV:"_s, u"KP-doFV"},
        {u"    dokument automatyczny do FVK:"_s, u"KP-doFVK"},
        {u"    dokument automatyczny do PA:"_s, u"KP-doParagon"},
        {u"KW - Kasa wyda:"_s, u"KW"},
        {u"    dokument automatyczny do FVK:"_s, u"KW-doFVK"},
    };
    // Ten rows from 0 with one-column edits; the stretch goes on row 10, below them.
    right->setRowStretch(addRows(*right, 0, rightRows, 1), 1);

    // Dense, so that both halves fit the dialog's width and height.
    for (QGridLayout* half : {left, right}) {
        half->setHorizontalSpacing(4);
        half->setVerticalSpacing(2);
    }
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left);
    layout->addLayout(right);
    return page;
}

QWidget* TfKonfiguracja::tasksPage() {
    auto* page = new QWidget(this);

    auto* tasks = new QGroupBox(u"Eksportować"_s, page);
    auto* taskLayout = new QVBoxLayout(tasks);
    taskLayout->setSpacing(0);
    taskLayout->setContentsMargins(6, 2, 6, 2);
    const TaskRow taskRows[] = {
        {u"Dokumenty rozchodu oprócz paragonów"_s, u"EksportowacDokRozch", false},
        {u"Eksport bez dok WZ"_s, u"EksportowacBezWZ", true},
        {u"Eksport bez dok RW"_s, u"EksportowacBezRW", true},
        {u"Eksport bez dok RN"_s, u"EksportowacBezRN", true},
        {u"Eksportowa FV z paragonów"_s, u"EksportowacFVzParagonow", false},
        {u"Date Wyst \"Fv z parag.\" eksporuj jako date sprz. parag."_s,
         u"EksportowacNaFVzParag_DataSprzZParag", true},
        // Word-wrapped: a check box does not wrap its caption by itself.
        {u"Dynamiczny Kod kontrahenta - bazujący na NIP, LOGO i NAZWIE\n(dla podmiotów bez NIP "
         u"z pola LOGO będzie pobierany PESEL\n(gdy jest), albo 20 zn. od końca NAZWY)"_s,
         u"EksportowacNIPjakoKodKontrah", false},
        {u"Dokumenty przychodu"_s, u"EksportowacDokPrzych", false},
        {u"Eksport bez dok PN"_s, u"EksportowacBezPN", true},
        {u"Paragony"_s, kParagony, false},
        {u"Zawartość paragonów"_s, kZawartoscParagonow, true},
        {u"Dokumenty kasowe"_s, u"EksportowacDokKas", false},
        {u"Kartotekę kontrahentów"_s, u"EksportowacKontrah", false},
        {u"Dodaj status fiskalizacji"_s, u"EksportowacStatusFiskalizacji", false},
    };
    // Each box sits in its own horizontal line, so an indented one can get a leading space.
    // Stretch 1 gives the box the rest of the width, which lets long captions show.
    for (const TaskRow& task : taskRows) {
        QCheckBox* box = taskBox(task.caption, task.key);
        auto* line = new QHBoxLayout;
        line->addSpacing(task.indented ? 20 : 0);
        line->addWidget(box, 1);
        taskLayout->addLayout(line);
    }
    taskLayout->addStretch();
    // Connected after the loop, when the box is registered. clicked comes only from the operator,
    // not from setChecked, so fill() sets the content box's state itself.
    connect(m_tasks.value(kParagony.toString()), &QCheckBox::clicked, this,
            &TfKonfiguracja::paragonyClicked);

    auto* formats = new QGroupBox(u"Format danych (Rewizor)"_s, page);
    auto* formatLayout = new QVBoxLayout(formats);
    // Parented to the dialog, since a button group is not a widget and has no layout place.
    m_format = new QButtonGroup(this);
    const QString formatCaptions[ExportConfiguration::kFormatCount] = {
        u"Rewizor GT"_s, u"Rewizor 1.05.1 (faktury zaliczkowe)"_s,
        u"Rewizor 1.05.3 (faktury marża)"_s, u"Rewizor 1.06 (znaczniki JPK)"_s, u"Rewizor 1.11"_s};
    for (int item = 0; item < ExportConfiguration::kFormatCount; ++item) {
        auto* button = new QRadioButton(formatCaptions[item], formats);
        button->setObjectName(u"RewizorFormat%1"_s.arg(item));
        // The id is the list index, so checkedId() maps straight to rewizorFormat.
        m_format->addButton(button, item);
        formatLayout->addWidget(button);
    }
    formatLayout->addStretch();
    // Only an operator's click replaces the version text. Selecting the loaded format in fill()
    // leaves the file's infoVersion as it was.
    connect(m_format, &QButtonGroup::idClicked, this,
            [this](int item) { m_infoVersion->setText(formatVersionText(item)); });

    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    // The task group takes three fifths of the width, the formats two.
    layout->addWidget(tasks, 3);
    layout->addWidget(formats, 2);
    return page;
}

QWidget* TfKonfiguracja::informationPage() {
    auto* page = new QWidget(this);
    m_infoVersion = textEdit(u"infoVersion"_s);
    m_info = textEdit(u"info"_s);
    m_nrMag = textEdit(u"NrMag"_s);
    m_suffixParagonu = textEdit(u"SuffixParagonu"_s);
    m_prefixFileName = textEdit(u"PrefixFileName"_s);
    m_wstawDate = new QCheckBox(u"Wpisz date w nazwie pliku"_s, page);
    m_wstawDate->setObjectName(u"WstawDateWnazwiePliku"_s);
    m_identKasy = textEdit(u"IdentKasy"_s);
    m_analitykaKasy = textEdit(u"AnalitykaKasy"_s);
    // Text is cut to four characters, also when fill() sets a longer stored value, which is then
    // saved back shortened.
    m_analitykaKasy->setMaxLength(4);
    m_nazwaKasy = textEdit(u"NazwaKasy"_s);
    // Not for the operator: carried through a save with whatever the file holds.
    m_prefixNumeruDok = textEdit(u"PrefixNumeruDok"_s);
    m_suffixNumeruDok = textEdit(u"SuffixNumeruDok"_s);
    // They are filled and read back like the others. Hidden, they take no place, and with no
    // layout they would otherwise show at the dialog's corner.
    for (QLineEdit* hidden : {m_prefixNumeruDok, m_suffixNumeruDok}) {
        hidden->setEnabled(false);
        hidden->hide();
    }

    auto* header = new QGridLayout;
    header->addWidget(new QLabel(u"Wersja"_s, page), 0, 0);
    header->addWidget(new QLabel(u"INFO"_s, page), 0, 1);
    header->addWidget(m_infoVersion, 1, 0);
    header->addWidget(m_info, 1, 1, 1, 2);
    // Columns 1 and 2 share the spare width; INFO spans both of them.
    header->setColumnStretch(1, 1);
    header->setColumnStretch(2, 1);
    header->addWidget(new QLabel(u"Nr Magazynu"_s, page), 2, 0);
    header->addWidget(m_nrMag, 2, 1);
    header->addWidget(new QLabel(u"Suffix Paragonów ( np /A, /xyz, itp)  "_s, page), 3, 0);
    header->addWidget(m_suffixParagonu, 3, 1);
    header->addWidget(new QLabel(u"Prefix nazwy pliku eksportu"_s, page), 4, 0);
    header->addWidget(m_prefixFileName, 4, 1);
    header->addWidget(m_wstawDate, 4, 2);

    auto* cash = new QGroupBox(u"Info o kasie"_s, page);
    auto* cashLayout = new QGridLayout(cash);
    cashLayout->addWidget(new QLabel(u"Ident. Kasy : "_s, cash), 0, 0);
    cashLayout->addWidget(m_identKasy, 0, 1);
    cashLayout->addWidget(new QLabel(u"Analityka Kasy : "_s, cash), 1, 0);
    cashLayout->addWidget(m_analitykaKasy, 1, 1);
    cashLayout->addWidget(new QLabel(u"Nazwa Kasy : "_s, cash), 2, 0);
    cashLayout->addWidget(m_nazwaKasy, 2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(header);
    layout->addWidget(cash);
    layout->addStretch();
    return page;
}

// The key names the edit and indexes m_categories; a repeated key replaces the earlier entry in
// the hash.
QLineEdit* TfKonfiguracja::categoryEdit(QStringView key) {
    QLineEdit* edit = textEdit(key.toString());
    edit->setMinimumWidth(70);
    // A category text may be longer than its field shows.
    connect(edit, &QLineEdit::textChanged, edit, &QLineEdit::setToolTip);
    m_categories.insert(key.toString(), edit);
    return edit;
}

QLineEdit* TfKonfiguracja::textEdit(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    return edit;
}

QCheckBox* TfKonfiguracja::taskBox(const QString& caption, QStringView key) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(key.toString());
    // Same scheme as categoryEdit: the key is both the box's object name and its hash key.
    m_tasks.insert(key.toString(), box);
    return box;
}

ExportConfiguration TfKonfiguracja::configuration() const {
    ExportConfiguration configuration;
    configuration.info = m_info->text();
    configuration.infoVersion = m_infoVersion->text();
    configuration.prefixFileName = m_prefixFileName->text();
    configuration.wstawDateWnazwiePliku = m_wstawDate->isChecked();
    configuration.prefixNumeruDok = m_prefixNumeruDok->text();
    configuration.suffixNumeruDok = m_suffixNumeruDok->text();
    configuration.suffixParagonu = m_suffixParagonu->text();
    configuration.nrMag = m_nrMag->text();
    configuration.identKasy = m_identKasy->text();
    configuration.nazwaKasy = m_nazwaKasy->text();
    configuration.analitykaKasy = m_analitykaKasy->text();
    // Each listed key needs a control here, because value() gives null for an absent key and the
    // result is dereferenced.
    for (const auto& category : ExportConfiguration::categoryKeys()) {
        configuration.setCategory(category.key,
                                  m_categories.value(category.key.toString())->text());
    }
    for (const auto& task : ExportConfiguration::taskKeys()) {
        configuration.setTask(task.key, m_tasks.value(task.key.toString())->isChecked());
    }
    // Gives -1 when no button is checked, as after selectFormat with an item that has no button.
    configuration.rewizorFormat = m_format->checkedId();
    return configuration;
}

void TfKonfiguracja::fill(const ExportConfiguration& configuration) {
    m_info->setText(configuration.info);
    m_infoVersion->setText(configuration.infoVersion);
    m_prefixFileName->setText(configuration.prefixFileName);
    m_wstawDate->setChecked(configuration.wstawDateWnazwiePliku);
    m_prefixNumeruDok->setText(configuration.prefixNumeruDok);
    m_suffixNumeruDok->setText(configuration.suffixNumeruDok);
    m_suffixParagonu->setText(configuration.suffixParagonu);
    m_nrMag->setText(configuration.nrMag);
    m_identKasy->setText(configuration.identKasy);
    m_nazwaKasy->setText(configuration.nazwaKasy);
    m_analitykaKasy->setText(configuration.analitykaKasy);
    for (const auto& category : ExportConfiguration::categoryKeys()) {
        m_categories.value(category.key.toString())->setText(configuration.category(category.key));
    }
    for (const auto& task : ExportConfiguration::taskKeys()) {
        // setChecked does not emit clicked, so paragonyClicked does not run while filling.
        m_tasks.value(task.key.toString())->setChecked(configuration.task(task.key));
    }
    // Unticked "Paragony" leaves its content box disabled, though it may stay ticked.
    m_tasks.value(kZawartoscParagonow.toString())->setEnabled(configuration.task(kParagony));
    // A format number with no button leaves every format unselected.
    selectFormat(configuration.rewizorFormat);
}

// Selects the button whose id is `item`; for any other value, such as -1 or one past the last
// format, it clears the group.
void TfKonfiguracja::selectFormat(int item) {
    if (QAbstractButton* button = m_format->button(item)) {
        button->setChecked(true);
        return;
    }
    // No item: an exclusive group cannot be cleared while exclusive.
    m_format->setExclusive(false);
    for (QAbstractButton* button : m_format->buttons()) {
        button->setChecked(false);
    }
    m_format->setExclusive(true);
}

// Unticking "Paragony" also unticks its content box. Ticking it only enables the content box and
// leaves it unticked.
void TfKonfiguracja::paragonyClicked(bool checked) {
    QCheckBox* content = m_tasks.value(kZawartoscParagonow.toString());
    content->setEnabled(checked);
    if (!checked) {
        content->setChecked(false);
    }
}

void TfKonfiguracja::saveAndClose() {
    try {
        // Reads the controls afresh; save() reports a failed write by throwing IniFileError.
        configuration().save(m_ini);
    } catch (const IniFileError& error) {
        // Nothing was written: the operator's edits stay for another try.
        m_messages.showError(QString(), error.message());
        return;
    }
    // Closes the dialog with an accepted result, only after the write went through.
    accept();
}

}  // namespace tallyport
