#pragma once

#include "source/ExportSource.h"

#include <optional>
#include <vector>

// The plain rows the export reads beside each header it needs (a document of the list or the
// earlier state a correction names), and the sums the program makes of them: exact money,
// rounded as the central database rounds (to the cent, half away from zero).
namespace tallyport {

// A row of VATDOKROZCH, with the symbol of its rate in the VAT dictionary.
struct VatDokRow {
    std::optional<int> symbol;
    std::optional<Money> rate;
    std::optional<Money> brutto;
    std::optional<Money> netto;
    bool inDictionary = false;  // the row's VATID names a row of VAT
    int dictionarySymbol = 0;   // that row's SYMBOL, 0 when null
};

// A prepayment amount the header settles (REFPRZEDPLATAROZCH), with the rate of the prepayment
// line and the issue of the prepayment invoice that line belongs to.
struct SettledPrepayment {
    std::optional<int> symbol;
    std::optional<Money> rate;
    Money kwota;
    std::optional<DateTime> prepaymentIssued;
};

struct HeaderRows {
    std::vector<VatDokRow> vat;  // in the order of their keys
    Money payments;              // the sum of the header's PLATNOSCI
    std::vector<SettledPrepayment> settled;
};

// The amount rounded to the cent, half away from zero.
Money roundedToCents(Money amount);

// The net part of a prepayment's gross at a rate in percent: the gross less its VAT, which is
// rounded to the cent. Nothing is net at an unknown rate.
Money prepaymentNet(Money gross, std::optional<Money> rate);

// The document list's sums of a document: its sales are the VAT rows at a rate of the
// dictionary other than the deposit (symbol 128), each sum rounded to the cent; what is still
// to pay adds the deposit and subtracts the payments.
struct SalesSums {
    Money brutto;
    Money netto;
    Money vat;
    Money doZaplaty;
};
SalesSums salesSums(const HeaderRows& rows);

// The earlier state of a correction from its header and rows: every VAT row, unrounded. Its
// sums are 0 where none of its rows has a value, and so is what was to pay.
CorrectedDocument correctedDocumentOf(DateTime issued, const QString& number,
                                      const HeaderRows& rows);

// The VAT table of a document issued at `issued`, less its earlier state's when it has one.
// Each rate carries the prepayments its side settles, counting only prepayment invoices issued
// strictly before the document (for the earlier state's side too).
QList<VatRow> vatTableOf(const HeaderRows& document, const HeaderRows* earlierState,
                         DateTime issued);

}  // namespace tallyport
