#pragma once

#include <QDate>

namespace tallyport {

class TOraSession;

struct SampleDatabaseOptions {
    int documents = 1000;  // head-office sales headers of the exported kinds
    int contractors = 200;
    QDate firstDay = QDate(2024, 1, 1);
    int days = 366;  // documents are spread over these days
    quint64 seed = 20240101;
    int schemaMajor = 2;  // TABLESVER
    int schemaMinor = 128;
};

// Creates the central schema on an empty database and fills it with a realistic, repeatable
// head office: contractors and payers, invoices, corrections, prepayment invoices and their
// settlements, deposits, payments, payment forms, GTU markers and KSeF numbers, plus receipts,
// station documents and unnumbered headers that the export must leave out.
void createSampleDatabase(TOraSession& session, const SampleDatabaseOptions& options);

}  // namespace tallyport
