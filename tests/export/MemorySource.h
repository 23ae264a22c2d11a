/*
 * Serves rows held in lists and hashes through the ExportSource interface. forEachDocument visits
 * documents in list order. It gathers each document's payment form, position count, VAT rows and
 * GTU markers by the document's ID, with a missing key giving a default value, and finds its
 * corrected document by the document's PrevID. The date setters only store the period: no row is
 * filtered by it, and documentCount is the whole list's size.
 */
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

    void forEachDocument(
        const std::function<void(const SalesDocument&, const DocumentReads&)>& visit) override {
        for (const SalesDocument& document : documents) {
            // A PrevID with no entry gives nullopt, so a test adds a correction only where it
            // wants one.
            const auto corrected = correctedDocuments.constFind(document.PrevID);
            visit(document, DocumentReads{paymentForms.value(document.ID),
                                          corrected == correctedDocuments.constEnd()
                                              ? std::nullopt
                                              : std::optional(*corrected),
                                          positionCounts.value(document.ID), vat.value(document.ID),
                                          gtu.value(document.ID, GtuMarkers{})});
        }
    }
    qsizetype documentCount() override { return documents.size(); }
    void forEachContractor(const std::function<void(const Contractor&)>& visit) override {
        for (const Contractor& contractor : contractors) {
            visit(contractor);
        }
    }

    DateTime dataOd;
    DateTime dataDo;
    QList<SalesDocument> documents;
    QHash<qint64, PaymentForm> paymentForms;
    QHash<qint64, CorrectedDocument> correctedDocuments;  // by the PrevID naming them
    QHash<qint64, int> positionCounts;
    QHash<qint64, QList<VatRow>> vat;
    QHash<qint64, GtuMarkers> gtu;
    QList<Contractor> contractors;
};

}  // namespace tallyport::test
