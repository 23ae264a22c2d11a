#include "bench/SampleDatabase.h"

#include "registry/TRegAccess.h"
#include "registry/TdmAccRejestr.h"
#include "schema/Schema.h"
#include "sql/access/TOraSession.h"
#include "support/CentralCodes.h"
#include "support/Error.h"
#include "support/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <random>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// SQL literals for generated values only: nothing here comes from outside the program.
QString text(const QString& value) {
    return u'\'' + QString(value).replace(u'\'', u"''"_s) + u'\'';
}
QString number(qint64 value) {
    return QString::number(value);
}
QString amount(Money value) {
    return value.toFixed2();
}
QString timestamp(const QDateTime& value) {
    return text(value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s));
}
const QString kNull = u"NULL"_s;

// Collects rows and sends them as multi-row INSERT statements, which both engines take.
class BatchInsert {
public:
    BatchInsert(TOraSession& session, QString table, QString columns)
        : m_session(session),
          m_head(u"INSERT INTO "_s + table + u" ("_s + columns + u") VALUES "_s) {}
    ~BatchInsert() = default;

    void add(const QStringList& values) {
        m_rows << u'(' + values.join(u',') + u')';
        if (m_rows.size() == kBatchRows) {
            flush();
        }
    }
    void flush() {
        if (!m_rows.isEmpty()) {
            m_session.ExecSQL(m_head + m_rows.join(u','));
            m_rows.clear();
        }
    }

private:
    static constexpr int kBatchRows = 400;
    TOraSession& m_session;
    QString m_head;
    QStringList m_rows;
};

struct VatRate {
    int vatId;
    int symbol;
    int percent;
};
// 23 %, 8 %, 5 %, 0 %, exempt, deposit.
constexpr std::array<VatRate, 6> kRates{
    {{1, 0, 23}, {2, 0, 8}, {3, 0, 5}, {4, 0, 0}, {5, 64, 0}, {6, 128, 0}}};
constexpr int kDepositRate = 5;

struct PaymentFormRow {
    int id;
    const char16_t* name;
    int type;
};
constexpr std::array<PaymentFormRow, 6> kPaymentForms{{{1, u"Gotówka", 1},
                                                       {2, u"Przelew", 2},
                                                       {3, u"Karta płatnicza", 4},
                                                       {4, u"Czek", 8},
                                                       {5, u"Bon paliwowy", 16},
                                                       {6, u"Karta flotowa", 4}}};

constexpr int kProducts = 300;

class Generator {
public:
    Generator(TOraSession& session, const SampleDatabaseOptions& options)
        : m_session(session), m_options(options), m_random(options.seed) {}

    void run() {
        writeDictionaries();
        writeContractors();
        writeDocuments();
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    template <typename T, std::size_t N>
    const T& pickOf(const std::array<T, N>& items) {
        return items[static_cast<std::size_t>(pick(0, N - 1))];
    }
    Money pickAmount(int minZloty, int maxZloty) {
        return Money::fromUnits(static_cast<qint64>(pick(minZloty * 100, maxZloty * 100)) * 100);
    }

    void writeDictionaries() {
        BatchInsert vat(m_session, u"VAT"_s, u"VATID,SYMBOL,PROCENT,NAZWA"_s);
        for (const VatRate& rate : kRates) {
            vat.add({number(rate.vatId), number(rate.symbol), number(rate.percent),
                     text(rate.symbol == 64    ? u"zw"_s
                          : rate.symbol == 128 ? u"kaucja"_s
                                               : QString::number(rate.percent))});
        }
        vat.flush();

        BatchInsert forms(m_session, u"FORMAPLAKT"_s, u"FORMAPLID,NAZWA,TYP"_s);
        for (const PaymentFormRow& form : kPaymentForms) {
            forms.add({number(form.id), text(QString::fromUtf16(form.name)), number(form.type)});
        }
        forms.flush();

        // Fuels (the first fifty products) carry GTU 2; a few other goods other groups.
        BatchInsert gtu(
            m_session, u"GTU"_s,
            u"POZTOWID,GTU1,GTU2,GTU3,GTU4,GTU5,GTU6,GTU7,GTU8,GTU9,GTU10,GTU11,GTU12,GTU13"_s);
        for (int product = 1; product <= kProducts; ++product) {
            std::array<int, 13> markers{};
            if (product <= 50) {
                markers[1] = 1;
            } else if (product % 17 == 0) {
                markers[static_cast<std::size_t>(product % 13)] = 1;
            } else if (product % 3 != 0) {
                continue;  // most goods have no row at all
            }
            QStringList values{number(product)};
            for (int marker : markers) {
                values << number(marker);
            }
            gtu.add(values);
        }
        gtu.flush();

        m_productRate.resize(kProducts + 1);
        for (int product = 1; product <= kProducts; ++product) {
            m_productRate[product] = product <= 50 ? 0 : product % 11 == 0 ? 4 : pick(0, 3);
        }

        BatchInsert drivers(m_session, u"KIEROWCAAKT"_s, u"KIEROWCAID,NAZWISKO,IMIE,NREWID"_s);
        BatchInsert vehicles(m_session, u"AUTOAKT"_s, u"AUTOID,NRREJ,NRINW"_s);
        for (int i = 1; i <= 50; ++i) {
            drivers.add({number(i), text(surname(i)), text(u"Jan"_s), text(u"K/"_s + number(i))});
            vehicles.add(
                {number(i), text(u"WX %1"_s.arg(10000 + i * 37)), text(u"INW-"_s + number(i))});
        }
        drivers.flush();
        vehicles.flush();

        m_session.ExecSQL(u"INSERT INTO TABLESVER (MAJVERSION, MINVERSION) VALUES (%1, %2)"_s
                              .arg(m_options.schemaMajor)
                              .arg(m_options.schemaMinor));
    }

    static QString surname(int i) {
        static const std::array<const char16_t*, 10> names{
            u"Kowalski",    u"Nowak",     u"Wiśniewski", u"Wójcik",  u"Kamińska",
            u"Lewandowski", u"Zieliński", u"Szymańska",  u"Woźniak", u"Dąbrowski"};
        return QString::fromUtf16(names[static_cast<std::size_t>(i) % names.size()]);
    }

    void writeContractors() {
        static const std::array<const char16_t*, 6> kinds{
            u"Stacja Paliw",   u"Przedsiębiorstwo Transportowe",
            u"Firma Handlowa", u"Usługi Budowlane",
            u"Hurtownia",      u"Gospodarstwo Rolne"};
        static const std::array<const char16_t*, 5> forms{u" sp. z o.o.", u" S.A.", u" sp.j.", u"",
                                                          u", s.c."};
        static const std::array<std::pair<const char16_t*, const char16_t*>, 6> towns{
            {{u"Warszawa", u"00-950"},
             {u"Łódź", u"90-001"},
             {u"Kraków", u"30-001"},
             {u"Gdańsk", u"80-001"},
             {u"Poznań", u"60-001"},
             {u"Żyrardów", u"96-300"}}};

        BatchInsert insert(
            m_session, u"KONTRAHENTAKT"_s,
            u"KONTRAHENTID,LOGO,NAZWA,NAZWASKR,MIEJSCOWOSC,KODPOCZT,ULICANUMER,NIP,REGON,"
            u"RODZAJ,TELEFON,EMAIL,KONTO,KODKRAJU,OPCJE"_s);
        for (int id = 1; id <= m_options.contractors; ++id) {
            const bool person = chance(0.15);
            const QString family = surname(pick(0, 9));
            QString name =
                person
                    ? family + u" Jan"_s
                    : QString::fromUtf16(kinds[static_cast<std::size_t>(pick(0, 5))]) + u' ' +
                          family + QString::fromUtf16(forms[static_cast<std::size_t>(pick(0, 4))]);
            if (id % 97 == 0) {
                name += u" \"Paliwa, Oleje\""_s;  // quotes and commas the file must clean
            }
            const QString digits =
                QString::number(1000000000LL + static_cast<qint64>(id) * 7919 % 8999999999LL);
            QString nip;
            switch (pick(0, 3)) {
                case 0:
                    nip = digits;
                    break;
                case 1:
                    nip = u"PL "_s + digits.left(3) + u'-' + digits.mid(3, 3) + u'-' +
                          digits.mid(6, 2) + u'-' + digits.mid(8);
                    break;
                case 2:
                    nip = digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5, 2) +
                          u'-' + digits.mid(7);
                    break;
                default:
                    nip = person ? QString() : digits;
                    break;
            }
            const QString logo = person ? QString::number(80010112345LL + id) : u"K"_s + number(id);
            const auto& town = towns[static_cast<std::size_t>(pick(0, 5))];
            const bool nameless = id % 211 == 0;
            insert.add(
                {number(id), text(logo), nameless ? kNull : text(name),
                 text(name.left(20).toUpper()), text(QString::fromUtf16(town.first)),
                 text(QString::fromUtf16(town.second)), text(u"ul. Prosta %1"_s.arg(pick(1, 200))),
                 nip.isEmpty() ? kNull : text(nip), text(QString::number(100000000 + id)),
                 number(pick(0, 4)),
                 text(u"22 %1 %2 %3"_s.arg(pick(100, 999)).arg(pick(10, 99)).arg(pick(10, 99))),
                 text(u"biuro%1@example.pl"_s.arg(id)),
                 chance(0.7) ? text(u"PL61109010140000071219%1"_s.arg(100000 + id)) : kNull,
                 chance(0.9)   ? text(u"PL"_s)
                 : chance(0.5) ? text(u" de "_s)
                               : text(u"D"_s),
                 number(chance(0.05) ? 2048 + pick(0, 3) : pick(0, 3))});
        }
        insert.flush();
    }

    QDateTime issueTime() {
        const QDate day = m_options.firstDay.addDays(pick(0, m_options.days - 1));
        return QDateTime(day, QTime(6, 0).addMSecs(pick(0, 16 * 3600 * 1000)));
    }

    struct Header {
        int id;
        int kind;
        QDateTime issued;
        QString number;
        int firstPosition;
    };

    void writeDocuments() {
        BatchInsert headers(
            m_session, u"NAGLDOKROZCH"_s,
            u"NAGLDOKROZCHID,NRDOK,TYPDOK,KONTRAHENTID,PLATNIKID,DATAWYSTAWIENIA,"
            u"DATASPRZEDAZYDO,STAN,ODBIORCA,NRKARTAKIEROWCA,NRKARTAAUTO,LICZNIKKM,KIEROWCAID,"
            u"AUTOID,PREVID,DOTYCZYID,SPLITPAYMENT,KSEF,STACJAID"_s);
        BatchInsert vat(m_session, u"VATDOKROZCH"_s,
                        u"VATDOKROZCHID,NAGLDOKROZCHID,VATID,VATSYMBOL,VATPROCENT,BRUTTO,NETTO"_s);
        BatchInsert positions(m_session, u"POZDOKROZCH"_s,
                              u"POZDOKROZCHID,NAGLDOKROZCHID,POZTOWID,VATSYMBOL,VATPROCENT"_s);
        BatchInsert forms(m_session, u"FORMAPLDOK"_s,
                          u"FORMAPLDOKID,NAGLDOKROZCHID,FORMAPLID,TERMINPL"_s);
        BatchInsert payments(m_session, u"PLATNOSCI"_s, u"PLATNOSCIID,NAGLDOKROZCHID,WARTOSC"_s);
        BatchInsert ksef(m_session, u"KSEFNAGLDOKROZCH"_s,
                         u"NAGLDOKROZCHID,NRKSEF,DATANADANIAKSEF"_s);
        BatchInsert settlements(m_session, u"REFPRZEDPLATAROZCH"_s,
                                u"REFPRZEDPLATAROZCHID,NAGLDOKROZCHID,POZDOKPRZEDPLATAID,KWOTA"_s);

        QList<Header> invoices;     // sales invoices, for corrections to name
        QList<Header> prepayments;  // prepayment invoices, for corrections and settlements
        int id = 0, vatId = 0, positionId = 0, formId = 0, paymentId = 0, settlementId = 0;
        int exported = 0;
        while (exported < m_options.documents) {
            Header h{++id, dkSalesInvoice, issueTime(), QString(), positionId + 1};
            const int roll = pick(0, 999);
            int station = 0;
            int prevId = 0;
            if (roll < 780) {
                h.kind = dkSalesInvoice;
            } else if (roll < 880) {
                h.kind = dkInvoiceCorrection;
            } else if (roll < 910) {
                h.kind = dkPrepaymentInvoice;
            } else if (roll < 925) {
                h.kind = dkPrepaymentCorrection;
            } else if (roll < 935) {
                h.kind = dkFvzCorrection;
            } else if (roll < 965) {
                h.kind = dkReceipt;  // receipts: never exported
            } else {
                station = pick(1, 20);  // a station's own invoice: never exported
            }
            const bool correction = h.kind == dkInvoiceCorrection ||
                                    h.kind == dkPrepaymentCorrection || h.kind == dkFvzCorrection;
            const QList<Header>& corrected =
                h.kind == dkPrepaymentCorrection ? prepayments : invoices;
            if (correction) {
                if (corrected.isEmpty()) {
                    h.kind = dkSalesInvoice;
                } else {
                    const Header& before = corrected[pick(0, corrected.size() - 1)];
                    prevId = chance(0.95) ? before.id : 0;
                    h.issued = std::max(h.issued, before.issued.addSecs(3600));
                }
            }
            const bool exportedKind = station == 0 && h.kind != dkReceipt;
            const QString series = h.kind == dkSalesInvoice        ? u"FV"_s
                                   : h.kind == dkPrepaymentInvoice ? u"FZAL"_s
                                   : h.kind == dkReceipt           ? u"PA"_s
                                                                   : u"FK"_s;
            h.number = u"%1/%2/%3/%4"_s.arg(series)
                           .arg(id, 5, 10, QChar(u'0'))
                           .arg(h.issued.date().month(), 2, 10, QChar(u'0'))
                           .arg(h.issued.date().year() % 100, 2, 10, QChar(u'0'));
            const bool unnumbered = exportedKind && chance(0.005);
            if (exportedKind && !unnumbered) {
                ++exported;
            }

            const int buyer = chance(0.03) ? 0 : pick(1, m_options.contractors);
            const int payer = buyer != 0 && chance(0.1) ? pick(1, m_options.contractors) : 0;
            const int ksefStatus = h.kind == dkReceipt ? 0
                                   : chance(0.5)       ? pickOf(std::array<int, 3>{1, 3, 5})
                                                       : 0;
            headers.add(
                {number(h.id),
                 unnumbered ? (chance(0.5) ? text(QString()) : kNull) : text(h.number),
                 number(h.kind), buyer ? number(buyer) : kNull, payer ? number(payer) : kNull,
                 timestamp(h.issued),
                 chance(0.02)
                     ? kNull
                     : timestamp(QDateTime(h.issued.date().addDays(-pick(0, 1)), QTime(0, 0))),
                 number(1), chance(0.2) ? text(u"Odbiorca, "_s + surname(pick(0, 9))) : kNull,
                 kNull, kNull, chance(0.1) ? number(pick(1000, 900000)) : kNull,
                 chance(0.1) ? number(pick(1, 50)) : kNull,
                 chance(0.1) ? number(pick(1, 50)) : kNull, prevId ? number(prevId) : kNull, kNull,
                 chance(0.05)  ? number(1)
                 : chance(0.5) ? number(0)
                               : kNull,
                 ksefStatus    ? number(ksefStatus)
                 : chance(0.5) ? number(0)
                               : kNull,
                 number(station)});

            // Lines and the VAT table they add up to, one row per rate.
            std::array<Money, kRates.size()> net{};
            const int lines = pick(2, 8);
            for (int line = 0; line < lines; ++line) {
                const int product = pick(1, kProducts);
                const VatRate& rate = kRates[static_cast<std::size_t>(m_productRate[product])];
                positions.add({number(++positionId), number(h.id), number(product),
                               number(rate.symbol), number(rate.percent)});
                net[static_cast<std::size_t>(m_productRate[product])] += pickAmount(5, 2500);
            }
            if (chance(0.05)) {
                net[kDepositRate] += pickAmount(10, 60);
                positions.add({number(++positionId), number(h.id), number(kProducts), number(128),
                               number(0)});
            }
            Money gross;
            for (std::size_t r = 0; r < kRates.size(); ++r) {
                if (net[r] == Money()) {
                    continue;
                }
                const Money tax =
                    Money::fromUnits((net[r].units() * kRates[r].percent + 5000) / 10000 * 100);
                gross += net[r] + tax;
                vat.add({number(++vatId), number(h.id), number(kRates[r].vatId),
                         number(kRates[r].symbol), number(kRates[r].percent), amount(net[r] + tax),
                         amount(net[r])});
            }

            if (chance(0.95)) {
                const PaymentFormRow& form = pickOf(kPaymentForms);
                forms.add({number(++formId), number(h.id), number(form.id),
                           number(form.type == 2 ? pickOf(std::array<int, 3>{7, 14, 30}) : 0)});
            }
            if (chance(0.3)) {
                payments.add(
                    {number(++paymentId), number(h.id),
                     amount(chance(0.5) ? gross : Money::fromUnits(gross.units() / 200 * 100))});
            }
            if (ksefStatus > 0 && chance(0.9)) {
                const QDateTime assigned = chance(0.1) ? h.issued.addDays(1) : h.issued.addSecs(60);
                ksef.add({number(h.id),
                          text(u"5213000000-%1-%2-%3"_s.arg(h.issued.toString(u"yyyyMMdd"_s))
                                   .arg(h.id, 6, 16, QChar(u'0'))
                                   .arg(h.id % 97, 2, 10, QChar(u'0'))
                                   .toUpper()),
                          chance(0.05) ? kNull : timestamp(assigned)});
            }
            // A final invoice may settle part of an earlier prepayment invoice.
            if (h.kind == dkSalesInvoice && !prepayments.isEmpty() && chance(0.05)) {
                const Header& prepayment = prepayments[pick(0, prepayments.size() - 1)];
                settlements.add({number(++settlementId), number(h.id),
                                 number(prepayment.firstPosition), amount(pickAmount(10, 500))});
            }

            if (station == 0 && h.kind == dkSalesInvoice) {
                invoices << h;
            } else if (station == 0 && h.kind == dkPrepaymentInvoice) {
                prepayments << h;
            }
        }
        for (BatchInsert* insert :
             {&headers, &vat, &positions, &forms, &payments, &ksef, &settlements}) {
            insert->flush();
        }
    }

    TOraSession& m_session;
    const SampleDatabaseOptions& m_options;
    std::mt19937_64 m_random;
    std::vector<int> m_productRate;
};

}  // namespace

void createSampleDatabase(TOraSession& session, const SampleDatabaseOptions& options) {
    createCentralSchema(session);
    session.StartTransaction();
    try {
        Generator(session, options).run();
        session.Commit();
    } catch (...) {
        session.Rollback();
        throw;
    }
    // Planner statistics, as a database in use has them: without them PostgreSQL plans the
    // export's joins for empty tables and runs them hundreds of times slower.
    session.ExecSQL(u"ANALYZE"_s);

    // The settings tree a central database starts with: the global part, the head office's
    // workstation and the users' part.
    TdmAccRejestr registry(&session);
    for (const QString& path : {u"\\GLOBAL"_s, u"\\WORKSTATIONS\\SERV"_s, u"\\USERS\\."_s}) {
        if (registry.CheckAndCreatePath(path, reglevel::kSerwis) != regresult::kOk) {
            throw Error(u"Cannot create the registry key %1"_s.arg(path));
        }
    }
}

}  // namespace tallyport
