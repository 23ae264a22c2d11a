#pragma once

#include "config/IniFile.h"
#include "support/DateTime.h"

#include <QString>

namespace tallyport {

// The "[INFO]" block that opens the file: the format version, the `info` fields as stored, the
// period, the export date. Creates or migrates the header keys first; a refused write throws.
QString NaglowekInfo(const IniFile& ini, DateTime dataOd, DateTime dataDo, DateTime exportDate);

}  // namespace tallyport
