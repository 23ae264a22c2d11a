#include "export/ContractorSection.h"

#include "export/EdiFields.h"
#include "export/SectionOutput.h"
#include "support/Text.h"

#include <QStringList>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kCodeLength = 20;
constexpr qsizetype kTaxNumberMinLength = 10;
constexpr qsizetype kPersonalNumberLength = 11;

// Upper-cases a to z only, then keeps digits and A to Z: Polish letters drop out either way.
QString codeCharacters(QStringView text) {
    QString upper = text.toString();
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return TylkoZnaki(upper, true);
}

int contractorKind(int rodzaj) {
    switch (rodzaj) {
        case 1:
            return 1;
        case 2:
        case 4:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

QString KodKontrahenta(QStringView nip, QStringView logo, QStringView nazwa) {
    QString code;
    bool accepted = false;
    if (!nip.isEmpty()) {
        code = codeCharacters(nip);
        accepted = code.size() >= kTaxNumberMinLength;
    }
    if (!accepted && !logo.isEmpty()) {
        code = codeCharacters(logo);
        accepted = code.size() == kPersonalNumberLength;
    }
    if (!accepted && !nazwa.isEmpty()) {
        code = codeCharacters(nazwa).right(kCodeLength);
    }
    return code.left(kCodeLength);
}

QString contractorCode(bool fromTaxNumber, const QString& nip, const QString& logo,
                       const QString& nazwa, const QString& nazwaSkr) {
    if (nazwa.isEmpty()) {
        return {};
    }
    return fromTaxNumber ? KodKontrahenta(nip, logo, nazwa) : nazwaSkr;
}

QString contractorRecord(const Contractor& contractor, const ContractorOptions& options) {
    // Without a name the identifying values stay empty; contact data is written regardless.
    const bool named = !contractor.Nazwa.isEmpty();
    const auto identity = [named](const QString& value) { return named ? value : QString(); };
    const QString code = contractorCode(options.ExportNIPjakoKodKontrah, contractor.NIP,
                                        contractor.Logo, contractor.Nazwa, contractor.NazwaSkr);

    QStringList fields;
    fields.reserve(31);
    fields << QString::number(contractorKind(contractor.Rodzaj)) << PoleTekst(code, 20)
           << PoleTekst(identity(contractor.NazwaSkr), 40)
           << PoleTekst(identity(contractor.Nazwa), 255)
           << PoleTekst(identity(contractor.Miejscowosc), 30)
           << PoleTekst(identity(contractor.KodPoczt), 6)
           << PoleTekst(identity(contractor.UlicaNumer), 50)
           << PoleTekst(identity(contractor.NIP), 20) << PoleTekst(identity(contractor.Regon), 20)
           << PoleTekst(contractor.Telefon, 255) << QString() << QString()
           << PoleTekst(contractor.Email, 255) << QString() << QString() << PoleTekst(u"", 255)
           << PoleTekst(u"", 255) << PoleTekst(contractor.Logo.left(10), 255);
    for (int i = 19; i <= 26; ++i) {
        fields << QString();
    }
    fields << PoleTekst(contractor.Konto, 255) << u"\"Polska\""_s << u"\"PL\""_s << u"0"_s;
    if (options.ExportKodKontrahISO) {
        const QString country = trimmedText(contractor.KodKraju);
        fields << (country.size() >= 2 ? PoleTekst(country, 2) : QString());
    }
    return fields.join(u',');
}

void EksportKontrahentow(ExportSource& source, const ContractorOptions& options, QIODevice& out) {
    SectionOutput section(out);
    section << namedSectionHead(u"KONTRAHENCI");
    source.forEachContractor([&](const Contractor& contractor) {
        section << contractorRecord(contractor, options) << u"\r\n";
    });
    section << u"\r\n";
    section.flush();
}

}  // namespace tallyport
