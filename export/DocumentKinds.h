#pragma once

#include "support/Money.h"

#include <QString>

// Fixed mappings from the central database's codes to the texts of the EDI++ file.
namespace tallyport {

// EDI++ kind code of a document kind ("FS", "KFS", ...); empty for a kind without one.
QString RewizorTypDok(int sourceKind);
// Payment-form word of a payment form type ("gotówka", "przelew", "karta", "czek"); else empty.
QString RewizorFormaPlat(int paymentType);

// VAT symbol of exempt rows in the central database.
inline constexpr int kVatSymbolExempt = 64;

// Rate text of a VAT row: "zw" when exempt, else the rate as an integer ("23").
QString vatRateText(int vatSymbol, int vatPercent);
// Rate value of a VAT row: -1 when exempt, else the rate.
Money vatRateValue(int vatSymbol, int vatPercent);

}  // namespace tallyport
