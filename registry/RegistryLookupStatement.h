#pragma once

#include <QString>

namespace tallyport {

// What the last element of a looked-up path must be; the elements above it are always keys.
enum class EntryKind { Key, Value, Any };

// The columns every lookup returns, in this order.
inline constexpr int kLookupColumnCount = 11;

// The self-join that finds the entry at the end of a path of `depth` names: one copy of REJESTR
// per element, each the child of the one above, the top one under the root. Element i's name is
// the parameter ":NAME<i>", compared upper-cased; names never enter the text, so the text
// depends only on the depth and the kind.
QString lookupStatement(int depth, EntryKind lastKind);

// The same columns of the row with the id ":ID", for a lookup whose row id is known.
QString lookupByIdStatement();

// The parameter of element i.
QString lookupNameParameter(int index);

}  // namespace tallyport
