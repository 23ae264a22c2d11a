#include "source/ChunkReads.h"

#include "source/ExportStatements.h"
#include "sql/RowReader.h"

#include <algorithm>
#include <vector>

namespace tallyport {

namespace {

// The columns of each statement, in the order of its select list.
enum VatColumn {
    VatHeader,
    VatSymbol,
    VatRate,
    VatBrutto,
    VatNetto,
    VatDictionaryId,
    VatDictionarySymbol
};
enum PaymentColumn { PaymentHeader, PaymentValue };
enum SettledColumn { SettledHeader, SettledSymbol, SettledRate, SettledKwota, SettledIssued };
enum FormColumn { FormDocument, FormName, FormTerm, FormType };
enum LineColumn { LineDocument, LineProduct };
enum EarlierColumn { EarlierHeader, EarlierIssued, EarlierNumber };
enum GtuColumn { GtuProduct, GtuFirst };

// The arguments of a keyed statement's runs for `keys`, as many at a time as its key list
// holds; sorted keys keep each run's rows close together in the tables.
template <typename Visit>
void forEachKeyList(std::span<const qint64> keys, Visit visit) {
    for (std::size_t first = 0; first < keys.size(); first += kKeysPerRead) {
        visit(ReadArguments{
            {}, {}, keys.subspan(first, std::min(kKeysPerRead, keys.size() - first))});
    }
}

std::optional<int> nullableInt(const RowReader& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional(static_cast<int>(row.integer(column)));
}

std::optional<Money> nullableMoney(const RowReader& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional(row.money(column));
}

std::vector<qint64> sortedUnique(std::vector<qint64> keys) {
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace

ChunkReads::ChunkReads(ReadConnection& connection, FailedStatement& failed)
    : m_failed(failed),
      m_vat(prepared(connection, exportsql::sqVATNaglowkow)),
      m_payments(prepared(connection, exportsql::sqPlatnosciNaglowkow)),
      m_settled(prepared(connection, exportsql::sqPrzedplatyNaglowkow)),
      m_forms(prepared(connection, exportsql::sqGetFPLDokumentow)),
      m_lines(prepared(connection, exportsql::sqPozycjeDokumentow)),
      m_earlierStates(prepared(connection, exportsql::squNaglKorRozchKluczy)) {
    readProductMarkers(connection);
}

ChunkReads::~ChunkReads() = default;

ChunkReads::Statement ChunkReads::prepared(ReadConnection& connection,
                                           const exportsql::ExportStatement& statement) {
    return {statement.name, m_failed.note(statement.name, [&] {
                return connection.prepare(
                    ReadText(statement.text, [](QStringView) { return std::nullopt; }),
                    ReadMode::Result);
            })};
}

template <typename Read>
void ChunkReads::forEachRow(Statement& statement, std::span<const qint64> keys, Read read) {
    m_failed.note(statement.name, [&] {
        forEachKeyList(keys, [&statement, &read](const ReadArguments& arguments) {
            statement.reader->run(arguments);
            while (statement.reader->next()) {
                read(*statement.reader);
            }
        });
    });
}

void ChunkReads::readProductMarkers(ReadConnection& connection) {
    Statement markers = prepared(connection, exportsql::sqGTUTowarow);
    m_failed.note(markers.name, [&] {
        RowReader& row = *markers.reader;
        row.run({});
        while (row.next()) {
            GtuMarkers product{};
            for (std::size_t i = 0; i < product.size(); ++i) {
                product[i] = static_cast<int>(row.integer(GtuFirst + static_cast<int>(i)));
            }
            m_productMarkers.insert(row.integer(GtuProduct), product);
        }
    });
}

ChunkReads::Keys ChunkReads::keysOf(std::span<const SalesDocument> documents) {
    Keys keys;
    for (const SalesDocument& document : documents) {
        keys.documents.push_back(document.ID);
        if (document.PrevID != 0) {
            keys.earlierStates.push_back(document.PrevID);
        }
    }
    keys.earlierStates = sortedUnique(std::move(keys.earlierStates));
    keys.headers = keys.documents;
    keys.headers.insert(keys.headers.end(), keys.earlierStates.begin(), keys.earlierStates.end());
    keys.headers = sortedUnique(std::move(keys.headers));
    keys.documents = sortedUnique(std::move(keys.documents));
    return keys;
}

void ChunkReads::ask(std::span<const SalesDocument> documents) {
    const Keys keys = keysOf(documents);
    const std::pair<Statement*, std::span<const qint64>> runs[] = {
        {&m_vat, keys.headers},     {&m_payments, keys.headers},
        {&m_settled, keys.headers}, {&m_forms, keys.documents},
        {&m_lines, keys.documents}, {&m_earlierStates, keys.earlierStates}};
    for (const auto& [statement, statementKeys] : runs) {
        m_failed.note(statement->name, [&] {
            forEachKeyList(statementKeys, [statement](const ReadArguments& arguments) {
                statement->reader->ask(arguments);
            });
        });
    }
}

void ChunkReads::read(std::span<const SalesDocument> documents) {
    m_headerRows.clear();
    m_paymentForms.clear();
    m_documentLines.clear();
    m_earlierStateHeaders.clear();
    const Keys keys = keysOf(documents);
    readHeaderRows(keys.headers);
    readDocumentRows(keys.documents);
    readEarlierStates(keys.earlierStates);
}

void ChunkReads::readHeaderRows(std::span<const qint64> headers) {
    forEachRow(m_vat, headers, [this](const RowReader& row) {
        m_headerRows[row.integer(VatHeader)].vat.push_back(VatDokRow{
            nullableInt(row, VatSymbol), nullableMoney(row, VatRate), nullableMoney(row, VatBrutto),
            nullableMoney(row, VatNetto), !row.isNull(VatDictionaryId),
            static_cast<int>(row.integer(VatDictionarySymbol))});
    });
    forEachRow(m_payments, headers, [this](const RowReader& row) {
        m_headerRows[row.integer(PaymentHeader)].payments += row.money(PaymentValue);
    });
    forEachRow(m_settled, headers, [this](const RowReader& row) {
        m_headerRows[row.integer(SettledHeader)].settled.push_back(SettledPrepayment{
            nullableInt(row, SettledSymbol), nullableMoney(row, SettledRate),
            row.money(SettledKwota),
            row.isNull(SettledIssued) ? std::nullopt : std::optional(row.dateTime(SettledIssued))});
    });
}

void ChunkReads::readDocumentRows(std::span<const qint64> documents) {
    // The first form recorded is the document's: the statement gives them in that order.
    forEachRow(m_forms, documents, [this](const RowReader& row) {
        const qint64 document = row.integer(FormDocument);
        if (!m_paymentForms.contains(document)) {
            m_paymentForms.insert(
                document, PaymentForm{row.text(FormName), static_cast<int>(row.integer(FormTerm)),
                                      static_cast<int>(row.integer(FormType))});
        }
    });
    forEachRow(m_lines, documents, [this](const RowReader& row) {
        Lines& lines = m_documentLines[row.integer(LineDocument)];
        ++lines.count;
        if (row.isNull(LineProduct)) {
            return;
        }
        const auto markers = m_productMarkers.constFind(row.integer(LineProduct));
        if (markers != m_productMarkers.constEnd()) {
            for (std::size_t i = 0; i < lines.gtuSums.size(); ++i) {
                lines.gtuSums[i] += (*markers)[i];
            }
        }
    });
}

void ChunkReads::readEarlierStates(std::span<const qint64> earlierStates) {
    forEachRow(m_earlierStates, earlierStates, [this](const RowReader& row) {
        m_earlierStateHeaders.insert(
            row.integer(EarlierHeader),
            EarlierState{row.dateTime(EarlierIssued), row.text(EarlierNumber)});
    });
}

const HeaderRows& ChunkReads::rowsOf(qint64 header) const {
    static const HeaderRows kNone;
    const auto found = m_headerRows.constFind(header);
    return found == m_headerRows.constEnd() ? kNone : *found;
}

SalesSums ChunkReads::salesSumsOf(const SalesDocument& document) const {
    return salesSums(rowsOf(document.ID));
}

DocumentReads ChunkReads::readsOf(const SalesDocument& document) const {
    DocumentReads reads;
    reads.paymentForm = m_paymentForms.value(document.ID);
    const bool corrects = document.PrevID != 0;
    if (corrects) {
        const auto earlier = m_earlierStateHeaders.constFind(document.PrevID);
        if (earlier != m_earlierStateHeaders.constEnd()) {
            reads.correctedDocument =
                correctedDocumentOf(earlier->issued, earlier->number, rowsOf(document.PrevID));
        }
    }
    const Lines lines = m_documentLines.value(document.ID);
    reads.positionCount = lines.count;
    for (std::size_t i = 0; i < reads.gtuMarkers.size(); ++i) {
        reads.gtuMarkers[i] = lines.gtuSums[i] != 0 ? 1 : 0;
    }
    reads.vatRows = vatTableOf(rowsOf(document.ID), corrects ? &rowsOf(document.PrevID) : nullptr,
                               document.DataWyst);
    return reads;
}

}  // namespace tallyport
