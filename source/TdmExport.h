#pragma once

#include "source/ExportSource.h"
#include "source/FailedStatement.h"

#include <QSet>

#include <memory>
#include <optional>

namespace tallyport {

class ReadConnection;
class ReadText;
class TOraSession;

namespace exportsql {
struct ExportStatement;
}

// The source queries of one export run on the main database session, which must stay
// connected while the module lives. Unless the session is in a transaction already, the module
// reads in a read-only transaction of its own, from its first read until it is destroyed, so
// that every section of the file comes from one state of the database.
//
// The document list is read as it is walked, a chunk of documents at a time, each chunk with
// its side reads: what the module holds is bounded by the chunk, not by the period.
class TdmExport : public ExportSource {
public:
    explicit TdmExport(TOraSession& session);
    ~TdmExport() override;
    TdmExport(const TdmExport&) = delete;
    TdmExport& operator=(const TdmExport&) = delete;

    // Each bound also decides whether the contractor register is limited to the period: only
    // when the bound is later than 2000-01-01 00:00:00.000. The bound written last decides.
    void setDataOd(DateTime value) override;
    void setDataDo(DateTime value) override;
    DateTime DataOd() const { return m_dataOd; }
    DateTime DataDo() const { return m_dataDo; }

    void forEachDocument(
        const std::function<void(const SalesDocument&, const DocumentReads&)>& visit) override;
    qsizetype documentCount() override;
    void forEachContractor(const std::function<void(const Contractor&)>& visit) override;
    QString failedStatement() const override;

private:
    // What one pass over the period's headers gives.
    struct PeriodHeaders {
        qsizetype documents = 0;   // of the document list
        QSet<qint64> contractors;  // buyers and payers of the contractor register
    };

    void setBound(DateTime& bound, DateTime value);
    ReadConnection& reads();
    ReadText periodStatement(const exportsql::ExportStatement& statement) const;
    const PeriodHeaders& periodHeaders();

    TOraSession& m_session;
    bool m_ownsTransaction = false;
    std::unique_ptr<ReadConnection> m_reads;
    FailedStatement m_failed;
    std::optional<PeriodHeaders> m_periodHeaders;  // for the period set last
    DateTime m_dataOd;
    DateTime m_dataDo;
    bool m_registerLimitedToPeriod = false;
};

}  // namespace tallyport
