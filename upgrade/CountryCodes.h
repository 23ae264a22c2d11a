#pragma once

#include <QStringList>

namespace tallyport {

// The two-letter codes of every country (ISO 3166-1 alpha-2), in alphabetical order: the list
// the registry's "KodyKrajow" holds for the contractors' country field.
QStringList countryCodes();

}  // namespace tallyport
