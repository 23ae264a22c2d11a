#pragma once

#include "config/IniFile.h"

#include <QString>

namespace tallyport {

// The category text of a document kind (`aTypDok`) and second value (`aSposZap`: the payment
// form type for sales documents, the variant for cash documents), from section
// "Kategorie Dokumentow". Reads the file on every call; a pair no key belongs to gives "".
QString RewizorKategoriaDok(const IniFile& ini, int aTypDok, int aSposZap);

}  // namespace tallyport
