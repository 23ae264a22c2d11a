#pragma once

#include "config/ExportConfiguration.h"
#include "config/IniFile.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QTabWidget;

namespace tallyport {

class MessageSink;

// The configuration dialog: every setting of the configuration file it knows, on the pages
// "&Kategorie Dokumentów", "&Zadania" and "Informacje". Loads the file when created; "&OK"
// saves every key in one write and closes. A refused write is reported and the dialog stays open
// with the operator's edits; the close box closes without saving. Each bound control is named
// after its key.
class TfKonfiguracja final : public QDialog {
    Q_OBJECT

public:
    TfKonfiguracja(const QString& settingsPath, MessageSink& messages, QWidget* parent = nullptr);

    // The configuration as the controls hold it now.
    ExportConfiguration configuration() const;

    // Takes its designed size where the screen has room, less where it has not, centred.
    void fitWithin(const QRect& available);

private:
    QScrollArea* scrolled(QWidget* page);
    QWidget* categoriesPage();
    QWidget* tasksPage();
    QWidget* informationPage();
    QLineEdit* categoryEdit(QStringView key);
    QLineEdit* textEdit(const QString& name);
    QCheckBox* taskBox(const QString& caption, QStringView key);

    void fill(const ExportConfiguration& configuration);
    void selectFormat(int item);
    void paragonyClicked(bool checked);
    void saveAndClose();

    IniFile m_ini;
    MessageSink& m_messages;
    QTabWidget* m_pages = nullptr;
    QHash<QString, QLineEdit*> m_categories;
    QHash<QString, QCheckBox*> m_tasks;
    QButtonGroup* m_format = nullptr;
    QLineEdit* m_info = nullptr;
    QLineEdit* m_infoVersion = nullptr;
    QLineEdit* m_prefixFileName = nullptr;
    QCheckBox* m_wstawDate = nullptr;
    QLineEdit* m_prefixNumeruDok = nullptr;
    QLineEdit* m_suffixNumeruDok = nullptr;
    QLineEdit* m_suffixParagonu = nullptr;
    QLineEdit* m_nrMag = nullptr;
    QLineEdit* m_identKasy = nullptr;
    QLineEdit* m_nazwaKasy = nullptr;
    QLineEdit* m_analitykaKasy = nullptr;
};

}  // namespace tallyport
