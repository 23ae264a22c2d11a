#pragma once

#include "config/HeaderKeys.h"
#include "support/DateTime.h"

#include <QByteArray>

namespace tallyport {

// The "[INFO]" block that opens the file: the format version, the `info` fields as stored, the
// period, the export date; in Windows-1250.
QByteArray NaglowekInfo(const HeaderKeys& keys, DateTime dataOd, DateTime dataDo,
                        DateTime exportDate);

}  // namespace tallyport
