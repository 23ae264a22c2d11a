#include "config/DocumentCategories.h"

#include "config/SettingsKeys.h"

#include <QStringView>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr int kAnyVariant = -1;

struct CategoryKey {
    int kind;
    int variant;
    QStringView key;
    QStringView defaultValue = {};
};

// The first row that matches the kind and the variant names the key. Corrections are not here:
// they read the invoice row of their payment form first (correctionCategory).
constexpr CategoryKey kCategoryKeys[] = {
    {1, 0, u"FV"},
    {1, 1, u"FV-Gotowka"},
    {1, 2, u"FV-Przelew"},
    {1, 4, u"FV-Karta"},
    {1, 8, u"FV-Czek"},
    {3, kAnyVariant, u"WZ"},
    {4, kAnyVariant, u"RW"},
    {5, kAnyVariant, u"PZ"},
    {6, kAnyVariant, u"MM"},
    {8, 0, u"KW"},
    {8, 10, u"KW-doFVK"},
    {9, 0, u"KP"},
    {9, 1, u"KP-doFV"},
    {9, 10, u"KP-doFVK"},
    {9, 12, u"KP-doParagon"},
    {12, 4, u"Paragon-Karta"},
    {12, kAnyVariant, u"Paragon"},
    {17, kAnyVariant, u"Zwrot"},
    {18, kAnyVariant, u"RN"},
    {19, kAnyVariant, u"PN"},
    {30, kAnyVariant, u"RWK", u"RWKOR"},
};

const CategoryKey* findKey(int kind, int variant) {
    for (const CategoryKey& row : kCategoryKeys) {
        if (row.kind == kind && (row.variant == kAnyVariant || row.variant == variant)) {
            return &row;
        }
    }
    return nullptr;
}

QString read(const IniFile& ini, QStringView key, QStringView defaultValue) {
    return ini.readString(settings::kKategorieDokumentow, key, defaultValue.toString());
}

// A correction without a payment form is filed with the cash ones. Its FKOR key falls back to
// the FV key of the same payment form; a present FKOR key wins even when empty.
QString correctionCategory(const IniFile& ini, int paymentType) {
    const CategoryKey* invoice = findKey(1, paymentType == 0 ? 1 : paymentType);
    if (invoice == nullptr) {
        return {};
    }
    const QString correctionKey = u"FKOR"_s + invoice->key.sliced(2).toString();
    return read(ini, correctionKey, read(ini, invoice->key, {}));
}

}  // namespace

QString RewizorKategoriaDok(const IniFile& ini, int aTypDok, int aSposZap) {
    switch (aTypDok) {
        case 10:
        case 49:
        case 67:
            return correctionCategory(ini, aSposZap);
        case 48:
            aTypDok = 1;
            break;  // prepayment invoices share the invoice categories
        default:
            break;
    }
    const CategoryKey* row = findKey(aTypDok, aSposZap);
    return row == nullptr ? QString() : read(ini, row->key, row->defaultValue);
}

}  // namespace tallyport
