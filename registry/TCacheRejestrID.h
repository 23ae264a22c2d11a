#pragma once

#include <QStringList>

#include <map>

namespace tallyport {

// The row ids found by earlier lookups, so that a repeated lookup becomes a primary-key select.
// A lookup is keyed on the kind of entry it wants together with the names of its path: two
// lookups differing in either never share an id.
class TCacheRejestrID {
public:
    using LookupKey = QStringList;  // the kind, then the names in order

    // The id stored for the lookup, or 0.
    qint64 GetID(const LookupKey& lookup) const;
    // Keeps the first id stored for a lookup.
    void AddID(const LookupKey& lookup, qint64 id);
    void DelID(const LookupKey& lookup);
    void Clear() { m_ids.clear(); }

private:
    std::map<LookupKey, qint64> m_ids;
};

}  // namespace tallyport
