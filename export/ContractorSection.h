#pragma once

#include "source/ExportSource.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

namespace tallyport {

// A contractor code of at most 20 characters from the tax number, else an 11-character short
// code (a personal number), else the last 20 characters of the name; digits and A-Z only.
QString KodKontrahenta(QStringView nip, QStringView logo, QStringView nazwa);

// The code a contractor is written under, in the document headers and the register alike:
// KodKontrahenta with `fromTaxNumber`, else the short name; empty for a contractor without a name.
QString contractorCode(bool fromTaxNumber, const QString& nip, const QString& logo,
                       const QString& nazwa, const QString& nazwaSkr);

struct ContractorOptions {
    bool ExportNIPjakoKodKontrah = false;  // codes from KodKontrahenta instead of the short name
    bool ExportKodKontrahISO = false;      // a 31st field with the country code
};

// One contractor record of the "KONTRAHENCI" section, in Windows-1250.
QByteArray contractorRecord(const Contractor& contractor, const ContractorOptions& options);

// The whole "KONTRAHENCI" section, written to `out` as the contractors are read.
void EksportKontrahentow(ExportSource& source, const ContractorOptions& options, QIODevice& out);

}  // namespace tallyport
