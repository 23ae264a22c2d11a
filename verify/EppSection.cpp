/*
 * Maps each section of the export file to the name its head line writes, and back again.
 * sectionNamed tries each entry of kSections against sectionName, so a name must match exactly,
 * case included.
 */
#include "verify/EppSection.h"

namespace tallyport {

namespace {

constexpr EppSection kSections[] = {EppSection::Kontrahenci, EppSection::DatyZakonczenia,
                                    EppSection::WymagalnoscMpp, EppSection::ZnacznikiJpk,
                                    EppSection::Ksef};

}  // namespace

QStringView sectionName(EppSection section) {
    switch (section) {
        case EppSection::Kontrahenci:
            return u"KONTRAHENCI";
        case EppSection::DatyZakonczenia:
            return u"DATYZAKONCZENIA";
        case EppSection::WymagalnoscMpp:
            return u"WYMAGALNOSCMPP";
        case EppSection::ZnacznikiJpk:
            return u"DOKUMENTYZNACZNIKIJPKVAT";
        case EppSection::Ksef:
            return u"DOKUMENTYKSEF";
    }
    // Reached only for a value that no case names.
    return {};
}

std::optional<EppSection> sectionNamed(QStringView name) {
    for (const EppSection section : kSections) {
        if (name == sectionName(section)) {
            return section;
        }
    }
    return std::nullopt;
}

}  // namespace tallyport
