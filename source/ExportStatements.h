#pragma once

#include <QStringView>

// The statements the export reads the central database with, each written once for SQLite and
// PostgreSQL alike: CASE and COALESCE for decode and nvl, ANSI joins for (+). They read plain
// rows: the program makes every sum in exact money. Where the order of rows matters, NULLS LAST
// gives every engine Oracle's order. Oracle stores an empty text as null, and the central database
// comes from it: wherever a statement tests, compares, joins or orders a text, '' counts as null
// (NULLIF, or Length, which is 0 or null for both).
namespace tallyport::exportsql {

// A statement and the name a report gives it.
struct ExportStatement {
    QStringView name;
    QStringView text;
};

// The head-office sales documents issued within [:pDataOd, :pDataDo], in order of issue and key.
// The contractor columns are the payer's when there is one, else the buyer's. Nothing is
// summed here: the sums come from the side reads of each chunk of the list (the statements
// below keyed by &Klucze), whose plain rows the program adds up.
inline constexpr ExportStatement squRozch{u"squRozch",
                                          uR"(
SELECT NDR.NAGLDOKROZCHID AS ID,
       NDR.NrDok,
       NDR.TypDok,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.Logo ELSE P.Logo END AS KontrahLogo,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.Nazwa ELSE P.Nazwa END AS KontrahNazwa,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.NazwaSkr ELSE P.NazwaSkr END AS KontrahNazwaSkr,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.Miejscowosc ELSE P.Miejscowosc END AS KontrahMiejscowosc,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.KodPoczt ELSE P.KodPoczt END AS KontrahKodPoczt,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.UlicaNumer ELSE P.UlicaNumer END AS KontrahUlicaNumer,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0 THEN K.NIP ELSE P.NIP END AS KontrahNIP,
       CASE WHEN COALESCE(NDR.PlatnikID, 0) = 0
            THEN CASE WHEN mod(COALESCE(K.Opcje, 0), 2048 * 2) < 2048 THEN 0 ELSE 1 END
            ELSE CASE WHEN mod(COALESCE(P.Opcje, 0), 2048 * 2) < 2048 THEN 0 ELSE 1 END
       END AS Powiazana,
       NDR.DataWystawienia AS DataWyst,
       NDR.DataSprzedazyDo AS DataSprz,
       NDR.Odbiorca,
       NDR.PrevID,
       COALESCE(NDR.SplitPayment, 0) AS SplitPayment,
       KSEF.NRKSEF,
       KSEF.DATANADANIAKSEF,
       NDR.KSEF
  FROM NaglDokRozch NDR
  LEFT JOIN KONTRAHENTAKT K ON NDR.KontrahentID = K.KONTRAHENTID
  LEFT JOIN KONTRAHENTAKT P ON NDR.PlatnikID = P.KONTRAHENTID
  LEFT JOIN KSEFNAGLDOKROZCH KSEF ON NDR.NAGLDOKROZCHID = KSEF.NAGLDOKROZCHID
 WHERE &DokumentyOkresu
 ORDER BY NDR.DataWystawienia, NDR.NAGLDOKROZCHID
)"};

// The macro DokumentyOkresu: the documents of squRozch, as header rows named NDR.
inline constexpr QStringView DokumentyOkresu =
    uR"(NDR.DATAWYSTAWIENIA BETWEEN :pDataOd AND :pDataDo
   AND Length(NDR.NrDok) > 0
   AND NDR.StacjaID = 0
   AND NDR.TypDok IN (1, 10, 48, 49, 67))";

// One pass over the head-office headers of the period, of every kind and with or without a
// number: their buyers and payers make the contractor register, and those that are documents
// of squRozch are counted. The macro DataDokumentow limits the headers to the period.
inline constexpr ExportStatement sqNaglowkiOkresu{u"sqNaglowkiOkresu",
                                                  uR"(
SELECT NDR.KONTRAHENTID,
       NDR.PLATNIKID,
       CASE WHEN &DokumentyOkresu THEN 1 ELSE 0 END AS Dokument
  FROM NaglDokRozch NDR
 WHERE NDR.StacjaID = 0
       &DataDokumentow
)"};

inline constexpr QStringView DataDokumentow =
    uR"(AND NDR.DATAWYSTAWIENIA >= :pDataOd
AND NDR.DATAWYSTAWIENIA <= :pDataDo)";

// Every contractor by name, the nameless last; the register keeps those of the headers.
inline constexpr ExportStatement squKontr{u"squKontr",
                                          uR"(
SELECT K.KONTRAHENTID, K.Nazwa, K.NazwaSkr, K.Miejscowosc, K.KodPoczt, K.UlicaNumer, K.NIP,
       K.Regon, K.Logo, K.Rodzaj, K.Telefon, K.Email, K.Konto, K.KodKraju
  FROM KONTRAHENTAKT K
 ORDER BY NULLIF(K.NAZWA, '') ASC NULLS LAST, K.KONTRAHENTID
)"};

// The side reads of a chunk of the document list, each keyed by the headers in &Klucze: the
// chunk's documents and the earlier states they name, or the documents alone. Each gives its
// key first.

// The VAT rows of the headers, with the symbol of their rate in the VAT dictionary (VATID null
// where the dictionary has no such rate), in the order of their keys.
inline constexpr ExportStatement sqVATNaglowkow{u"sqVATNaglowkow",
                                                uR"(
SELECT V.NAGLDOKROZCHID, V.VATSYMBOL, V.VATPROCENT, V.BRUTTO, V.NETTO, S.VATID, S.SYMBOL
  FROM VATDOKROZCH V
  LEFT JOIN VAT S ON S.VATID = V.VATID
 WHERE V.NAGLDOKROZCHID IN (&Klucze)
 ORDER BY V.NAGLDOKROZCHID, V.VATDOKROZCHID
)"};

inline constexpr ExportStatement sqPlatnosciNaglowkow{u"sqPlatnosciNaglowkow",
                                                      uR"(
SELECT PL.NAGLDOKROZCHID, PL.WARTOSC
  FROM PLATNOSCI PL
 WHERE PL.NAGLDOKROZCHID IN (&Klucze)
)"};

// The prepayment amounts the headers settle, with the rate of the prepayment line and the issue
// of the prepayment invoice it belongs to.
inline constexpr ExportStatement sqPrzedplatyNaglowkow{u"sqPrzedplatyNaglowkow",
                                                       uR"(
SELECT R.NAGLDOKROZCHID, PP.VATSYMBOL, PP.VATPROCENT, R.KWOTA, NP.DATAWYSTAWIENIA
  FROM REFPRZEDPLATAROZCH R
  JOIN POZDOKROZCH PP ON PP.POZDOKROZCHID = R.POZDOKPRZEDPLATAID
  JOIN NAGLDOKROZCH NP ON NP.NAGLDOKROZCHID = PP.NAGLDOKROZCHID
 WHERE R.NAGLDOKROZCHID IN (&Klucze)
)"};

// The payment forms of the documents, the first recorded first: of several forms the document's
// is the one recorded first (the lowest key of its form rows), so that every engine gives the
// same.
inline constexpr ExportStatement sqGetFPLDokumentow{u"sqGetFPLDokumentow",
                                                    uR"(
SELECT FPD.NAGLDOKROZCHID, FPA.NAZWA, FPD.TERMINPL, FPA.TYP
  FROM FORMAPLDOK FPD
  JOIN FORMAPLAKT FPA ON FPA.FORMAPLID = FPD.FORMAPLID
 WHERE FPD.NAGLDOKROZCHID IN (&Klucze)
 ORDER BY FPD.NAGLDOKROZCHID, FPD.FORMAPLDOKID
)"};

// The documents' lines by the product each sells: the program counts them and adds up their
// products' GTU markers from sqGTUTowarow.
inline constexpr ExportStatement sqPozycjeDokumentow{u"sqPozycjeDokumentow",
                                                     uR"(
SELECT PDR.NAGLDOKROZCHID, PDR.POZTOWID
  FROM POZDOKROZCH PDR
 WHERE PDR.NAGLDOKROZCHID IN (&Klucze)
)"};

// The earlier states that are head-office documents.
inline constexpr ExportStatement squNaglKorRozchKluczy{u"squNaglKorRozchKluczy",
                                                       uR"(
SELECT NDK.NAGLDOKROZCHID, NDK.DATAWYSTAWIENIA, NDK.NRDOK
  FROM NAGLDOKROZCH NDK
 WHERE NDK.NAGLDOKROZCHID IN (&Klucze)
   AND NDK.STACJAID = 0
)"};

// GTU1 to GTU13 of every product that has a GTU row, keyed by the product: a dictionary, one row
// a product. A document carries a marker when the marker's sum over its lines is not 0.
inline constexpr ExportStatement sqGTUTowarow{u"sqGTUTowarow",
                                              uR"(
SELECT G.PozTowID,
       G.GTU1, G.GTU2, G.GTU3, G.GTU4, G.GTU5, G.GTU6, G.GTU7,
       G.GTU8, G.GTU9, G.GTU10, G.GTU11, G.GTU12, G.GTU13
  FROM GTU G
)"};

}  // namespace tallyport::exportsql
