#pragma once

#include "source/ExportSource.h"
#include "support/Money.h"

#include <memory>

namespace tallyport {

// What an export run reads from the central database.
class ExportDatabase {
public:
    virtual ~ExportDatabase() = default;

    // The schema version, a fixed-point number with four decimals (1.77 is 1.7700).
    virtual Money schemaVersion() = 0;
    // The source queries for one run; the run sets the period.
    virtual std::unique_ptr<ExportSource> openSource() = 0;
};

}  // namespace tallyport
