#pragma once

#include "source/ExportSource.h"

#include <QList>

#include <algorithm>
#include <span>
#include <vector>

namespace tallyport {

class TOraQuery;
class TOraSession;

// Gives a statement the macro DokumentyOkresu, the document filter of the document list, whose
// parameters are :pDataOd and :pDataDo.
void setDocumentsOfPeriod(TOraQuery& query);

// Values by key, appended in ascending key order, several per key where the rows are so.
template <typename Value>
class KeyedRows {
public:
    // False when the key is lower than the last one appended.
    bool append(qint64 key, Value value) {
        if (!m_keys.empty() && key < m_keys.back()) {
            return false;
        }
        m_keys.push_back(key);
        m_values.push_back(std::move(value));
        return true;
    }
    qsizetype size() const { return static_cast<qsizetype>(m_keys.size()); }
    bool lastKeyIs(qint64 key) const { return !m_keys.empty() && m_keys.back() == key; }
    std::span<const Value> rowsOf(qint64 key) const {
        const auto [first, last] = std::equal_range(m_keys.begin(), m_keys.end(), key);
        return {m_values.data() + (first - m_keys.begin()), static_cast<std::size_t>(last - first)};
    }

private:
    std::vector<qint64> m_keys;
    std::vector<Value> m_values;
};

// The per-document reads of every document of one period, one statement each, held while the
// documents are walked: read per document they cost five round trips a document. The answers
// are those of the statements for one key; keys outside the period are not held.
class PeriodReads {
public:
    // Reads with the session's current state; database errors throw.
    PeriodReads(TOraSession& session, DateTime from, DateTime to);

    qsizetype documentCount() const { return m_lines.size(); }
    bool holdsDocument(qint64 documentId) const { return !m_lines.rowsOf(documentId).empty(); }
    // True for every PrevID of the period's documents.
    bool holdsEarlierState(qint64 prevId) const { return !m_corrected.rowsOf(prevId).empty(); }

    // For a held document or earlier state only.
    PaymentForm paymentForm(qint64 documentId) const;
    std::optional<CorrectedDocument> correctedDocument(qint64 prevId) const;
    int positionCount(qint64 documentId) const;
    QList<VatRow> vatRows(qint64 documentId) const;
    GtuMarkers gtuMarkers(qint64 documentId) const;

private:
    struct Lines {
        int count = 0;
        quint16 gtuBits = 0;  // bit i: marker GTU(i + 1)
    };

    void readLines(TOraSession& session, DateTime from, DateTime to);
    void readPaymentForms(TOraSession& session, DateTime from, DateTime to);
    void readCorrectedDocuments(TOraSession& session, DateTime from, DateTime to);
    void readVatRows(TOraSession& session, DateTime from, DateTime to);

    KeyedRows<Lines> m_lines;  // one per document of the period
    KeyedRows<PaymentForm> m_paymentForms;
    KeyedRows<std::optional<CorrectedDocument>> m_corrected;
    KeyedRows<VatRow> m_vatRows;
};

}  // namespace tallyport
