#include "source/TdmExport.h"

#include "source/ChunkReads.h"
#include "source/ExportStatements.h"
#include "sql/RowReader.h"
#include "sql/access/TOraSession.h"
#include "support/Error.h"

#include <vector>

namespace tallyport {

namespace {

using namespace Qt::StringLiterals;

// The columns of squRozch, in the order of its select list.
enum DocumentColumn {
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
    PrevID,
    SplitPayment,
    NRKSEF,
    DATANADANIAKSEF,
    KSEF
};

// The columns of sqNaglowkiOkresu.
enum HeaderColumn { HeaderBuyer, HeaderPayer, HeaderIsDocument };

// The columns of squKontr.
enum ContractorColumn {
    ContractorId,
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

int asInt(const RowReader& row, int column) {
    return static_cast<int>(row.integer(column));
}

SalesDocument readDocument(const RowReader& row) {
    SalesDocument d;
    d.ID = row.integer(ID);
    d.NrDok = row.text(NrDok);
    d.TypDok = asInt(row, TypDok);
    d.KontrahLogo = row.text(KontrahLogo);
    d.KontrahNazwa = row.text(KontrahNazwa);
    d.KontrahNazwaSkr = row.text(KontrahNazwaSkr);
    d.KontrahMiejscowosc = row.text(KontrahMiejscowosc);
    d.KontrahKodPoczt = row.text(KontrahKodPoczt);
    d.KontrahUlicaNumer = row.text(KontrahUlicaNumer);
    d.KontrahNIP = row.text(KontrahNIP);
    d.Powiazana = asInt(row, Powiazana);
    d.DataWyst = row.dateTime(DataWyst);
    d.DataSprz = row.dateTime(DataSprz);
    d.Odbiorca = row.text(Odbiorca);
    d.PrevID = row.integer(PrevID);
    d.SplitPayment = asInt(row, SplitPayment);
    d.NRKSEF = row.text(NRKSEF);
    d.DATANADANIAKSEF = row.dateTime(DATANADANIAKSEF);
    d.KSEF = asInt(row, KSEF);
    d.DATAWYSTAWIENIA = d.DataWyst;  // the same column, selected twice by the original list
    return d;
}

Contractor readContractor(const RowReader& row) {
    return Contractor{row.text(Nazwa),    row.text(NazwaSkr),   row.text(Miejscowosc),
                      row.text(KodPoczt), row.text(UlicaNumer), row.text(NIP),
                      row.text(Regon),    row.text(Logo),       asInt(row, Rodzaj),
                      row.text(Telefon),  row.text(Email),      row.text(Konto),
                      row.text(KodKraju)};
}

// Keys a chunk's side reads take: four key lists. A chunk's keys are scattered over the side
// tables (keys need not follow the issue dates), and each key list's rows are found page by
// page: the more keys a chunk sorts together, the more of them share a page read once. Four
// lists read a third fewer pages than one and hold the chunk's rows in some 7 MB more.
constexpr std::size_t kKeysPerChunk = 4 * kKeysPerRead;

// Reads the next chunk of the list: as many documents as leave room for their own keys and
// those of their earlier states in the chunk's key lists.
std::vector<SalesDocument> nextChunk(RowReader& list) {
    std::vector<SalesDocument> chunk;
    std::size_t keys = 0;
    while (keys + 2 <= kKeysPerChunk && list.next()) {
        chunk.push_back(readDocument(list));
        keys += chunk.back().PrevID != 0 ? 2 : 1;
    }
    return chunk;
}

}  // namespace

TdmExport::TdmExport(TOraSession& session) : m_session(session) {}

// Nothing was written: the snapshot is simply given up. Errors on the way out are swallowed,
// the connection may be the reason the run ended.
TdmExport::~TdmExport() {
    m_reads.reset();
    if (m_ownsTransaction && m_session.InTransaction()) {
        try {
            m_session.Rollback();
        } catch (const Error&) {
        }
    }
}

void TdmExport::setDataOd(DateTime value) {
    setBound(m_dataOd, value);
}

void TdmExport::setDataDo(DateTime value) {
    setBound(m_dataDo, value);
}

void TdmExport::setBound(DateTime& bound, DateTime value) {
    static const DateTime kLimitFrom = DateTime::fromDate(QDate(2000, 1, 1));
    bound = value;
    m_registerLimitedToPeriod = value > kLimitFrom;
    m_periodHeaders.reset();
}

ReadConnection& TdmExport::reads() {
    if (!m_ownsTransaction && !m_session.InTransaction()) {
        m_session.StartTransaction(TransactionMode::ReadOnlySnapshot);
        m_ownsTransaction = true;
    }
    if (!m_reads) {
        m_reads = m_session.OpenReads();
    }
    return *m_reads;
}

ReadText TdmExport::periodStatement(const exportsql::ExportStatement& statement) const {
    return ReadText(statement.text, [this](QStringView name) -> std::optional<QString> {
        if (name.compare(u"DokumentyOkresu", Qt::CaseInsensitive) == 0) {
            return exportsql::DokumentyOkresu.toString();
        }
        if (name.compare(u"DataDokumentow", Qt::CaseInsensitive) == 0 &&
            m_registerLimitedToPeriod) {
            return exportsql::DataDokumentow.toString();
        }
        return std::nullopt;
    });
}

void TdmExport::forEachDocument(
    const std::function<void(const SalesDocument&, const DocumentReads&)>& visit) {
    ReadConnection& connection = reads();
    ChunkReads side(connection, m_failed);
    const QStringView listName = exportsql::squRozch.name;
    const std::unique_ptr<RowReader> list = m_failed.note(listName, [&] {
        std::unique_ptr<RowReader> reader =
            connection.prepare(periodStatement(exportsql::squRozch), ReadMode::Walk);
        reader->run(ReadArguments{m_dataOd, m_dataDo, {}});
        return reader;
    });
    std::vector<SalesDocument> chunk = m_failed.note(listName, [&] { return nextChunk(*list); });
    side.ask(chunk);
    while (!chunk.empty()) {
        side.read(chunk);
        std::vector<SalesDocument> next = m_failed.note(listName, [&] { return nextChunk(*list); });
        side.ask(next);  // read by the server while this chunk is written
        for (SalesDocument& document : chunk) {
            const SalesSums sums = side.salesSumsOf(document);
            document.RazemWartoscBrutto = sums.brutto;
            document.RazemWartoscNetto = sums.netto;
            document.RazemVAT = sums.vat;
            document.RazemDoZaplaty = sums.doZaplaty;
            visit(document, side.readsOf(document));
        }
        chunk = std::move(next);
    }
}

qsizetype TdmExport::documentCount() {
    return periodHeaders().documents;
}

const TdmExport::PeriodHeaders& TdmExport::periodHeaders() {
    if (!m_periodHeaders) {
        m_periodHeaders = m_failed.note(exportsql::sqNaglowkiOkresu.name, [&] {
            const std::unique_ptr<RowReader> row =
                reads().prepare(periodStatement(exportsql::sqNaglowkiOkresu), ReadMode::Walk);
            row->run(ReadArguments{m_dataOd, m_dataDo, {}});
            PeriodHeaders headers;
            while (row->next()) {
                headers.documents += row->integer(HeaderIsDocument);
                for (const int column : {HeaderBuyer, HeaderPayer}) {
                    if (const qint64 contractor = row->integer(column); contractor > 0) {
                        headers.contractors.insert(contractor);
                    }
                }
            }
            return headers;
        });
    }
    return *m_periodHeaders;
}

void TdmExport::forEachContractor(const std::function<void(const Contractor&)>& visit) {
    const QSet<qint64>& contractors = periodHeaders().contractors;
    const QStringView name = exportsql::squKontr.name;
    const std::unique_ptr<RowReader> row = m_failed.note(name, [&] {
        std::unique_ptr<RowReader> reader =
            reads().prepare(periodStatement(exportsql::squKontr), ReadMode::Walk);
        reader->run({});
        return reader;
    });
    // The next contractor of the register, read on: the visit's own failures are not the
    // statement's.
    const auto nextContractor = [&]() -> std::optional<Contractor> {
        while (row->next()) {
            if (contractors.contains(row->integer(ContractorId))) {
                return readContractor(*row);
            }
        }
        return std::nullopt;
    };
    while (const std::optional<Contractor> contractor = m_failed.note(name, nextContractor)) {
        visit(*contractor);
    }
}

QString TdmExport::failedStatement() const {
    return m_failed.name();
}

}  // namespace tallyport
