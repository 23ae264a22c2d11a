#pragma once

#include <QStringView>

#include <optional>

namespace tallyport {

// The named sections that follow the documents, in the order the file holds them.
enum class EppSection { Kontrahenci, DatyZakonczenia, WymagalnoscMpp, ZnacznikiJpk, Ksef };

// The section's name as its head line writes it, without the quotes.
QStringView sectionName(EppSection section);
// The section a head line's name (without quotes) names; nothing for another name.
std::optional<EppSection> sectionNamed(QStringView name);

}  // namespace tallyport
