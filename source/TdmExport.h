#pragma once

#include "source/ExportSource.h"
#include "sql/TOraValue.h"

#include <memory>

namespace tallyport {

class PeriodReads;
class TOraSession;

// The source queries of one export run on the main database session, which must stay
// connected while the module lives. Unless the session is in a transaction already, the module
// reads in a read-only transaction of its own, from its first read until it is destroyed, so
// that every section of the file comes from one state of the database.
//
// The per-document reads are made for the whole period at once, on the first of them or on the
// walk, and held until the walk ends.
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

    void forEachDocument(const std::function<void(const SalesDocument&)>& visit) override;
    qsizetype documentCount() override;
    PaymentForm paymentForm(qint64 documentId) override;
    std::optional<CorrectedDocument> correctedDocument(qint64 prevId) override;
    int positionCount(qint64 documentId) override;
    QList<VatRow> vatRows(qint64 documentId) override;
    GtuMarkers gtuMarkers(qint64 documentId) override;

    void forEachContractor(const std::function<void(const Contractor&)>& visit) override;

private:
    struct Queries;

    void setContractorPeriodBound(const QString& parameter, DateTime value, WholeSecond rounding);
    void beginReading();
    PeriodReads& periodReads();

    TOraSession& m_session;
    bool m_ownsTransaction = false;
    std::unique_ptr<Queries> m_queries;
    std::unique_ptr<PeriodReads> m_periodReads;  // from the count or the walk to the walk's end
    DateTime m_dataOd;
    DateTime m_dataDo;
};

}  // namespace tallyport
