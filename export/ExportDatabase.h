#pragma once

#include "support/Money.h"

namespace tallyport {

// What an export run reads from the central database besides the period's rows.
class ExportDatabase {
public:
    virtual ~ExportDatabase() = default;

    // The schema version, a fixed-point number with four decimals (1.77 is 1.7700).
    virtual Money schemaVersion() = 0;
};

}  // namespace tallyport
