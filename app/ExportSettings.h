#pragma once

#include "support/DateTime.h"

#include <QString>

namespace tallyport {

class TRegAccess;

// The export's values in the global registry, key "Rewizor": the output folder and the end of
// the last exported period.
namespace rewizor {

// Written once so that other programs of the family find the value: 1980-01-01 00:00:00.
void ensureLastExportDate(TRegAccess& globalRegistry);
// The stored output folder, "." when none.
QString outputDir(TRegAccess& globalRegistry);
// After an export: the folder always; the period's end only when the export succeeded, so that
// a failed run never reads as an exported period. False when a value could not be stored.
bool storeExport(TRegAccess& globalRegistry, const QString& directory, DateTime dataDo,
                 bool succeeded);

}  // namespace rewizor
}  // namespace tallyport
