#include "config/DocumentCategories.h"

#include "config/SettingsKeys.h"
#include "support/CentralCodes.h"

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
    {dkSalesInvoice, ptNone, u"FV"},
    {dkSalesInvoice, ptCash, u"FV-Gotowka"},
    {dkSalesInvoice, ptTransfer, u"FV-Przelew"},
    {dkSalesInvoice, ptCard, u"FV-Karta"},
    {dkSalesInvoice, ptCheque, u"FV-Czek"},
    {dkExternalIssue, kAnyVariant, u"WZ"},
    {dkInternalIssue, kAnyVariant, u"RW"},
    {dkExternalReceipt, kAnyVariant, u"PZ"},
    {dkTransfer, kAnyVariant, u"MM"},
    {dkCashPaidOut, 0, u"KW"},
    {dkCashPaidOut, dkInvoiceCorrection, u"KW-doFVK"},
    {dkCashReceived, 0, u"KP"},
    {dkCashReceived, dkSalesInvoice, u"KP-doFV"},
    {dkCashReceived, dkInvoiceCorrection, u"KP-doFVK"},
    {dkCashReceived, dkReceipt, u"KP-doParagon"},
    {dkReceipt, ptCard, u"Paragon-Karta"},
    {dkReceipt, kAnyVariant, u"Paragon"},
    {dkReturn, kAnyVariant, u"Zwrot"},
    {dkExtraordinaryIssue, kAnyVariant, u"RN"},
    {dkExtraordinaryReceipt, kAnyVariant, u"PN"},
    {dkInternalIssueCorrection, kAnyVariant, u"RWK", u"RWKOR"},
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
    const CategoryKey* invoice =
        findKey(dkSalesInvoice, paymentType == ptNone ? ptCash : paymentType);
    if (invoice == nullptr) {
        return {};
    }
    const QString correctionKey = u"FKOR"_s + invoice->key.sliced(2).toString();
    return read(ini, correctionKey, read(ini, invoice->key, {}));
}

}  // namespace

QString RewizorKategoriaDok(const IniFile& ini, int aTypDok, int aSposZap) {
    switch (aTypDok) {
        case dkInvoiceCorrection:
        case dkPrepaymentCorrection:
        case dkFvzCorrection:
            return correctionCategory(ini, aSposZap);
        case dkPrepaymentInvoice:
            aTypDok = dkSalesInvoice;
            break;  // prepayment invoices share the invoice categories
        default:
            break;
    }
    const CategoryKey* row = findKey(aTypDok, aSposZap);
    return row == nullptr ? QString() : read(ini, row->key, row->defaultValue);
}

}  // namespace tallyport
