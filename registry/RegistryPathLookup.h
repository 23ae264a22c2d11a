#pragma once

#include "registry/RegistryEntry.h"
#include "registry/TCacheRejestrID.h"
#include "sql/access/TOraQuery.h"

#include <QStringList>

#include <optional>

namespace tallyport {

class TOraSession;

// What the last element of a looked-up path must be; the elements above it are always keys.
enum class EntryKind { Key, Value, Any };

// Finds entries of table REJESTR by the names of their path, each element the child of the one
// before and the first directly under the root. Names match without regard to case by Unicode
// rules applied here, never by the engine's upper(): its result depends on the server's locale
// (a PostgreSQL database with LC_CTYPE C upper-cases ASCII letters only, so "Łódź" would never
// be found again). Where a path's rows were found once, their last id is kept, and looking the
// same path and kind up again is one primary-key select; a kept id whose row has gone (deleted by
// any session) is looked up afresh. Database errors are raised.
class RegistryPathLookup {
public:
    RegistryPathLookup();

    void SetSession(TOraSession* session);
    void Close();

    // The entry at the end of `names`, which must not be empty.
    std::optional<RegistryEntry> find(const QStringList& names, EntryKind lastKind);
    // The child of that kind and name of the key `parentId` (0: the root); the first made when
    // several match.
    std::optional<RegistryEntry> findChild(qint64 parentId, const QString& name, EntryKind kind);
    // Forgets every kept id: a renamed key would otherwise still be found under its old name.
    void forgetAll() { m_rowIds.Clear(); }

private:
    std::optional<RegistryEntry> findById(qint64 id);

    TOraQuery m_children;         // of one parent, of one kind
    TOraQuery m_childrenAnyKind;  // of one parent
    TOraQuery m_byId;
    TCacheRejestrID m_rowIds;
};

}  // namespace tallyport
