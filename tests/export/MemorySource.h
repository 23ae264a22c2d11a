#pragma once

#include "source/ExportSource.h"

#include <QHash>

namespace tallyport::test {

// Rows held in memory, for the writers' tests; the statements themselves are tested on real
// databases.
class MemorySource : public ExportSource {
public:
    void setDataOd(DateTime value) override { dataOd = value; }
    void setDataDo(DateTime value) override { dataDo = value; }

    void forEachDocument(const std::function<void(const SalesDocument&)>& visit) override {
        for (const SalesDocument& document : documents) {
            visit(document);
        }
    }
    qsizetype documentCount() override { return documents.size(); }
    PaymentForm paymentForm(qint64 id) override { return paymentForms.value(id); }
    std::optional<CorrectedDocument> correctedDocument(qint64 prevId) override {
        const auto found = correctedDocuments.constFind(prevId);
        return found == correctedDocuments.constEnd() ? std::nullopt : std::optional(*found);
    }
    int positionCount(qint64 id) override { return positionCounts.value(id); }
    QList<VatRow> vatRows(qint64 id) override { return vat.value(id); }
    GtuMarkers gtuMarkers(qint64 id) override { return gtu.value(id, GtuMarkers{}); }
    void forEachContractor(const std::function<void(const Contractor&)>& visit) override {
        for (const Contractor& contractor : contractors) {
            visit(contractor);
        }
    }

    DateTime dataOd;
    DateTime dataDo;
    QList<SalesDocument> documents;
    QHash<qint64, PaymentForm> paymentForms;
    QHash<qint64, CorrectedDocument> correctedDocuments;
    QHash<qint64, int> positionCounts;
    QHash<qint64, QList<VatRow>> vat;
    QHash<qint64, GtuMarkers> gtu;
    QList<Contractor> contractors;
};

}  // namespace tallyport::test
