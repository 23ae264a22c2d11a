/*
 * Builds contractor codes and the records of the KONTRAHENCI section. KodKontrahenta tries the tax
 * number, then the short code, then the name, each reduced to digits and A to Z. contractorCode
 * adds the empty-name rule and the option, and document headers use it too. contractorRecord
 * encodes one contractor's fields through EdiRecord. EksportKontrahentow streams one record per
 * contractor from the source into a SectionOutput.
 */
#include "export/ContractorSection.h"

#include "export/EdiRecord.h"
#include "export/SectionOutput.h"
#include "support/Text.h"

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

// Maps the source's kind value to the record's first field: 1 stays 1, 2 and 4 become 2, and any
// other value becomes 0.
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

// Example: nip "pl 123-456-78-90" reduces to "PL1234567890", 12 characters, and is accepted. Nip
// "123" gives 3 characters and is rejected, so the logo is tried, and it must reduce to exactly 11
// characters.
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
        // The name's last 20 characters are kept with no length test, so the name's result is
        // final even when it is empty.
        code = codeCharacters(nazwa).right(kCodeLength);
    }
    // Returns whatever the last attempt left: with nip "123" and an empty logo and name, the
    // result is "123". A long tax-number result is cut to 20 characters here.
    return code.left(kCodeLength);
}

QString contractorCode(bool fromTaxNumber, const QString& nip, const QString& logo,
                       const QString& nazwa, const QString& nazwaSkr) {
    if (nazwa.isEmpty()) {
        return {};
    }
    return fromTaxNumber ? KodKontrahenta(nip, logo, nazwa) : nazwaSkr;
}

QByteArray contractorRecord(const Contractor& contractor, const ContractorOptions& options) {
    // Without a name the identifying values stay empty; contact data is written regardless.
    const bool named = !contractor.Nazwa.isEmpty();
    const auto identity = [named](QStringView value) { return named ? value : QStringView(); };
    const QString code = contractorCode(options.ExportNIPjakoKodKontrah, contractor.NIP,
                                        contractor.Logo, contractor.Nazwa, contractor.NazwaSkr);

    QByteArray record;
    EdiRecord fields(record);
    // Fields go out in file order; the empty fields and fixed quoted texts hold the positions
    // between data fields.
    fields.number(contractorKind(contractor.Rodzaj))
        .tekst(code, 20)
        .tekst(identity(contractor.NazwaSkr), 40)
        .tekst(identity(contractor.Nazwa), 255)
        .tekst(identity(contractor.Miejscowosc), 30)
        .tekst(identity(contractor.KodPoczt), 6)
        .tekst(identity(contractor.UlicaNumer), 50)
        .tekst(identity(contractor.NIP), 20)
        .tekst(identity(contractor.Regon), 20)
        .tekst(contractor.Telefon, 255)
        .empty()
        .empty()
        .tekst(contractor.Email, 255)
        .empty()
        .empty()
        .bytes("\"\"")
        .bytes("\"\"")
        .tekst(QStringView(contractor.Logo).left(10), 255);
    // Eight empty fields come before the account field.
    for (int i = 19; i <= 26; ++i) {
        fields.empty();
    }
    fields.tekst(contractor.Konto, 255).bytes("\"Polska\"").bytes("\"PL\"").bytes("0");
    // The country field is added only with the option. A code shorter than two characters after
    // trimming still takes its place, as an empty field.
    if (options.ExportKodKontrahISO) {
        const QString country = trimmedText(contractor.KodKraju);
        if (country.size() >= 2) {
            fields.tekst(country, 2);
        } else {
            fields.empty();
        }
    }
    return record;
}

void EksportKontrahentow(ExportSource& source, const ContractorOptions& options, QIODevice& out) {
    SectionOutput section(out);
    // Records follow the section head one per line, each ended by CR LF, and a blank line closes
    // the section.
    section << namedSectionHead("KONTRAHENCI");
    source.forEachContractor([&](const Contractor& contractor) {
        section << contractorRecord(contractor, options) << "\r\n";
    });
    section << "\r\n";
    section.flush();
}

}  // namespace tallyport
