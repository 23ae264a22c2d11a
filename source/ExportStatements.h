#pragma once

#include <QStringView>

// The statements the export reads the central database with, each written once for SQLite and
// PostgreSQL alike: CASE and COALESCE for decode and nvl, ANSI joins for (+), LIMIT for ROWNUM.
// Amounts keep the engine's exact type (numeric on PostgreSQL), so every constant that divides
// them is written as a decimal. Where the order of rows matters, NULLS LAST gives every engine
// Oracle's order. Oracle stores an empty text as null, and the central database comes from it:
// wherever a statement tests, compares, joins or orders a text, '' counts as null (NULLIF, or
// Length, which is 0 or null for both). A comment inside a text must not hold a colon: Qt's
// PostgreSQL driver would take ":word" there for a parameter.
namespace tallyport::exportsql {

// The head-office sales documents issued within [:pDataOd, :pDataDo], in order of issue and key.
// The contractor columns are the payer's when there is one, else the buyer's. The VAT sums, the
// deposit (VAT symbol 128) apart, come from one pass over the period's VAT rows; the sums read
// only the period's documents, not the whole VAT and payment tables. Only the columns the export
// writes are selected: each costs a conversion for every document, and the driver, vehicle and
// state columns are never written.
inline constexpr QStringView squRozch =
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
       COALESCE(VDRS.BRUTTO, 0) AS RazemWartoscBrutto,
       COALESCE(VDRS.NETTO, 0) AS RazemWartoscNetto,
       (COALESCE(VDRS.BRUTTO, 0) - COALESCE(VDRS.NETTO, 0)) AS RazemVAT,
       ((COALESCE(VDRS.BRUTTO, 0) + COALESCE(VDRS.KAUCJA, 0)) - COALESCE(PLAT.WARTOSC, 0)) AS RazemDoZaplaty,
       NDR.PrevID,
       COALESCE(NDR.SplitPayment, 0) AS SplitPayment,
       KSEF.NRKSEF,
       KSEF.DATANADANIAKSEF,
       NDR.KSEF,
       NDR.DATAWYSTAWIENIA
  FROM NaglDokRozch NDR
  LEFT JOIN KONTRAHENTAKT K ON NDR.KontrahentID = K.KONTRAHENTID
  LEFT JOIN KONTRAHENTAKT P ON NDR.PlatnikID = P.KONTRAHENTID
  LEFT JOIN (SELECT VDR.NAGLDOKROZCHID,
                    ROUND(SUM(CASE WHEN COALESCE(V.SYMBOL, 0) <> 128 THEN VDR.BRUTTO END), 2) AS BRUTTO,
                    ROUND(SUM(CASE WHEN COALESCE(V.SYMBOL, 0) <> 128 THEN VDR.NETTO END), 2) AS NETTO,
                    ROUND(SUM(CASE WHEN COALESCE(V.SYMBOL, 0) = 128 THEN VDR.BRUTTO END), 2) AS KAUCJA
               FROM VATDOKROZCH VDR
               JOIN VAT V ON VDR.VATID = V.VATID
              WHERE VDR.NAGLDOKROZCHID IN (SELECT NDR.NAGLDOKROZCHID FROM NaglDokRozch NDR WHERE &DokumentyOkresu)
              GROUP BY VDR.NAGLDOKROZCHID) VDRS ON NDR.NAGLDOKROZCHID = VDRS.NAGLDOKROZCHID
  LEFT JOIN (SELECT PL.NAGLDOKROZCHID, SUM(PL.WARTOSC) AS WARTOSC
               FROM PLATNOSCI PL
              WHERE PL.NAGLDOKROZCHID IN (SELECT NDR.NAGLDOKROZCHID FROM NaglDokRozch NDR WHERE &DokumentyOkresu)
              GROUP BY PL.NAGLDOKROZCHID) PLAT ON NDR.NAGLDOKROZCHID = PLAT.NAGLDOKROZCHID
  LEFT JOIN KSEFNAGLDOKROZCH KSEF ON NDR.NAGLDOKROZCHID = KSEF.NAGLDOKROZCHID
 WHERE &DokumentyOkresu
 ORDER BY NDR.DataWystawienia, NDR.NAGLDOKROZCHID
)";

// The macro DokumentyOkresu: the documents of squRozch, as header rows named NDR. The reads of
// a whole period below use it too, so that they cover exactly the documents of the list.
inline constexpr QStringView DokumentyOkresu =
    uR"(NDR.DATAWYSTAWIENIA BETWEEN :pDataOd AND :pDataDo
   AND Length(NDR.NrDok) > 0
   AND NDR.StacjaID = 0
   AND NDR.TypDok IN (1, 10, 48, 49, 67))";

// The reads for each document of the list, made for all of them at once: the documents are
// those of the macro DokumentyOkresu, the only part that varies. Each is keyed by its first
// column ID and ordered by it.

// The payment forms of the documents, the first recorded first: of several forms the document's
// is the one recorded first (the lowest key of its form rows), so that every engine gives the
// same.
inline constexpr QStringView sqGetFPLDokOkresu =
    uR"(
SELECT NDR.NAGLDOKROZCHID AS ID,
       FPA.NAZWA AS Nazwa,
       FPD.TerminPL AS TerminPL,
       FPA.Typ AS Typ
  FROM NaglDokRozch NDR
  JOIN FORMAPLDOK FPD ON FPD.NAGLDOKROZCHID = NDR.NAGLDOKROZCHID
  JOIN FORMAPLAKT FPA ON FPD.FORMAPLID = FPA.FORMAPLID
 WHERE &DokumentyOkresu
 ORDER BY NDR.NAGLDOKROZCHID, FPD.FORMAPLDOKID
)";

// The earlier states named by the documents' PrevID, one row per PrevID, with the unrounded
// sums of all their VAT rows; DoID is null where the earlier state is not a head-office
// document. The sums read only the rows of those states, found once in K.
inline constexpr QStringView squNaglKorRozchOkresu =
    uR"(
WITH K AS (
    SELECT DISTINCT NDR.PrevID
      FROM NaglDokRozch NDR
     WHERE &DokumentyOkresu
       AND NDR.PrevID <> 0)
SELECT K.PrevID AS ID,
       NDK.NAGLDOKROZCHID AS DoID,
       NDK.DataWystawienia AS DoDataWyst,
       NDK.NrDok AS DoNrDok,
       NDK.TypDok AS DoTypDok,
       VDR.BRUTTO AS DoRazemWartoscBrutto,
       VDR.NETTO AS DoRazemWartoscNetto,
       (VDR.BRUTTO - VDR.NETTO) AS DoRazemVAT,
       (VDR.BRUTTO - COALESCE(PLAT.WARTOSC, 0)) AS DoRazemDoZaplaty
  FROM K
  LEFT JOIN NaglDokRozch NDK ON NDK.NAGLDOKROZCHID = K.PrevID AND NDK.StacjaID = 0
  LEFT JOIN (SELECT K.PrevID AS NAGLDOKROZCHID, SUM(V.BRUTTO) AS BRUTTO, SUM(V.NETTO) AS NETTO
               FROM K
               JOIN VATDOKROZCH V ON V.NAGLDOKROZCHID = K.PrevID
              GROUP BY K.PrevID) VDR ON NDK.NAGLDOKROZCHID = VDR.NAGLDOKROZCHID
  LEFT JOIN (SELECT K.PrevID AS NAGLDOKROZCHID, SUM(P.WARTOSC) AS WARTOSC
               FROM K
               JOIN PLATNOSCI P ON P.NAGLDOKROZCHID = K.PrevID
              GROUP BY K.PrevID) PLAT ON NDK.NAGLDOKROZCHID = PLAT.NAGLDOKROZCHID
 ORDER BY K.PrevID
)";

// Every document's lines by the product each sells; a document without lines has one row with
// a null line key. The program counts the lines and adds up each document's GTU markers from
// sqGTUTowarow: grouped here with the markers joined, the read took three times as long.
inline constexpr QStringView squPozycjeOkresu =
    uR"(
SELECT NDR.NAGLDOKROZCHID AS ID,
       PDR.PozDokRozchID,
       PDR.PozTowID
  FROM NaglDokRozch NDR
  LEFT JOIN PozDokRozch PDR ON PDR.NaglDokRozchID = NDR.NAGLDOKROZCHID
 WHERE &DokumentyOkresu
 ORDER BY NDR.NAGLDOKROZCHID
)";

// GTU1 to GTU13 of every product that has a GTU row, keyed by the product: a dictionary, one row
// a product. A document carries a marker when the marker's sum over its lines is not 0.
inline constexpr QStringView sqGTUTowarow =
    uR"(
SELECT G.PozTowID AS ID,
       G.GTU1, G.GTU2, G.GTU3, G.GTU4, G.GTU5, G.GTU6, G.GTU7,
       G.GTU8, G.GTU9, G.GTU10, G.GTU11, G.GTU12, G.GTU13
  FROM GTU G
)";

// The VAT table of both sides of every document, each rate with the prepayments that side
// settles: the document itself (Strona 0) and, for a correction, its earlier state (Strona 1).
// Only prepayments issued strictly before the document count, for the earlier state's too. The
// rate is an integer column: 100.0 keeps the division decimal. The reader takes the difference
// of the two sides per rate: joined here, the two sides cost more than all the rest of the
// statement.
// Strony names both sides of each document by the header (NaglID) whose VAT rows and
// prepayments make that side. Settled holds each side's prepayments, Tabela each side's VAT
// table. A full join is written as a LEFT JOIN and the right side's rows without a match,
// looked up in the indexed tables: SQLite would compare every pair of rows of a full join.
// Okres holds the period's documents, so that the document filter is evaluated once.
inline constexpr QStringView oqVATOkresu =
    uR"(
WITH Okres AS (
    SELECT NDR.NaglDokRozchID, NDR.PrevID, NDR.DataWystawienia
      FROM NaglDokRozch NDR
     WHERE &DokumentyOkresu),
Strony AS (
    SELECT NaglDokRozchID AS ID, 0 AS Strona, NaglDokRozchID AS NaglID, DataWystawienia FROM Okres
    UNION ALL
    SELECT NaglDokRozchID, 1, PrevID, DataWystawienia FROM Okres WHERE PrevID <> 0),
Settled AS (
    SELECT ID, Strona, NaglID, VATSymbol, VATProcent, BruttoP,
           BruttoP - ROUND(BruttoP / (1 + VATProcent / 100.0) * VATProcent / 100.0, 2) AS NettoP
      FROM (SELECT S.ID, S.Strona, S.NaglID, PP.VATSymbol, PP.VATProcent, SUM(R.Kwota) AS BruttoP
              FROM Strony S
              JOIN RefPrzedplataRozch R ON S.NaglID = R.NaglDokRozchID
              JOIN PozDokRozch PP ON R.PozDokPrzedplataID = PP.PozDokRozchID
              JOIN NaglDokRozch NP ON PP.NaglDokRozchID = NP.NaglDokRozchID
             WHERE S.DataWystawienia > NP.DataWystawienia
             GROUP BY S.ID, S.Strona, S.NaglID, PP.VATSymbol, PP.VATProcent) Sums),
Tabela AS (
    SELECT S.ID, S.Strona, V.VATSymbol, V.VATProcent, V.Brutto, V.Netto,
           COALESCE(P.BruttoP, 0) AS BruttoPrzedplaty, COALESCE(P.NettoP, 0) AS NettoPrzedplaty
      FROM Strony S
      JOIN VATDokRozch V ON V.NaglDokRozchID = S.NaglID
      LEFT JOIN Settled P
        ON P.ID = S.ID AND P.Strona = S.Strona
       AND P.VATSymbol = V.VATSymbol AND P.VATProcent = V.VATProcent
    UNION ALL
    SELECT P.ID, P.Strona, P.VATSymbol, P.VATProcent, 0, 0, P.BruttoP, P.NettoP
      FROM Settled P
     WHERE NOT EXISTS (SELECT 1
                         FROM VATDokRozch V
                        WHERE V.NaglDokRozchID = P.NaglID
                          AND V.VATSymbol = P.VATSymbol AND V.VATProcent = P.VATProcent))
SELECT ID, Strona, VATSymbol, VATProcent, Brutto, Netto, BruttoPrzedplaty, NettoPrzedplaty
  FROM Tabela
 ORDER BY ID
)";

// Every contractor that is the buyer or the payer of a head-office document, by name, the
// nameless last. The macro DataDokumentow limits the documents to the period.
inline constexpr QStringView squKontr =
    uR"(
SELECT K.*
  FROM KONTRAHENTAKT K
 WHERE K.KONTRAHENTID IN
       (SELECT DISTINCT * FROM (
            SELECT KONTRAHENTID AS KONTRAHENTID FROM NAGLDOKROZCH WHERE StacjaID = 0 AND KONTRAHENTID > 0
                   &DataDokumentow
            UNION ALL
            SELECT PLATNIKID AS KONTRAHENTID FROM NAGLDOKROZCH WHERE StacjaID = 0 AND PLATNIKID > 0
                   &DataDokumentow
        ) Ids)
 ORDER BY NULLIF(K.NAZWA, '') ASC NULLS LAST, K.KONTRAHENTID
)";

inline constexpr QStringView DataDokumentow =
    uR"(AND DATAWYSTAWIENIA >= :DataOd
AND DATAWYSTAWIENIA <= :DataDo)";

}  // namespace tallyport::exportsql
