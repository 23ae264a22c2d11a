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

// A run killed while publishing leaves a trail of marked names; the next export into the folder
// puts back the earlier pair or completes the new one, whichever the trail shows, before it
// writes anything.
TEST(ExportFileTest, HalfPublishedPairIsRepairedToOnePair) {
    struct Case {
        const char* killed;
        QList<std::pair<QString, QByteArray>> onDisk;
        QByteArray exportAfter;
        QByteArray summaryAfter;  // empty: no summary
    };
    const QString old = u"1.epp_INFO.tallyport-old-Run001"_s;
    const QString none = u"1.epp_INFO.tallyport-none-Run001"_s;
    const QString newExport = u"1.epp.tallyport-pair-Run001"_s;
    const QString newSummary = u"1.epp_INFO.tallyport-pair-Run001"_s;
    const QList<Case> cases = {
        {"before the summary was set aside",
         {{u"1.epp"_s, "march"},
          {u"1.epp_INFO"_s, "march info"},
          {newExport, "april"},
          {newSummary, "april info"}},
         "march",
         "march info"},
        {"after the summary was set aside",
         {{u"1.epp"_s, "march"},
          {old, "march info"},
          {newExport, "april"},
          {newSummary, "april info"}},
         "march",
         "march info"},
        {"after the export's rename",
         {{u"1.epp"_s, "april"}, {old, "march info"}, {newSummary, "april info"}},
         "april",
         "april info"},
        {"after the export's rename, with no earlier summary",
         {{u"1.epp"_s, "april"}, {none, {}}, {newSummary, "april info"}},
         "april",
         "april info"},
        {"after the export's rename, with no new summary",
         {{u"1.epp"_s, "april"}, {old, "march info"}},
         "april",
         {}},
        {"after both renames",
         {{u"1.epp"_s, "april"}, {u"1.epp_INFO"_s, "april info"}, {old, "march info"}},
         "april",
         "april info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        const test::TempDir dir;
        for (const auto& [name, content] : c.onDisk) {
            dir.write(name, content);
        }
        { const ExportFile next(dir.filePath(u"1.epp"_s)); }

        EXPECT_EQ(dir.read(u"1.epp"_s), c.exportAfter);
        QStringList expected{u"1.epp"_s};
        if (!c.summaryAfter.isEmpty()) {
            EXPECT_EQ(dir.read(u"1.epp_INFO"_s), c.summaryAfter);
            expected << u"1.epp_INFO"_s;
        }
        EXPECT_EQ(entries(dir.path()), expected);
    }
}

// A folder at the export's name refuses the rename: the earlier summary stays where it was.
TEST(ExportFileTest, ExportThatCannotReplaceItsNameKeepsTheEarlierSummary) {
    const test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"1.epp/inside"_s));
    dir.write(u"1.epp_INFO"_s, "march info");

    ExportFile file(dir.filePath(u"1.epp"_s));
    append(file, u"april");
    EXPECT_THROW(file.commit(u"april info"), Error);

    EXPECT_EQ(dir.read(u"1.epp_INFO"_s), "march info");
    EXPECT_EQ(entries(dir.path()), QStringList{u"1.epp_INFO"_s});
}

// A folder at the summary's name is the user's: the export stands beside it, the folder stays.
TEST(ExportFileTest, FolderAtTheSummarysNameStays) {
    const test::TempDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"1.epp_INFO/inside"_s));

    ExportFile file(dir.filePath(u"1.epp"_s));
    append(file, u"april");
    file.commit(u"april info");

    EXPECT_EQ(dir.read(u"1.epp"_s), "april");
    EXPECT_TRUE(QFileInfo(dir.filePath(u"1.epp_INFO/inside"_s)).isDir());
    EXPECT_EQ(entries(dir.path()), QStringList{u"1.epp"_s});
}

}  // namespace
}  // namespace tallyport
