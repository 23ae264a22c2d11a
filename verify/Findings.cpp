/*
 * Counts every finding but holds only the first few in file order. add numbers each entry and now
 * and then prunes, which sorts by file, line and number and cuts the list to the kept count. first
 * prunes too, so what it returns is sorted and bounded.
 */
#include "verify/Findings.h"

#include <algorithm>

namespace tallyport {

namespace {

// The sequence number keeps findings on one line in the order they were added, since std::sort is
// not stable.
template <typename Entry>
bool inFileOrder(const Entry& a, const Entry& b) {
    if (a.finding.file != b.finding.file) {
        return a.finding.file < b.finding.file;
    }
    if (a.finding.line != b.finding.line) {
        return a.finding.line < b.finding.line;
    }
    return a.sequence < b.sequence;
}

}  // namespace

void Findings::add(FindingFile file, qsizetype line, FindingKind kind, const QString& reason) {
    m_entries.append({{file, line, kind, reason}, m_total++});
    // Findings arrive nearly in file order; sorting only now and then keeps adding cheap.
    if (m_entries.size() >= 2 * m_kept + 64) {
        prune();
    }
}

QList<Finding> Findings::first() const {
    prune();
    QList<Finding> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries) {
        result.append(entry.finding);
    }
    return result;
}

void Findings::prune() const {
    std::sort(m_entries.begin(), m_entries.end(), inFileOrder<Entry>);
    if (m_entries.size() > m_kept) {
        m_entries.resize(m_kept);
    }
}

}  // namespace tallyport
