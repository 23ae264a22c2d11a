#include "export/DocumentKinds.h"

namespace tallyport {

QString RewizorTypDok(int sourceKind) {
    switch (sourceKind) {
        case 1:
        case 48:
            return QStringLiteral("FS");
        case 2:
            return QStringLiteral("RS");
        case 3:
            return QStringLiteral("VWZ");
        case 4:
        case 18:
            return QStringLiteral("RW");
        case 5:
            return QStringLiteral("FZ");
        case 6:
            return QStringLiteral("MM");
        case 8:
            return QStringLiteral("KW");
        case 9:
            return QStringLiteral("KP");
        case 10:
        case 49:
            return QStringLiteral("KFS");
        case 11:
            return QStringLiteral("KRS");
        case 12:
            return QStringLiteral("PA");
        case 17:
            return QStringLiteral("ZW");
        case 19:
        case 30:
            return QStringLiteral("PW");
        default:
            return {};
    }
}

QString RewizorFormaPlat(int paymentType) {
    switch (paymentType) {
        case 1:
            return QStringLiteral("gotówka");
        case 2:
            return QStringLiteral("przelew");
        case 4:
            return QStringLiteral("karta");
        case 8:
            return QStringLiteral("czek");
        default:
            return {};
    }
}

QString vatRateText(int vatSymbol, int vatPercent) {
    return vatSymbol == kVatSymbolExempt ? QStringLiteral("zw") : QString::number(vatPercent);
}

Money vatRateValue(int vatSymbol, int vatPercent) {
    return Money::fromInteger(vatSymbol == kVatSymbolExempt ? -1 : vatPercent);
}

}  // namespace tallyport
