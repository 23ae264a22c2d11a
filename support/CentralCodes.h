#pragma once

// Codes of the central database that more than one part of the program reads.
namespace tallyport {

// Document kinds (column TypDok).
enum DocumentKind : int {
    dkSalesInvoice = 1,              // FV
    dkSalesBill = 2,                 // RS
    dkExternalIssue = 3,             // WZ
    dkInternalIssue = 4,             // RW
    dkExternalReceipt = 5,           // PZ
    dkTransfer = 6,                  // MM
    dkCashPaidOut = 8,               // KW
    dkCashReceived = 9,              // KP
    dkInvoiceCorrection = 10,        // FKOR
    dkSalesBillCorrection = 11,      // KRS
    dkReceipt = 12,                  // PA
    dkReturn = 17,                   // ZW
    dkExtraordinaryIssue = 18,       // RN
    dkExtraordinaryReceipt = 19,     // PN
    dkInternalIssueCorrection = 30,  // RWK
    dkPrepaymentInvoice = 48,
    dkPrepaymentCorrection = 49,
    dkFvzCorrection = 67,  // FVZKorekta
};

// Payment form types (column FORMAPLAKT.Typ); other values have no name.
enum PaymentType : int {
    ptNone = 0,
    ptCash = 1,
    ptTransfer = 2,
    ptCard = 4,
    ptCheque = 8,
};

}  // namespace tallyport
