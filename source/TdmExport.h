#pragma once

#include "source/ExportSource.h"

#include <memory>

namespace tallyport {

class TOraSession;

// The source queries of one export run on the main database session, which must stay
// connected while the module lives. The per-document queries are prepared on their first use
// and executed again with each new key.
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
    PaymentForm paymentForm(qint64 documentId) override;
    std::optional<CorrectedDocument> correctedDocument(qint64 prevId) override;
    int positionCount(qint64 documentId) override;
    QList<VatRow> vatRows(qint64 documentId) override;
    GtuMarkers gtuMarkers(qint64 documentId) override;

    void forEachContractor(const std::function<void(const Contractor&)>& visit) override;

private:
    struct Queries;

    void setContractorPeriodBound(const QString& parameter, DateTime value);

    std::unique_ptr<Queries> m_queries;
    DateTime m_dataOd;
    DateTime m_dataDo;
};

}  // namespace tallyport
