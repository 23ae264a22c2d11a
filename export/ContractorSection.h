#pragma once

#include "source/ExportSource.h"

#include <QString>
#include <QStringView>

namespace tallyport {

// A contractor code of at most 20 characters from the tax number, else an 11-character short
// code (a personal number), else the last 20 characters of the name; digits and A-Z only.
QString KodKontrahenta(QStringView nip, QStringView logo, QStringView nazwa);

struct ContractorOptions {
    bool ExportNIPjakoKodKontrah = false;  // codes from KodKontrahenta instead of the short name
    bool ExportKodKontrahISO = false;      // a 31st field with the country code
};

// One contractor record of the "KONTRAHENCI" section.
QString contractorRecord(const Contractor& contractor, const ContractorOptions& options);

// The whole "KONTRAHENCI" section.
QString EksportKontrahentow(ExportSource& source, const ContractorOptions& options);

}  // namespace tallyport
