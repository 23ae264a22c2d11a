#pragma once

#include "registry/RegistryEntry.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"

#include <array>

namespace tallyport {

class TOraSession;

// The registry store's statements other than its lookups, each with its text and settings.
// Every change runs with auto-commit.
struct RegistryStatements {
    RegistryStatements();

    void SetSession(TOraSession* session);
    void closeQueries();

    // The insert of a row with every column but DATAB, ID among them or left to the database.
    static QString insertText(bool withId);

    TOraQuery childIds;          // :ID
    TOraQuery valueNames;        // of the values under the key :ID
    TOraQuery workstationNames;  // the entries under every key named WORKSTATIONS
    TOraQuery readComment;       // :ID
    TOraQuery insertedId;        // :PARENTKEYID, :NAME, :KEYTYPE
    TOraSQL insert;              // every column but DATAB, ID as insertText says
    std::array<TOraSQL, kDataColumns.size()> updates;  // by kDataColumns: :datatype, :value, :id
    TOraSQL writeComment;                              // :KOMENTARZ, :ID
    TOraSQL rename;                                    // :NAME, :ID
    TOraSQL setSecurityLevel;                          // :LEVEL, :ID
    TOraSQL deleteRow;                                 // :ID
    TOraSQL oraSql;                                    // set by the caller
};

}  // namespace tallyport
