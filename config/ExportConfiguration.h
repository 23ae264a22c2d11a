#pragma once

#include "config/IniFile.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <span>

namespace tallyport {

// Every setting of the configuration file that the configuration dialog shows, loaded and saved
// with the dialog's rules, so that the window holds only controls and the rules stay testable.
class ExportConfiguration {
public:
    // Items of the format group ("RewizorFormat" 0 to 4); none selected is kNoFormat.
    static constexpr int kFormatCount = 5;
    static constexpr int kNoFormat = -1;

    // A category text: its key and the document kind and second value it is looked up with.
    struct CategoryKey {
        QStringView key;
        int typDok;
        int sposZap;
    };
    // A switch of section "Zadania" with the default it reads as when absent.
    struct TaskKey {
        QStringView key;
        bool defaultValue;
    };
    // In the order they are loaded and saved.
    static std::span<const CategoryKey> categoryKeys();
    static std::span<const TaskKey> taskKeys();

    // Every key at the default it reads as when absent.
    ExportConfiguration();

    // The settings as the dialog shows them: the category texts through the category lookup (a
    // correction without its own key shows the invoice's text), the format clamped to its items,
    // and "Wersja" replaced by the selected format's version text unless that is item 0 or none.
    static ExportConfiguration load(const IniFile& ini);
    // Writes every key, changed or not, in one write of the file. Throws IniFileError when the
    // write is refused; the file is then left exactly as it was.
    void save(const IniFile& ini) const;

    QString category(QStringView key) const;
    void setCategory(QStringView key, const QString& text);
    bool task(QStringView key) const;
    void setTask(QStringView key, bool value);

    // Section "Naglowek".
    QString info;
    QString infoVersion;
    QString prefixFileName;
    bool wstawDateWnazwiePliku = false;
    QString prefixNumeruDok;
    QString suffixNumeruDok;
    QString suffixParagonu;
    QString nrMag;
    // Section "KasaInfo".
    QString identKasy;
    QString nazwaKasy;
    QString analitykaKasy;
    // Section "Zadania".
    int rewizorFormat = 0;

private:
    QList<QString> m_categories;  // by categoryKeys()
    QList<bool> m_tasks;          // by taskKeys()
};

// The version text that choosing a format item puts into "Wersja": quoted, so that it reads back
// without the quotes. Empty for anything but an item.
QString formatVersionText(int formatItem);

}  // namespace tallyport
