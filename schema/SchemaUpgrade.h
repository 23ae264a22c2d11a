#pragma once

namespace tallyport {

class TOraSession;

// The schema upgrade that the main module's version check may run; versions are written as
// major × 1000 + minor (2.128 is 2128).
class SchemaUpgrade {
public:
    virtual ~SchemaUpgrade() = default;
    // Walks the schema from `fromVersion` to `toVersion` step by step.
    virtual void UpgradeStructures(TOraSession& session, int fromVersion, int toVersion) = 0;
    // The idempotent column and index adjustments that follow every version check.
    virtual void AlterTables(TOraSession& session) = 0;
};

}  // namespace tallyport
