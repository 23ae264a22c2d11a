-- A head office's March 2024 with the documents around it. Period bounds used by the tests:
-- 2024-03-01 00:00:00.000 to 2024-03-31 23:59:59.999.

-- Contractors. OPCJE bit 2048 marks a related party: 2049 and 6144 carry it, 4096 does not.
INSERT INTO KONTRAHENTAKT (KONTRAHENTID, LOGO, NAZWA, NAZWASKR, MIEJSCOWOSC, KODPOCZT, ULICANUMER,
                           NIP, REGON, RODZAJ, TELEFON, EMAIL, KONTO, KODKRAJU, OPCJE) VALUES
    (1, 'ALFA', 'Alfa sp. z o.o.', 'Alfa', 'Kraków', '30-001', 'Długa 1', '111-222-33-44',
     '123456789', 1, '12 345 67 89', 'biuro@alfa.pl', 'PL61109010140000071219812874', 'PL', 0);
INSERT INTO KONTRAHENTAKT (KONTRAHENTID, LOGO, NAZWA, NAZWASKR, MIEJSCOWOSC, KODPOCZT, ULICANUMER,
                           NIP, OPCJE) VALUES
    (2, NULL, 'Beta SA', 'Beta', 'Gdańsk', '80-001', 'Morska 2', '5550001111', 2049),
    (3, 'GAMMA', 'Gamma', 'Gamma', 'Opole', '45-001', 'Polna 3', '', 0),
    (4, 'DELTA', 'Delta', 'Delta', 'Łódź', '90-001', 'Wąska 4', NULL, NULL),
    (5, 'EPS', 'Epsilon', 'Epsilon', 'Radom', '26-600', 'Krótka 5', NULL, 0),
    (6, 'ZETA', 'Zeta', 'Zeta', 'Kielce', '25-001', 'Leśna 6', NULL, 0),
    (7, 'ETA', 'Eta', 'Eta', 'Lublin', '20-001', 'Jasna 7', NULL, 6144),
    (8, 'THETA', 'Theta', 'Theta', 'Toruń', '87-100', 'Ciemna 8', NULL, 4096),
    (10, 'KAPPA', 'Kappa', 'Kappa', 'Płock', '09-400', 'Nowa 10', NULL, 0),
    (11, 'LAMBDA', 'Lambda', 'Lambda', 'Sopot', '81-701', 'Stara 11', NULL, 0);
INSERT INTO KONTRAHENTAKT (KONTRAHENTID) VALUES (9);

INSERT INTO KIEROWCAAKT (KIEROWCAID, NAZWISKO, IMIE, NREWID) VALUES (1, 'Kowalski', 'Jan', 'E1');
INSERT INTO AUTOAKT (AUTOID, NRREJ, NRINW) VALUES (1, 'KR12345', 'INW1');

INSERT INTO VAT (VATID, SYMBOL, PROCENT, NAZWA) VALUES
    (1, 1, 23, '23%'), (2, 2, 8, '8%'), (3, 3, 5, '5%'), (4, 64, 0, 'zw'), (5, 128, 0, 'kaucja');

INSERT INTO FORMAPLAKT (FORMAPLID, NAZWA, TYP) VALUES
    (1, 'gotówka', 1), (2, 'przelew', 2), (4, 'karta', 4);

INSERT INTO NAGLDOKROZCH (NAGLDOKROZCHID, NRDOK, TYPDOK, KONTRAHENTID, PLATNIKID, DATAWYSTAWIENIA,
                          DATASPRZEDAZYDO, ODBIORCA, KIEROWCAID, AUTOID, PREVID, SPLITPAYMENT,
                          KSEF, STACJAID) VALUES
    -- issued at the first instant of the period; deposit, two payments, KSeF, driver, vehicle
    (101, 'FV/1/03/24', 1, 1, NULL, '2024-03-01 00:00:00.000', '2024-02-28 00:00:00.000',
     'Jan Nowak', 1, 1, NULL, NULL, 5, 0),
    -- a correction paid by a related payer, issued at the last instant; its earlier state is 103
    (102, 'FKOR/1/03/24', 10, 1, 2, '2024-03-31 23:59:59.999', NULL, NULL, NULL, NULL, 103, 0,
     NULL, 0),
    (103, 'FKOR/1/03/24', 10, 1, NULL, '2024-02-15 09:30:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    -- one millisecond before and after the period; their only buyer is Epsilon
    (104, 'FV/9/02/24', 1, 5, NULL, '2024-02-29 23:59:59.999', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    (105, 'FV/1/04/24', 1, 5, NULL, '2024-04-01 00:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    -- no number (empty, then null): not exported, but their contractors are registered
    (106, '', 1, 3, 4, '2024-03-05 10:00:00.000', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
    (107, NULL, 1, 9, NULL, '2024-03-06 10:00:00.000', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
     0),
    -- prepayment invoices: 108 before the final invoice 110, 109 at the same instant
    (108, 'FZAL/1/03/24', 48, 7, 0, '2024-03-10 10:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    (109, 'FZAL/2/03/24', 48, 8, NULL, '2024-03-12 12:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    (110, 'FV/3/03/24', 1, 8, NULL, '2024-03-12 12:00:00.000', NULL, NULL, NULL, NULL, NULL, 1,
     0, 0),
    -- no contractor, lines, VAT rows, payments or payment form
    (111, 'FVZK/1/03/24', 67, NULL, NULL, '2024-03-20 08:00:00.000', NULL, NULL, NULL, NULL,
     NULL, NULL, NULL, 0),
    -- a correction whose earlier state belongs to a station
    (112, 'FZALK/1/03/24', 49, 1, NULL, '2024-03-25 08:00:00.000', NULL, NULL, NULL, NULL, 113,
     NULL, NULL, 0),
    (113, 'FZAL/7/03/24', 48, 6, NULL, '2024-03-02 08:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 7),
    -- a goods issue: not exported, its buyer registered
    (114, 'WZ/1/03/24', 3, 10, NULL, '2024-03-15 08:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0),
    -- a station's invoice
    (115, 'FV/5/03/24', 1, 6, NULL, '2024-03-15 09:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 5),
    (116, 'FV/2/04/24', 1, 11, NULL, '2024-04-10 08:00:00.000', NULL, NULL, NULL, NULL, NULL,
     NULL, NULL, 0);

INSERT INTO KSEFNAGLDOKROZCH (NAGLDOKROZCHID, NRKSEF, DATANADANIAKSEF) VALUES
    (101, '5550001111-20240301-ABCDEF-01', '2024-03-01 08:00:00.000');

INSERT INTO VATDOKROZCH (VATDOKROZCHID, NAGLDOKROZCHID, VATID, VATSYMBOL, VATPROCENT, BRUTTO,
                         NETTO) VALUES
    (1, 101, 1, 1, 23, 123.00, 100.00),
    (2, 101, 5, 128, 0, 10.00, 10.00),
    (3, 102, 1, 1, 23, 150.00, 121.95),
    (4, 102, 2, 2, 8, 10.80, 10.00),
    (5, 103, 1, 1, 23, 200.00, 162.60),
    (6, 103, 3, 3, 5, 21.00, 20.00),
    (7, 108, 1, 1, 23, 246.00, 200.00),
    (8, 108, 2, 2, 8, 0.10, 0.09),
    (9, 108, 3, 3, 5, 0.20, 0.19),
    (10, 109, 1, 1, 23, 61.50, 50.00),
    (11, 110, 1, 1, 23, 369.00, 300.00),
    (12, 110, 2, 2, 8, 108.00, 100.00),
    (13, 112, 1, 1, 23, -12.30, -10.00);

INSERT INTO PLATNOSCI (PLATNOSCIID, NAGLDOKROZCHID, WARTOSC) VALUES
    (1, 101, 60.00), (2, 101, 40.00), (3, 103, 50.00), (4, 110, 200.00);

-- Two forms for 101, stored in the opposite order of their keys.
INSERT INTO FORMAPLDOK (FORMAPLDOKID, NAGLDOKROZCHID, FORMAPLID, TERMINPL) VALUES (2, 101, 1, 0);
INSERT INTO FORMAPLDOK (FORMAPLDOKID, NAGLDOKROZCHID, FORMAPLID, TERMINPL) VALUES (1, 101, 2, 14);
INSERT INTO FORMAPLDOK (FORMAPLDOKID, NAGLDOKROZCHID, FORMAPLID, TERMINPL) VALUES (3, 110, 4, 7);

INSERT INTO POZDOKROZCH (POZDOKROZCHID, NAGLDOKROZCHID, POZTOWID, VATSYMBOL, VATPROCENT) VALUES
    (1, 101, 501, 1, 23), (2, 101, 502, 1, 23), (3, 101, 503, 128, 0),
    (601, 108, 700, 1, 23), (602, 108, 701, 2, 8), (604, 108, 702, 3, 5),
    (603, 109, 700, 1, 23),
    (605, 110, 700, 1, 23), (606, 110, 701, 2, 8);

INSERT INTO GTU (POZTOWID, GTU1, GTU2, GTU3, GTU4, GTU5, GTU6, GTU7, GTU8, GTU9, GTU10, GTU11,
                 GTU12, GTU13) VALUES
    (501, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
    (502, NULL, 0, NULL, 0, 0, 0, 1, 0, 0, 0, 0, 0, NULL);

-- 110 settles 100.00 of 108's 23% line in two parts, 54.00 at 8% and 21.00 at 5% (a rate 110
-- does not sell itself), and 109's line, which was issued at the same instant. The earlier
-- state of 102 settled 10.80 of 108's 8% line.
INSERT INTO REFPRZEDPLATAROZCH (REFPRZEDPLATAROZCHID, NAGLDOKROZCHID, POZDOKPRZEDPLATAID, KWOTA)
VALUES
    (1, 110, 601, 60.00), (5, 110, 601, 40.00), (2, 110, 602, 54.00), (3, 110, 603, 61.50),
    (4, 110, 604, 21.00), (6, 103, 602, 10.80);
