/*
 * Wraps an ordered map from lookup keys to row ids: 0 means no entry, and emplace leaves an
 * already stored id in place.
 */
#include "registry/TCacheRejestrID.h"

namespace tallyport {

qint64 TCacheRejestrID::GetID(const LookupKey& lookup) const {
    const auto found = m_ids.find(lookup);
    return found == m_ids.end() ? 0 : found->second;
}

void TCacheRejestrID::AddID(const LookupKey& lookup, qint64 id) {
    m_ids.emplace(lookup, id);
}

void TCacheRejestrID::DelID(const LookupKey& lookup) {
    m_ids.erase(lookup);
}

}  // namespace tallyport
