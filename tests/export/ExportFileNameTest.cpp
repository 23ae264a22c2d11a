#include "export/ExportFileName.h"

#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(ExportFileNameTest, BuildsTheNameFromFolderPrefixPeriodAndIssue) {
    const DateTime from = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    const DateTime to =
        DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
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
        {u"", u"", false, u"/1.epp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportFileName(QString::fromUtf16(c.folder), QString::fromUtf16(c.prefix),
                                 c.stamps, from, to, u"1"_s),
                  QStringView(c.expected));
    }
}

}  // namespace
}  // namespace tallyport
