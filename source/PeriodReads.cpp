#include "source/PeriodReads.h"

#include "source/ExportStatements.h"
#include "source/SourceRows.h"
#include "sql/TOraSession.h"
#include "support/Error.h"

#include <QHash>

#include <array>
#include <optional>

namespace tallyport {

using namespace Qt::StringLiterals;
using namespace sourcerows;

namespace {

// A period statement is read once from the top, row by row, without holding its result.
void readForPeriod(TOraQuery& query, DateTime from, DateTime to) {
    query.SetUniDirectional(true);
    setDocumentsOfPeriod(query);
    query.ParamByName(u"pDataOd"_s).SetAsDateTime(from, WholeSecond::Up);
    query.ParamByName(u"pDataDo"_s).SetAsDateTime(to);
}

// Opens the query and hands every row with its key (the column ID) to `read`.
template <typename Row, typename Read>
void forEachKeyedRow(Row& row, Read read) {
    row.open();
    const TOraField& key = row.query().FieldByName(u"ID"_s);
    for (; !row.eof(); row.next()) {
        read(key.AsInteger());
    }
    row.close();
}

template <typename Value>
void append(KeyedRows<Value>& rows, qint64 key, Value value) {
    if (!rows.append(key, std::move(value))) {
        throw Error(u"Wiersze okresu nie są uporządkowane według klucza"_s);
    }
}

// The GTU markers of every product with a GTU row, by product key.
QHash<qint64, GtuMarkers> readProductMarkers(TOraSession& session) {
    GtuQuery row(session, exportsql::sqGTUTowarow, kGtuColumns);
    row.query().SetUniDirectional(true);
    QHash<qint64, GtuMarkers> markers;
    forEachKeyedRow(row, [&](qint64 key) { markers.insert(key, readGtuMarkers(row)); });
    return markers;
}

}  // namespace

void setDocumentsOfPeriod(TOraQuery& query) {
    query.MacroByName(u"DokumentyOkresu"_s).SetValue(exportsql::DokumentyOkresu.toString());
}

PeriodReads::PeriodReads(TOraSession& session, DateTime from, DateTime to) {
    readLines(session, from, to);
    readPaymentForms(session, from, to);
    readCorrectedDocuments(session, from, to);
    readVatRows(session, from, to);
}

// A document's rows come together: its count and markers are complete when the next
// document's rows begin.
void PeriodReads::readLines(TOraSession& session, DateTime from, DateTime to) {
    const QHash<qint64, GtuMarkers> productMarkers = readProductMarkers(session);
    LineQuery row(session, exportsql::squPozycjeOkresu, kLineColumns);
    readForPeriod(row.query(), from, to);
    std::optional<qint64> document;
    int count = 0;
    std::array<qint64, std::tuple_size_v<GtuMarkers>> sums{};
    const auto appendDocument = [&] {
        Lines lines{count, 0};
        for (std::size_t i = 0; i < sums.size(); ++i) {
            lines.gtuBits |= sums[i] != 0 ? quint16(1u << i) : quint16(0);
        }
        append(m_lines, *document, lines);
        count = 0;
        sums = {};
    };
    forEachKeyedRow(row, [&](qint64 key) {
        if (document && *document != key) {
            appendDocument();
        }
        document = key;
        if (row[LineColumn::PozDokRozchID].IsNull()) {
            return;  // the document has no lines
        }
        ++count;
        const TOraField& product = row[LineColumn::PozTowID];
        if (product.IsNull()) {
            return;
        }
        const auto markers = productMarkers.constFind(product.AsInteger());
        if (markers != productMarkers.constEnd()) {
            for (std::size_t i = 0; i < sums.size(); ++i) {
                sums[i] += (*markers)[i];
            }
        }
    });
    if (document) {
        appendDocument();
    }
}

void PeriodReads::readPaymentForms(TOraSession& session, DateTime from, DateTime to) {
    PaymentFormQuery row(session, exportsql::sqGetFPLDokOkresu, kPaymentFormColumns);
    readForPeriod(row.query(), from, to);
    QHash<QString, QString> names;  // a few forms for many documents: one text each
    forEachKeyedRow(row, [&](qint64 key) {
        if (m_paymentForms.lastKeyIs(key)) {
            return;  // the first form recorded is the document's
        }
        PaymentForm form = readPaymentForm(row);
        auto name = names.constFind(form.Nazwa);
        if (name == names.constEnd()) {
            name = names.insert(form.Nazwa, form.Nazwa);
        }
        form.Nazwa = *name;
        append(m_paymentForms, key, std::move(form));
    });
}

void PeriodReads::readCorrectedDocuments(TOraSession& session, DateTime from, DateTime to) {
    CorrectedQuery row(session, exportsql::squNaglKorRozchOkresu, kCorrectedColumns);
    readForPeriod(row.query(), from, to);
    forEachKeyedRow(row, [&](qint64 key) { append(m_corrected, key, readCorrectedDocument(row)); });
}

// The rows of both sides of a document come together: its table is made when the next
// document's rows begin.
void PeriodReads::readVatRows(TOraSession& session, DateTime from, DateTime to) {
    VatQuery row(session, exportsql::oqVATOkresu, kVatColumns);
    readForPeriod(row.query(), from, to);
    std::vector<VatSideRow> sides;
    qint64 document = 0;
    const auto appendTable = [&] {
        for (const VatRow& vat : vatTableOf(sides)) {
            append(m_vatRows, document, vat);
        }
        sides.clear();
    };
    forEachKeyedRow(row, [&](qint64 key) {
        if (!sides.empty() && key != document) {
            appendTable();
        }
        document = key;
        sides.push_back(readVatSideRow(row));
    });
    appendTable();
}

PaymentForm PeriodReads::paymentForm(qint64 documentId) const {
    const auto forms = m_paymentForms.rowsOf(documentId);
    return forms.empty() ? PaymentForm() : forms.front();
}

std::optional<CorrectedDocument> PeriodReads::correctedDocument(qint64 prevId) const {
    const auto rows = m_corrected.rowsOf(prevId);
    return rows.empty() ? std::nullopt : rows.front();
}

int PeriodReads::positionCount(qint64 documentId) const {
    const auto lines = m_lines.rowsOf(documentId);
    return lines.empty() ? 0 : lines.front().count;
}

QList<VatRow> PeriodReads::vatRows(qint64 documentId) const {
    const auto rows = m_vatRows.rowsOf(documentId);
    return QList<VatRow>(rows.begin(), rows.end());
}

GtuMarkers PeriodReads::gtuMarkers(qint64 documentId) const {
    GtuMarkers markers{};
    const auto lines = m_lines.rowsOf(documentId);
    if (!lines.empty()) {
        for (std::size_t i = 0; i < markers.size(); ++i) {
            markers[i] = (lines.front().gtuBits >> i) & 1u;
        }
    }
    return markers;
}

}  // namespace tallyport
