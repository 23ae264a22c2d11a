#pragma once

#include <QList>
#include <QString>

namespace tallyport {

// What kind of fault a finding reports: the tests and the reader of a report sort by it.
enum class FindingKind {
    Encoding,    // bytes that are not Windows-1250 text
    LineEnd,     // a line end other than CR LF, none at the end, or none within a record's length
    Grammar,     // blocks, quotes and the shapes of fields
    FieldCount,  // a record with more or fewer fields than its kind has
    Sum,         // totals that disagree with the rows they sum
    Reference,   // a document, contractor or list entry named but absent, or named twice
    Summary,     // the summary file disagrees with the export file
};

// Which of the two checked files a finding is in.
enum class FindingFile { Export, Summary };

struct Finding {
    FindingFile file = FindingFile::Export;
    qsizetype line = 0;  // 1-based
    FindingKind kind = FindingKind::Grammar;
    QString reason;  // short, in Polish
};

// Every finding is counted; only the first `kept` in file order are held, so that a file broken
// on every line costs no more memory than a sound one.
class Findings {
public:
    explicit Findings(qsizetype kept = 100) : m_kept(kept) {}

    void add(FindingFile file, qsizetype line, FindingKind kind, const QString& reason);
    void add(qsizetype line, FindingKind kind, const QString& reason) {
        add(FindingFile::Export, line, kind, reason);
    }

    qsizetype total() const { return m_total; }
    bool isEmpty() const { return m_total == 0; }
    // The first findings in file order (the export file before its summary, then by line; the
    // order they were found in within a line), at most `kept`.
    QList<Finding> first() const;

private:
    struct Entry {
        Finding finding;
        qsizetype sequence;
    };
    void prune() const;

    qsizetype m_kept;
    qsizetype m_total = 0;
    mutable QList<Entry> m_entries;
};

}  // namespace tallyport
