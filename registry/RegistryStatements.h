#pragma once

#include "registry/RegistryEntry.h"
#include "sql/TOraQuery.h"
#include "sql/TOraSQL.h"

#include <array>

namespace tallyport {

class TOraSession;

// The registry store's statements other than its lookups, each with its text and settings.
// Every change runs with auto-commit.
struct RegistryStatements {
    RegistryStatements();

    void SetSession(TOraSession* session);
    void closeQueries();

    TOraQuery childIds;          // :ID
    TOraQuery valueNames;        // of the values under the key :ID
    TOraQuery workstationNames;  // the entries under every key named WORKSTATIONS
    TOraQuery readComment;       // :ID
    TOraSQL insert;              // every column but DATAB; the assigned id comes back in :ID
    std::array<TOraSQL, kDataColumns.size()> updates;  // by kDataColumns: :datatype, :value, :id
    TOraSQL writeComment;                              // :KOMENTARZ, :ID
    TOraSQL rename;                                    // :NAME, :ID
    TOraSQL setSecurityLevel;                          // :LEVEL, :ID
    TOraSQL deleteRow;                                 // :ID
    TOraSQL oraSql;                                    // set by the caller
};

}  // namespace tallyport
