#pragma once

#include "support/DateTime.h"
#include "support/Money.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The rows the export reads from the central database, one struct per statement, with the
// statements' column names. Null columns read as empty texts, zero numbers and the zero date.
namespace tallyport {

// A head-office sales document of the period (`squRozch`). The contractor columns are the
// payer's when the document names one, else the buyer's.
struct SalesDocument {
    qint64 ID = 0;
    QString NrDok;
    int TypDok = 0;
    QString KontrahLogo;
    QString KontrahNazwa;
    QString KontrahNazwaSkr;
    QString KontrahMiejscowosc;
    QString KontrahKodPoczt;
    QString KontrahUlicaNumer;
    QString KontrahNIP;
    int Powiazana = 0;
    DateTime DataWyst;
    DateTime DataSprz;
    QString Odbiorca;
    Money RazemWartoscBrutto;  // sales without the deposit rate
    Money RazemWartoscNetto;
    Money RazemVAT;
    Money RazemDoZaplaty;  // sales and deposit, less the payments recorded
    qint64 PrevID = 0;
    int SplitPayment = 0;
    QString NRKSEF;
    DateTime DATANADANIAKSEF;
    int KSEF = 0;
    DateTime DATAWYSTAWIENIA;
};

// The first payment form of a document (`sqGetFPLDok`); the default when it has none.
struct PaymentForm {
    QString Nazwa;
    int TerminPL = 0;
    int Typ = 0;
};

// The state before a correction (`squNaglKorRozch`): every VAT row, unrounded.
struct CorrectedDocument {
    DateTime DoDataWyst;
    QString DoNrDok;
    Money DoRazemWartoscBrutto;
    Money DoRazemWartoscNetto;
    Money DoRazemVAT;
    Money DoRazemDoZaplaty;
};

// One rate of a document's VAT table (`oqVAT`); for a correction, the change against the state
// before it.
struct VatRow {
    int VATSymbol = 0;
    int VATProcent = 0;
    Money Brutto;
    Money Netto;
    Money BruttoPrzedplaty;
    Money NettoPrzedplaty;
};

// `GTU1` to `GTU13` (`oqGTU`): 1 when any line of the document carries the marker.
using GtuMarkers = std::array<int, 13>;

// A contractor of the register (`squKontr`).
struct Contractor {
    QString Nazwa;
    QString NazwaSkr;
    QString Miejscowosc;
    QString KodPoczt;
    QString UlicaNumer;
    QString NIP;
    QString Regon;
    QString Logo;
    int Rodzaj = 0;
    QString Telefon;
    QString Email;
    QString Konto;
    QString KodKraju;
};

// What the export reads for one document of the list besides its row.
struct DocumentReads {
    PaymentForm paymentForm;
    // The earlier state the document's PrevID names; nothing when it names none or one that is
    // not a head-office document.
    std::optional<CorrectedDocument> correctedDocument;
    int positionCount = 0;
    QList<VatRow> vatRows;
    GtuMarkers gtuMarkers{};
};

// The export's only window onto the central database, for one run. Database errors throw.
class ExportSource {
public:
    virtual ~ExportSource() = default;

    // The period, both ends included. The start is set first, then the end.
    virtual void setDataOd(DateTime value) = 0;
    virtual void setDataDo(DateTime value) = 0;

    // The documents of the period in order of issue and key, each with its reads, which are
    // valid only while `visit` runs.
    virtual void forEachDocument(
        const std::function<void(const SalesDocument&, const DocumentReads&)>& visit) = 0;
    // How many documents forEachDocument walks.
    virtual qsizetype documentCount() = 0;

    // The buyers and payers of head-office documents, by name.
    virtual void forEachContractor(const std::function<void(const Contractor&)>& visit) = 0;
    // The name of the statement whose read failed first, empty when none did.
    virtual QString failedStatement() const { return {}; }
};

}  // namespace tallyport
