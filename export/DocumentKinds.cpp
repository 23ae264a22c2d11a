/*
 * Fixed switch tables from central database codes to EDI++ texts: the document kind code, the
 * payment-form word, and a VAT row's rate text and rate value. An unknown kind or payment type
 * gives an empty string rather than an error.
 */
#include "export/DocumentKinds.h"

#include "support/CentralCodes.h"

namespace tallyport {

QString RewizorTypDok(int sourceKind) {
    switch (sourceKind) {
        // Several source kinds share one code. Both invoice kinds give FS, both issue kinds give
        // RW, and extraordinary receipts and internal-issue corrections both give PW.
        case dkSalesInvoice:
        case dkPrepaymentInvoice:
            return QStringLiteral("FS");
        case dkSalesBill:
            return QStringLiteral("RS");
        case dkExternalIssue:
            return QStringLiteral("VWZ");
        case dkInternalIssue:
        case dkExtraordinaryIssue:
            return QStringLiteral("RW");
        case dkExternalReceipt:
            return QStringLiteral("FZ");
        case dkTransfer:
            return QStringLiteral("MM");
        case dkCashPaidOut:
            return QStringLiteral("KW");
        case dkCashReceived:
            return QStringLiteral("KP");
        case dkInvoiceCorrection:
        case dkPrepaymentCorrection:
            return QStringLiteral("KFS");
        case dkSalesBillCorrection:
            return QStringLiteral("KRS");
        case dkReceipt:
            return QStringLiteral("PA");
        case dkReturn:
            return QStringLiteral("ZW");
        case dkExtraordinaryReceipt:
        case dkInternalIssueCorrection:
            return QStringLiteral("PW");
        default:
            return {};
    }
}

QString RewizorFormaPlat(int paymentType) {
    switch (paymentType) {
        case ptCash:
            return QStringLiteral("gotówka");
        case ptTransfer:
            return QStringLiteral("przelew");
        case ptCard:
            return QStringLiteral("karta");
        case ptCheque:
            return QStringLiteral("czek");
        default:
            return {};
    }
}

// Example: symbol 64 gives "zw" whatever the percent; any other symbol with percent 23 gives "23".
QString vatRateText(int vatSymbol, int vatPercent) {
    return vatSymbol == kVatSymbolExempt ? QStringLiteral("zw") : QString::number(vatPercent);
}

// Exempt rows are written as -1, which keeps them apart from a 0 percent rate; the percent is
// ignored for them.
Money vatRateValue(int vatSymbol, int vatPercent) {
    return Money::fromInteger(vatSymbol == kVatSymbolExempt ? -1 : vatPercent);
}

}  // namespace tallyport
