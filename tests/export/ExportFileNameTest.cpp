/*
 * Tests exportFileName, which joins the folder, a trimmed prefix, optional period stamps and the
 * issue into a .epp path, and which throws Error for an empty folder or a prefix unfit for a file
 * name.
 */
#include "export/ExportFileName.h"

#include "support/Error.h"
#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(ExportFileNameTest, BuildsTheNameFromFolderPrefixPeriodAndIssue) {
    const DateTime from = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    const DateTime to =
        DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
    // The stamps are the start and end as YYMMDD-HHMM, so 31 March 23:59:59.999 prints as
    // 240331-2359. A trailing slash on the folder is not doubled, and the prefix loses its
    // surrounding whitespace.
    const struct {
        const char16_t* folder;
        const char16_t* prefix;
        bool stamps;
        const char16_t* expected;
    } cases[] = {
        {u"/out", u"EX", true, u"/out/EX240301-0000_240331-2359_1.epp"},
        {u"/out/", u"EX", true, u"/out/EX240301-0000_240331-2359_1.epp"},
        {u"/out", u"", false, u"/out/1.epp"},
        {u"/out", u" \tEX \r\n", false, u"/out/EX1.epp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportFileName(QString::fromUtf16(c.folder), QString::fromUtf16(c.prefix),
                                 c.stamps, from, to, u"1"_s),
                  QStringView(c.expected));
    }
}

// An empty folder would put the file in the root folder; a prefix that is not a name would
// write another file than the one named, or none.
TEST(ExportFileNameTest, RefusesAnEmptyFolderAndAPrefixNoFileNameMayHold) {
    const DateTime day = DateTime::fromDate(QDate(2024, 3, 1));
    EXPECT_THROW(exportFileName(QString(), u"EX"_s, false, day, day, u"1"_s), Error);
    // A tab inside the prefix is refused, while the leading and trailing whitespace in the earlier
    // table is only trimmed away. Each refusal's message names PrefixFileName.
    for (const QString& prefix : {u"a\0b"_s, u"a/b"_s, u"a\\b"_s, u"a:b"_s, u"a*"_s, u"a\tb"_s}) {
        try {
            exportFileName(u"/out"_s, prefix, false, day, day, u"1"_s);
            ADD_FAILURE() << "accepted " << prefix.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(u"PrefixFileName"_s));
        }
    }
}

}  // namespace
}  // namespace tallyport
