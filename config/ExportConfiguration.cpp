#include "config/ExportConfiguration.h"

#include "config/DocumentCategories.h"
#include "config/HeaderKeys.h"
#include "config/SettingsKeys.h"
#include "support/Text.h"

#include <algorithm>

namespace tallyport {

using namespace Qt::StringLiterals;
using namespace settings;

namespace {

constexpr QStringView kIdentKasy = u"IdentKasy";
constexpr QStringView kNazwaKasy = u"NazwaKasy";
constexpr QStringView kAnalitykaKasy = u"AnalitykaKasy";
constexpr QStringView kDefaultPrefixNumeruDok = u"VANTORA";

constexpr ExportConfiguration::CategoryKey kCategoryKeys[] = {
    {u"FV", 1, 0},
    {u"FV-Gotowka", 1, 1},
    {u"FV-Przelew", 1, 2},
    {u"FV-Czek", 1, 8},
    {u"FV-Karta", 1, 4},
    {u"FKOR-Gotowka", 10, 1},
    {u"FKOR-Przelew", 10, 2},
    {u"FKOR-Czek", 10, 8},
    {u"FKOR-Karta", 10, 4},
    {u"PZ", 5, 0},
    {u"WZ", 3, 0},
    {u"RW", 4, 0},
    {u"Paragon", 12, 0},
    {u"Paragon-Karta", 12, 4},
    {u"Zwrot", 17, 0},
    {u"PN", 19, 0},
    {u"RN", 18, 0},
    {u"MM", 6, 0},
    {u"KP", 9, 0},
    {u"KW", 8, 0},
    {u"KP-doFV", 9, 1},
    {u"KP-doFVK", 9, 10},
    {u"KP-doParagon", 9, 12},
    {u"KW-doFVK", 8, 10},
};

constexpr ExportConfiguration::TaskKey kTaskKeys[] = {
    {u"EksportowacNaFVzParag_DataSprzZParag", false},
    {u"EksportowacFVzParagonow", false},
    {u"EksportowacBezPN", false},
    {u"EksportowacBezRN", false},
    {u"EksportowacBezWZ", false},
    {u"EksportowacBezRW", true},
    {kEksportowacDokRozch, true},
    {u"EksportowacParagony", true},
    {u"EksportowacZawartoscParagonow", false},
    {u"EksportowacDokPrzych", true},
    {u"EksportowacDokKas", true},
    {kEksportowacKontrah, true},
    {kEksportowacNIPjakoKodKontrah, false},
    {kEksportowacStatusFiskalizacji, true},
};

template <typename Key>
qsizetype indexOf(std::span<const Key> keys, QStringView key) {
    const auto found =
        std::find_if(keys.begin(), keys.end(), [key](const Key& row) { return row.key == key; });
    Q_ASSERT(found != keys.end());
    return found - keys.begin();
}

QString bit(bool value) {
    return value ? u"1"_s : u"0"_s;
}

}  // namespace

std::span<const ExportConfiguration::CategoryKey> ExportConfiguration::categoryKeys() {
    return kCategoryKeys;
}

std::span<const ExportConfiguration::TaskKey> ExportConfiguration::taskKeys() {
    return kTaskKeys;
}

ExportConfiguration::ExportConfiguration()
    : info(kDefaultInfo.toString()),
      infoVersion(kDefaultInfoVersion.toString()),
      prefixNumeruDok(kDefaultPrefixNumeruDok.toString()),
      m_categories(std::size(kCategoryKeys)) {
    for (const TaskKey& task : kTaskKeys) {
        m_tasks.append(task.defaultValue);
    }
}

ExportConfiguration ExportConfiguration::load(const IniFile& ini) {
    const auto trimmedString = [&ini](QStringView section, QStringView key,
                                      QStringView defaultValue = {}) {
        return trimmedText(ini.readString(section, key, defaultValue.toString()));
    };
    ExportConfiguration loaded;
    loaded.info = trimmedString(kNaglowek, kInfo, kDefaultInfo);
    loaded.infoVersion = trimmedString(kNaglowek, kInfoVersion, kDefaultInfoVersion);
    loaded.prefixFileName = trimmedString(kNaglowek, kPrefixFileName);
    loaded.wstawDateWnazwiePliku = ini.readBool(kNaglowek, kWstawDateWnazwiePliku, false);
    loaded.prefixNumeruDok = trimmedString(kNaglowek, kPrefixNumeruDok, kDefaultPrefixNumeruDok);
    loaded.suffixNumeruDok = trimmedString(kNaglowek, kSuffixNumeruDok);
    loaded.suffixParagonu = trimmedString(kNaglowek, kSuffixParagonu);
    loaded.nrMag = trimmedString(kNaglowek, kNrMag);

    loaded.identKasy = ini.readString(kKasaInfo, kIdentKasy, QString());
    loaded.nazwaKasy = ini.readString(kKasaInfo, kNazwaKasy, QString());
    loaded.analitykaKasy = ini.readString(kKasaInfo, kAnalitykaKasy, QString());

    for (qsizetype i = 0; i < loaded.m_categories.size(); ++i) {
        loaded.m_categories[i] =
            RewizorKategoriaDok(ini, kCategoryKeys[i].typDok, kCategoryKeys[i].sposZap);
    }
    for (qsizetype i = 0; i < loaded.m_tasks.size(); ++i) {
        loaded.m_tasks[i] = ini.readBool(kZadania, kTaskKeys[i].key, kTaskKeys[i].defaultValue);
    }

    const int format = ini.readInteger(kZadania, kRewizorFormat, 0);
    loaded.rewizorFormat = format < 0 ? kNoFormat : std::min(format, kFormatCount - 1);
    // Selecting an item other than the first acts like a click on it.
    if (loaded.rewizorFormat > 0) {
        loaded.infoVersion = formatVersionText(loaded.rewizorFormat);
    }
    return loaded;
}

void ExportConfiguration::save(const IniFile& ini) const {
    QList<IniFile::Entry> entries{
        {kNaglowek, kInfo, trimmedText(info)},
        {kNaglowek, kInfoVersion, trimmedText(infoVersion)},
        {kNaglowek, kPrefixFileName, trimmedText(prefixFileName)},
        {kNaglowek, kWstawDateWnazwiePliku, bit(wstawDateWnazwiePliku)},
        {kNaglowek, kPrefixNumeruDok, prefixNumeruDok},
        {kNaglowek, kSuffixNumeruDok, suffixNumeruDok},
        {kNaglowek, kSuffixParagonu, suffixParagonu},
        {kNaglowek, kNrMag, trimmedText(nrMag)},
        {kKasaInfo, kIdentKasy, trimmedText(identKasy)},
        {kKasaInfo, kNazwaKasy, trimmedText(nazwaKasy)},
        {kKasaInfo, kAnalitykaKasy, trimmedText(analitykaKasy)},
    };
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        entries.append({kKategorieDokumentow, kCategoryKeys[i].key, m_categories[i]});
    }
    for (qsizetype i = 0; i < m_tasks.size(); ++i) {
        entries.append({kZadania, kTaskKeys[i].key, bit(m_tasks[i])});
    }
    entries.append({kZadania, kRewizorFormat, QString::number(rewizorFormat)});
    ini.writeStrings(entries);
}

QString ExportConfiguration::category(QStringView key) const {
    return m_categories[indexOf(categoryKeys(), key)];
}

void ExportConfiguration::setCategory(QStringView key, const QString& text) {
    m_categories[indexOf(categoryKeys(), key)] = text;
}

bool ExportConfiguration::task(QStringView key) const {
    return m_tasks[indexOf(taskKeys(), key)];
}

void ExportConfiguration::setTask(QStringView key, bool value) {
    m_tasks[indexOf(taskKeys(), key)] = value;
}

QString formatVersionText(int formatItem) {
    static const QString kVersionTexts[ExportConfiguration::kFormatCount] = {
        u"\"1.05\""_s, u"\"1.05.1\""_s, u"\"1.05.3\""_s, u"\"1.06\""_s, u"\"1.11\""_s};
    if (formatItem < 0 || formatItem >= ExportConfiguration::kFormatCount) {
        return {};
    }
    return kVersionTexts[formatItem];
}

}  // namespace tallyport
