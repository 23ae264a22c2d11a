#include "tests/common/QtPrinters.h"
#include "verify/EppLineReader.h"
#include "verify/SummaryFileCheck.h"

#include <QIODevice>

#include <gtest/gtest.h>

#include <cstring>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// A file made up as it is read and never held whole: `count` bytes of `fill`, then `tail`. It
// notes the most bytes asked of it at once and how many it gave.
class GeneratedFile final : public QIODevice {
public:
    GeneratedFile(char fill, qint64 count, QByteArray tail)
        : m_fill(fill), m_count(count), m_tail(std::move(tail)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 largestRead() const { return m_largestRead; }
    qint64 given() const { return m_given; }
    qint64 total() const { return m_count + m_tail.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        m_largestRead = qMax(m_largestRead, maxSize);
        const qint64 fill = qBound<qint64>(0, m_count - m_given, maxSize);
        std::memset(data, m_fill, fill);
        m_given += fill;
        const qint64 tail = qMin<qint64>(total() - m_given, maxSize - fill);
        std::memcpy(data + fill, m_tail.constData() + (m_given - m_count), tail);
        m_given += tail;
        return fill + tail;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    char m_fill;
    qint64 m_count;
    QByteArray m_tail;
    qint64 m_largestRead = 0;
    qint64 m_given = 0;
};

constexpr qsizetype kLimit = EppLineReader::kMaxLineLength;
constexpr qint64 kHuge = 64 * 1024 * 1024;

// A line of any length costs the reader one piece of the file at a time and the limit's worth of
// the line: a longer one is reported at its number, handed on cut, and the lines after it read
// as they are.
TEST(BoundedReadingTest, ALineLongerThanAnyRecordIsReportedAndCut) {
    const struct {
        const char* name;
        char fill;
        qint64 count;
        QByteArray tail;
        QList<qsizetype> lengths;  // of the lines handed on
        QList<std::pair<qsizetype, FindingKind>> findings;
    } cases[] = {
        {"zeros without a line end",
         '\0',
         kHuge,
         {},
         {kLimit},
         {{1, FindingKind::LineEnd}, {1, FindingKind::LineEnd}, {1, FindingKind::Encoding}}},
        {"a long line, then a record",
         'A',
         kHuge,
         "\r\n[INFO]\r\n",
         {kLimit, 6},
         {{1, FindingKind::LineEnd}}},
        {"a line just as long as the limit", 'A', kLimit, "\r\n\r\n", {kLimit, 0}, {}},
        {"a line a byte longer", 'A', kLimit + 1, "\r\n", {kLimit}, {{1, FindingKind::LineEnd}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratedFile file(c.fill, c.count, c.tail);
        Findings findings;
        EppLineReader reader(file, findings, FindingFile::Export);
        QList<qsizetype> lengths;
        while (const std::optional<QString> line = reader.next()) {
            lengths << line->size();
        }
        EXPECT_EQ(lengths, c.lengths);
        QList<std::pair<qsizetype, FindingKind>> found;
        for (const Finding& finding : findings.first()) {
            found.append({finding.line, finding.kind});
        }
        EXPECT_EQ(found, c.findings);
        EXPECT_EQ(file.given(), file.total());
        EXPECT_LE(file.largestRead(), EppLineReader::kPieceSize);
    }
}

// A summary has seven lines: one of any length is read within the bound, and past an eighth
// nothing more of the file is read.
TEST(BoundedReadingTest, ASummaryIsReadNoFurtherThanItsEighthLine) {
    const struct {
        const char* name;
        char fill;
        bool readToTheEnd;
        qsizetype line;
        QString reason;  // among the findings
    } cases[] = {
        {"one huge line", 'A', true, 1,
         u"wiersz ma 67108864 bajtów, więcej niż 65536: sprawdzono tylko jego początek"_s},
        {"countless empty lines", '\n', false, 8, u"podsumowanie ma więcej niż 7 wierszy"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratedFile summary(c.fill, kHuge, {});
        Findings findings;
        checkSummaryFile(summary, u"1.epp"_s, ExportFileFacts(), findings);
        QStringList found;
        for (const Finding& finding : findings.first()) {
            if (finding.line == c.line) {
                found << finding.reason;
            }
        }
        EXPECT_TRUE(found.contains(c.reason)) << found.join(u'\n').left(500).toStdString();
        EXPECT_EQ(summary.given() == summary.total(), c.readToTheEnd);
        EXPECT_LE(summary.largestRead(), EppLineReader::kPieceSize);
    }
}

}  // namespace
}  // namespace tallyport
