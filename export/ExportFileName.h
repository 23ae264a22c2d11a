#pragma once

#include "support/DateTime.h"

#include <QString>

namespace tallyport {

// Full path of the export file: the folder with a delimiter, the trimmed prefix, the period
// stamps "YYMMDD-hhnn_YYMMDD-hhnn_" when asked for, the issue number and ".epp".
// Throws Error for an empty folder and for a prefix holding a character no file name may hold
// (control characters, path delimiters, < > : " | ? *).
QString exportFileName(const QString& directory, const QString& prefix, bool withPeriodStamps,
                       DateTime dataOd, DateTime dataDo, const QString& nrEmisji);

}  // namespace tallyport
