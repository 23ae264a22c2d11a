#include "source/TdmExport.h"

#include "source/ColumnQuery.h"
#include "source/ExportStatements.h"
#include "source/PeriodReads.h"
#include "source/SourceRows.h"
#include "sql/TOraSession.h"
#include "support/Error.h"

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;
using namespace sourcerows;

// The columns each statement is read by, in the order of the name lists below them.

enum class DocumentColumn {
    ID,
    NrDok,
    TypDok,
    KontrahLogo,
    KontrahNazwa,
    KontrahNazwaSkr,
    KontrahMiejscowosc,
    KontrahKodPoczt,
    KontrahUlicaNumer,
    KontrahNIP,
    Powiazana,
    DataWyst,
    DataSprz,
    Odbiorca,
    RazemWartoscBrutto,
    RazemWartoscNetto,
    RazemVAT,
    RazemDoZaplaty,
    PrevID,
    SplitPayment,
    NRKSEF,
    DATANADANIAKSEF,
    KSEF,
    DATAWYSTAWIENIA
};
constexpr std::array<QStringView, 24> kDocumentColumns{u"ID",
                                                       u"NrDok",
                                                       u"TypDok",
                                                       u"KontrahLogo",
                                                       u"KontrahNazwa",
                                                       u"KontrahNazwaSkr",
                                                       u"KontrahMiejscowosc",
                                                       u"KontrahKodPoczt",
                                                       u"KontrahUlicaNumer",
                                                       u"KontrahNIP",
                                                       u"Powiazana",
                                                       u"DataWyst",
                                                       u"DataSprz",
                                                       u"Odbiorca",
                                                       u"RazemWartoscBrutto",
                                                       u"RazemWartoscNetto",
                                                       u"RazemVAT",
                                                       u"RazemDoZaplaty",
                                                       u"PrevID",
                                                       u"SplitPayment",
                                                       u"NRKSEF",
                                                       u"DATANADANIAKSEF",
                                                       u"KSEF",
                                                       u"DATAWYSTAWIENIA"};

enum class ContractorColumn {
    Nazwa,
    NazwaSkr,
    Miejscowosc,
    KodPoczt,
    UlicaNumer,
    NIP,
    Regon,
    Logo,
    Rodzaj,
    Telefon,
    Email,
    Konto,
    KodKraju
};
constexpr std::array<QStringView, 13> kContractorColumns{
    u"Nazwa", u"NazwaSkr", u"Miejscowosc", u"KodPoczt", u"UlicaNumer", u"NIP",     u"Regon",
    u"Logo",  u"Rodzaj",   u"Telefon",     u"Email",    u"Konto",      u"KodKraju"};

using DocumentQuery = ColumnQuery<DocumentColumn, kDocumentColumns.size()>;
using ContractorQuery = ColumnQuery<ContractorColumn, kContractorColumns.size()>;

void readDocument(DocumentQuery& row, SalesDocument& document) {
    using C = DocumentColumn;
    document.ID = row[C::ID].AsInteger();
    document.NrDok = row[C::NrDok].AsString();
    document.TypDok = asInt(row[C::TypDok]);
    document.KontrahLogo = row[C::KontrahLogo].AsString();
    document.KontrahNazwa = row[C::KontrahNazwa].AsString();
    document.KontrahNazwaSkr = row[C::KontrahNazwaSkr].AsString();
    document.KontrahMiejscowosc = row[C::KontrahMiejscowosc].AsString();
    document.KontrahKodPoczt = row[C::KontrahKodPoczt].AsString();
    document.KontrahUlicaNumer = row[C::KontrahUlicaNumer].AsString();
    document.KontrahNIP = row[C::KontrahNIP].AsString();
    document.Powiazana = asInt(row[C::Powiazana]);
    document.DataWyst = row[C::DataWyst].AsDateTime();
    document.DataSprz = row[C::DataSprz].AsDateTime();
    document.Odbiorca = row[C::Odbiorca].AsString();
    document.RazemWartoscBrutto = row[C::RazemWartoscBrutto].AsMoney();
    document.RazemWartoscNetto = row[C::RazemWartoscNetto].AsMoney();
    document.RazemVAT = row[C::RazemVAT].AsMoney();
    document.RazemDoZaplaty = row[C::RazemDoZaplaty].AsMoney();
    document.PrevID = row[C::PrevID].AsInteger();
    document.SplitPayment = asInt(row[C::SplitPayment]);
    document.NRKSEF = row[C::NRKSEF].AsString();
    document.DATANADANIAKSEF = row[C::DATANADANIAKSEF].AsDateTime();
    document.KSEF = asInt(row[C::KSEF]);
    document.DATAWYSTAWIENIA = row[C::DATAWYSTAWIENIA].AsDateTime();
}

void readContractor(ContractorQuery& row, Contractor& contractor) {
    using C = ContractorColumn;
    contractor.Nazwa = row[C::Nazwa].AsString();
    contractor.NazwaSkr = row[C::NazwaSkr].AsString();
    contractor.Miejscowosc = row[C::Miejscowosc].AsString();
    contractor.KodPoczt = row[C::KodPoczt].AsString();
    contractor.UlicaNumer = row[C::UlicaNumer].AsString();
    contractor.NIP = row[C::NIP].AsString();
    contractor.Regon = row[C::Regon].AsString();
    contractor.Logo = row[C::Logo].AsString();
    contractor.Rodzaj = asInt(row[C::Rodzaj]);
    contractor.Telefon = row[C::Telefon].AsString();
    contractor.Email = row[C::Email].AsString();
    contractor.Konto = row[C::Konto].AsString();
    contractor.KodKraju = row[C::KodKraju].AsString();
}

// Runs `cleanUp` when the scope ends, by return or by exception.
template <typename CleanUp>
class ScopeExit {
public:
    explicit ScopeExit(CleanUp cleanUp) : m_cleanUp(std::move(cleanUp)) {}
    ~ScopeExit() { m_cleanUp(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    CleanUp m_cleanUp;
};

const QString kDataDokumentow = u"DataDokumentow"_s;

}  // namespace

struct TdmExport::Queries {
    explicit Queries(TOraSession& session)
        : squRozch(session, exportsql::squRozch, kDocumentColumns),
          squKontr(session, exportsql::squKontr, kContractorColumns) {
        // The walks read row by row: a period's documents would not fit in memory at once.
        squRozch.query().SetUniDirectional(true);
        squKontr.query().SetUniDirectional(true);
        setDocumentsOfPeriod(squRozch.query());
    }

    DocumentQuery squRozch;
    ContractorQuery squKontr;
};

TdmExport::TdmExport(TOraSession& session)
    : m_session(session), m_queries(std::make_unique<Queries>(session)) {
    TOraMacro& macro = m_queries->squKontr.query().MacroByName(kDataDokumentow);
    macro.SetValue(exportsql::DataDokumentow.toString());
    macro.SetActive(false);
}

// Nothing was written: the snapshot is simply given up. Errors on the way out are swallowed,
// the connection may be the reason the run ended.
TdmExport::~TdmExport() {
    m_periodReads.reset();
    m_queries.reset();
    if (m_ownsTransaction && m_session.InTransaction()) {
        try {
            m_session.Rollback();
        } catch (const Error&) {
        }
    }
}

void TdmExport::setDataOd(DateTime value) {
    m_dataOd = value;
    m_queries->squRozch.query().ParamByName(u"pDataOd"_s).SetAsDateTime(value, WholeSecond::Up);
    setContractorPeriodBound(u"DataOd"_s, value, WholeSecond::Up);
}

void TdmExport::setDataDo(DateTime value) {
    m_dataDo = value;
    m_queries->squRozch.query().ParamByName(u"pDataDo"_s).SetAsDateTime(value);
    setContractorPeriodBound(u"DataDo"_s, value, WholeSecond::Down);
}

// Both bounds are always bound, so that a period starting before 2000 but ending after it
// limits the register to the whole period rather than failing on an unbound start.
void TdmExport::setContractorPeriodBound(const QString& parameter, DateTime value,
                                         WholeSecond rounding) {
    static const DateTime kLimitFrom = DateTime::fromDate(QDate(2000, 1, 1));
    TOraQuery& query = m_queries->squKontr.query();
    query.MacroByName(kDataDokumentow).SetActive(value > kLimitFrom);
    query.ParamByName(parameter).SetAsDateTime(value, rounding);
}

// The per-document reads of the period are made before the walk and answered from memory
// during it: on PostgreSQL the walk owns the connection while it streams, and read per
// document they would cost five round trips a document.
void TdmExport::forEachDocument(const std::function<void(const SalesDocument&)>& visit) {
    Queries& q = *m_queries;
    const ScopeExit release([this, &q] {
        q.squRozch.close();
        m_periodReads.reset();
    });
    periodReads();
    q.squRozch.open();
    SalesDocument document;
    for (; !q.squRozch.eof(); q.squRozch.next()) {
        readDocument(q.squRozch, document);
        visit(document);
    }
}

qsizetype TdmExport::documentCount() {
    return periodReads().documentCount();
}

PeriodReads& TdmExport::periodReads() {
    if (!m_periodReads) {
        beginReading();
        m_periodReads = std::make_unique<PeriodReads>(m_session, m_dataOd, m_dataDo);
    }
    return *m_periodReads;
}

void TdmExport::beginReading() {
    if (!m_ownsTransaction && !m_session.InTransaction()) {
        m_session.StartTransaction(TransactionMode::ReadOnlySnapshot);
        m_ownsTransaction = true;
    }
}

PaymentForm TdmExport::paymentForm(qint64 documentId) {
    return periodReads().paymentForm(documentId);
}

std::optional<CorrectedDocument> TdmExport::correctedDocument(qint64 prevId) {
    return periodReads().correctedDocument(prevId);
}

int TdmExport::positionCount(qint64 documentId) {
    return periodReads().positionCount(documentId);
}

QList<VatRow> TdmExport::vatRows(qint64 documentId) {
    return periodReads().vatRows(documentId);
}

GtuMarkers TdmExport::gtuMarkers(qint64 documentId) {
    return periodReads().gtuMarkers(documentId);
}

void TdmExport::forEachContractor(const std::function<void(const Contractor&)>& visit) {
    beginReading();
    ContractorQuery& row = m_queries->squKontr;
    const ScopeExit release([&row] { row.close(); });
    row.open();
    Contractor contractor;
    for (; !row.eof(); row.next()) {
        readContractor(row, contractor);
        visit(contractor);
    }
}

}  // namespace tallyport
