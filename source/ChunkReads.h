#pragma once

#include "source/ExportSource.h"
#include "source/FailedStatement.h"
#include "source/SideRows.h"

#include <QHash>

#include <memory>
#include <span>
#include <vector>

namespace tallyport {

class ReadConnection;
class RowReader;

namespace exportsql {
struct ExportStatement;
}

// The side reads of the document list, a chunk of documents at a time: their VAT rows,
// payments, settled prepayments, payment forms and lines, and those of the earlier states they
// name, each read with one statement prepared once and run on the chunk's keys a key list at a
// time. A chunk's rows are dropped when the next chunk is read. A statement that fails is noted
// in `failed`.
class ChunkReads {
public:
    ChunkReads(ReadConnection& connection, FailedStatement& failed);
    ~ChunkReads();
    ChunkReads(const ChunkReads&) = delete;
    ChunkReads& operator=(const ChunkReads&) = delete;

    // Asks ahead for the rows that read() of `documents` reads (see RowReader::ask): a server
    // reads the next chunk's rows while the program writes this one's.
    void ask(std::span<const SalesDocument> documents);
    // Reads the rows of `documents` and their earlier states in place of the last chunk's.
    void read(std::span<const SalesDocument> documents);

    // The sums of the document's list row, from its rows.
    SalesSums salesSumsOf(const SalesDocument& document) const;
    DocumentReads readsOf(const SalesDocument& document) const;

private:
    struct Lines {
        int count = 0;
        std::array<qint64, std::tuple_size_v<GtuMarkers>> gtuSums{};
    };
    struct EarlierState {
        DateTime issued;
        QString number;
    };

    // The keys of a chunk's side reads, each sorted and without repeats.
    struct Keys {
        std::vector<qint64> headers;  // the documents and their earlier states
        std::vector<qint64> documents;
        std::vector<qint64> earlierStates;
    };

    // One of the statements, prepared once.
    struct Statement {
        QStringView name;
        std::unique_ptr<RowReader> reader;
    };

    static Keys keysOf(std::span<const SalesDocument> documents);
    Statement prepared(ReadConnection& connection, const exportsql::ExportStatement& statement);
    template <typename Read>
    void forEachRow(Statement& statement, std::span<const qint64> keys, Read read);
    void readProductMarkers(ReadConnection& connection);
    void readHeaderRows(std::span<const qint64> headers);
    void readDocumentRows(std::span<const qint64> documents);
    void readEarlierStates(std::span<const qint64> earlierStates);
    const HeaderRows& rowsOf(qint64 header) const;

    FailedStatement& m_failed;
    Statement m_vat;
    Statement m_payments;
    Statement m_settled;
    Statement m_forms;
    Statement m_lines;
    Statement m_earlierStates;

    QHash<qint64, GtuMarkers> m_productMarkers;  // the GTU dictionary, by product

    QHash<qint64, HeaderRows> m_headerRows;  // of the chunk's documents and earlier states
    QHash<qint64, PaymentForm> m_paymentForms;
    QHash<qint64, Lines> m_documentLines;
    QHash<qint64, EarlierState> m_earlierStateHeaders;  // head-office ones only
};

}  // namespace tallyport
