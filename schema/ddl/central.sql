-- The central database as this program reads and writes it. One text for every database;
-- the type markers %MONEY%, %PERCENT%, %DATETIME%, %BINARY% and %REJESTR_ID% are replaced
-- per database when the schema is created (see schema/Schema.cpp). Amounts keep two decimals,
-- date-times the millisecond.

CREATE TABLE KONTRAHENTAKT (
    KONTRAHENTID integer NOT NULL PRIMARY KEY,
    LOGO varchar(40),
    NAZWA varchar(255),
    NAZWASKR varchar(100),
    MIEJSCOWOSC varchar(60),
    KODPOCZT varchar(10),
    ULICANUMER varchar(100),
    NIP varchar(20),
    REGON varchar(20),
    RODZAJ integer,
    TELEFON varchar(40),
    EMAIL varchar(100),
    KONTO varchar(60),
    KODKRAJU varchar(3),
    OPCJE integer
);

CREATE TABLE KIEROWCAAKT (
    KIEROWCAID integer NOT NULL PRIMARY KEY,
    NAZWISKO varchar(60),
    IMIE varchar(40),
    NREWID varchar(40)
);

CREATE TABLE AUTOAKT (
    AUTOID integer NOT NULL PRIMARY KEY,
    NRREJ varchar(20),
    NRINW varchar(40)
);

CREATE TABLE NAGLDOKROZCH (
    NAGLDOKROZCHID integer NOT NULL PRIMARY KEY,
    NRDOK varchar(40),
    TYPDOK integer NOT NULL,
    KONTRAHENTID integer,
    PLATNIKID integer,
    DATAWYSTAWIENIA %DATETIME%,
    DATASPRZEDAZYDO %DATETIME%,
    STAN integer,
    ODBIORCA varchar(255),
    NRKARTAKIEROWCA varchar(40),
    NRKARTAAUTO varchar(40),
    LICZNIKKM integer,
    KIEROWCAID integer,
    AUTOID integer,
    PREVID integer,
    DOTYCZYID integer,
    SPLITPAYMENT integer,
    KSEF integer,
    STACJAID integer DEFAULT 0 NOT NULL
);
CREATE INDEX IDX_NAGLDOKROZCH_DATA ON NAGLDOKROZCH (DATAWYSTAWIENIA);

CREATE TABLE KSEFNAGLDOKROZCH (
    NAGLDOKROZCHID integer NOT NULL PRIMARY KEY,
    NRKSEF varchar(64),
    DATANADANIAKSEF %DATETIME%
);

CREATE TABLE PLATNOSCI (
    PLATNOSCIID integer NOT NULL PRIMARY KEY,
    NAGLDOKROZCHID integer NOT NULL,
    WARTOSC %MONEY%
);
CREATE INDEX IDX_PLATNOSCI_DOK ON PLATNOSCI (NAGLDOKROZCHID);

CREATE TABLE VAT (
    VATID integer NOT NULL PRIMARY KEY,
    SYMBOL integer,
    PROCENT %PERCENT%,
    NAZWA varchar(20)
);

CREATE TABLE VATDOKROZCH (
    VATDOKROZCHID integer NOT NULL PRIMARY KEY,
    NAGLDOKROZCHID integer NOT NULL,
    VATID integer,
    VATSYMBOL integer,
    VATPROCENT %PERCENT%,
    BRUTTO %MONEY%,
    NETTO %MONEY%
);
CREATE INDEX IDX_VATDOKROZCH_DOK ON VATDOKROZCH (NAGLDOKROZCHID);

CREATE TABLE FORMAPLAKT (
    FORMAPLID integer NOT NULL PRIMARY KEY,
    NAZWA varchar(60),
    TYP integer
);

CREATE TABLE FORMAPLDOK (
    FORMAPLDOKID integer NOT NULL PRIMARY KEY,
    NAGLDOKROZCHID integer NOT NULL,
    FORMAPLID integer NOT NULL,
    TERMINPL integer
);
CREATE INDEX IDX_FORMAPLDOK_DOK ON FORMAPLDOK (NAGLDOKROZCHID);

CREATE TABLE POZDOKROZCH (
    POZDOKROZCHID integer NOT NULL PRIMARY KEY,
    NAGLDOKROZCHID integer NOT NULL,
    POZTOWID integer,
    VATSYMBOL integer,
    VATPROCENT %PERCENT%
);
CREATE INDEX IDX_POZDOKROZCH_DOK ON POZDOKROZCH (NAGLDOKROZCHID);

CREATE TABLE REFPRZEDPLATAROZCH (
    REFPRZEDPLATAROZCHID integer NOT NULL PRIMARY KEY,
    NAGLDOKROZCHID integer NOT NULL,
    POZDOKPRZEDPLATAID integer NOT NULL,
    KWOTA %MONEY%
);
CREATE INDEX IDX_REFPRZEDPLATAROZCH_DOK ON REFPRZEDPLATAROZCH (NAGLDOKROZCHID);

CREATE TABLE GTU (
    POZTOWID integer NOT NULL PRIMARY KEY,
    GTU1 integer, GTU2 integer, GTU3 integer, GTU4 integer, GTU5 integer,
    GTU6 integer, GTU7 integer, GTU8 integer, GTU9 integer, GTU10 integer,
    GTU11 integer, GTU12 integer, GTU13 integer
);

CREATE TABLE TABLESVER (
    MAJVERSION integer NOT NULL,
    MINVERSION integer NOT NULL
);

-- The settings tree. A row inserted with ID NULL (or 0 on PostgreSQL) gets the next id;
-- ids are never reused, so a cached id never names a newer row.
CREATE TABLE REJESTR (
    ID %REJESTR_ID%,
    SECURITYLEVEL integer NOT NULL,
    PARENTKEYID integer NOT NULL,
    KEYTYPE varchar(1) NOT NULL,
    NAME varchar(255) NOT NULL,
    DATATYPE varchar(1),
    DATAI numeric(19),
    DATAF double precision,
    DATAD %DATETIME%,
    DATAS varchar(4000),
    DATAL integer,
    DATAB %BINARY%,
    KOMENTARZ varchar(255)
);
CREATE INDEX idx_RejestryNameParent ON REJESTR (NAME, PARENTKEYID);
CREATE INDEX idx_RejestryParentNameKey ON REJESTR (PARENTKEYID, NAME, KEYTYPE);

-- Rights: UPRAWNIENIA holds 101 little-endian 32-bit words.
CREATE TABLE AKTOR (
    ID integer NOT NULL PRIMARY KEY,
    NAZWA varchar(100),
    UPRAWNIENIA %BINARY%,
    AKTYWNY integer,
    POZIOMUPRAWNIEN integer
);

CREATE TABLE UZYTKOWNIK (
    ID integer NOT NULL PRIMARY KEY,
    NAZWA varchar(100),
    HASLO varchar(100),
    AKTORID integer,
    UPRAWNIENIA %BINARY%,
    AKTYWNY integer,
    POZIOMUPRAWNIEN integer
);
