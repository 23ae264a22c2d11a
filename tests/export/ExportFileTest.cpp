#include "export/ExportFile.h"
#include "export/SectionOutput.h"
#include "support/Error.h"
#include "support/FolderLock.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tallyport {
namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes as the sections do, with their error path.
void append(ExportFile& file, QStringView text) {
    SectionOutput output(file.device());
    output << text;
    output.flush();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// An export on a file system that fills up.
class ExportFileOnFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.available()) {
            GTEST_SKIP() << disk.reason().toStdString();
        }
    }

    QString exportPath() const { return disk.filePath(u"1.epp"_s); }
    QString summaryPath() const { return ExportFile::summaryPath(exportPath()); }

    test::SmallFileSystem disk{64 * 1024};
};

// Only the last block does not fit: the run fails with the reason and the earlier pair stays.
TEST_F(ExportFileOnFullDiskTest, CutOffExportIsNeverPublished) {
    {
        ExportFile earlier(exportPath());
        append(earlier, u"good export");
        earlier.commit(u"good summary");
    }
    disk.leaveFree(32 * 1024);

    try {
        ExportFile file(exportPath());
        append(file, QString(28 * 1024, u'a'));
        append(file, QString(8 * 1024, u'b'));
        file.commit(u"new summary");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().endsWith(u": No space left on device"_s))
            << error.message().toStdString();
    }
    EXPECT_EQ(contentOf(exportPath()), "good export");
    EXPECT_EQ(contentOf(summaryPath()), "good summary");
    EXPECT_EQ(entries(disk.path()), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s, u"filler"_s}));
}

// The export fits exactly and the summary does not: the export counts, no summary is left.
TEST_F(ExportFileOnFullDiskTest, SummaryThatDoesNotFitLeavesNone) {
    disk.leaveFree(8 * 1024);

    ExportFile file(exportPath());
    append(file, QString(8 * 1024, u'a'));
    file.commit(u"summary");

    EXPECT_EQ(contentOf(exportPath()).size(), 8 * 1024);
    EXPECT_EQ(entries(disk.path()), (QStringList{u"1.epp"_s, u"filler"_s}));
}

// Links planted at the final names in a shared folder are replaced, their targets untouched.
TEST(ExportFileTest, LinksAtTheFinalNamesAreNotFollowed) {
    const test::TempDir dir;
    dir.write(u"victim"_s, "keep me");
    const QString path = dir.filePath(u"1.epp"_s);
    ASSERT_TRUE(QFile::link(dir.filePath(u"victim"_s), path));
    ASSERT_TRUE(QFile::link(dir.filePath(u"victim"_s), ExportFile::summaryPath(path)));

    ExportFile file(path);
    append(file, u"export");
    file.commit(u"summary");

    EXPECT_EQ(dir.read(u"victim"_s), "keep me");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(dir.read(u"1.epp"_s), "export");
    EXPECT_EQ(dir.read(u"1.epp_INFO"_s), "summary");
}

// Another run publishing into the folder is waited for; the pair then comes from one run.
TEST(ExportFileTest, CommitWaitsForTheFolderLock) {
    const test::TempDir dir;
    dir.write(u"1.epp"_s, "march");
    dir.write(u"1.epp_INFO"_s, "march summary");
    auto otherRun = std::make_unique<FolderLock>(dir.path(), 0ms);

    std::atomic<bool> committed = false;
    std::thread april([&] {
        ExportFile file(dir.filePath(u"1.epp"_s));
        append(file, u"april");
        file.commit(u"april summary");
        committed = true;
    });
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(committed);
    EXPECT_EQ(dir.read(u"1.epp"_s), "march");
    EXPECT_EQ(dir.read(u"1.epp_INFO"_s), "march summary");

    otherRun.reset();
    april.join();
    EXPECT_EQ(dir.read(u"1.epp"_s), "april");
    EXPECT_EQ(dir.read(u"1.epp_INFO"_s), "april summary");
    EXPECT_EQ(entries(dir.path()), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
}

// Killed runs of other periods left temporary files: the next export removes those, and nothing
// else: neither what only looks like a temporary name nor the leftover of another kind of file.
TEST(ExportFileTest, RemovesLeftoversOfKilledExportsOfAnyPeriodOnly) {
    const test::TempDir dir;
    const QStringList kept = {u"1.epp.backup"_s, u"1.epp_INFO.stare1"_s, u"marzec.epp.kopia1"_s,
                              u"notes.txt.tallyport-tmp-Ab12Cd"_s};
    for (const QString& name :
         kept + QStringList{u"EX240301-0000_240331-2359_1.epp.tallyport-tmp-Ab12Cd"_s,
                            u"EX240301-0000_240331-2359_1.epp_INFO.tallyport-tmp-Zz12Yy"_s}) {
        dir.write(name, "left over");
    }
    ExportFile file(dir.filePath(u"1.epp"_s));
    append(file, u"export");
    file.commit(u"summary");
    QStringList expected = kept + QStringList{u"1.epp"_s, u"1.epp_INFO"_s};
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
}

}  // namespace
}  // namespace tallyport
