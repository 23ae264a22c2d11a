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
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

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

// Every entry of the folder as "name: content", sorted; a folder reads "<folder>".
QStringList snapshot(const QString& folder) {
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot)) {
        found << entry.fileName() + u": "_s +
                     QString::fromUtf8(entry.isDir() ? QByteArray("<folder>")
                                                     : contentOf(entry.absoluteFilePath()));
    }
    found.sort();
    return found;
}

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return u"<no error>"_s;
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

// The export fits and its summary does not: the export fails and the earlier pair stays.
TEST_F(ExportFileOnFullDiskTest, SummaryThatDoesNotFitFailsTheExport) {
    {
        ExportFile earlier(exportPath());
        append(earlier, u"good export");
        earlier.commit(u"good summary");
    }
    disk.leaveFree(8 * 1024);

    EXPECT_EQ(messageOf([&] {
                  ExportFile file(exportPath());
                  append(file, QString(8 * 1024, u'a'));
                  file.commit(u"new summary");
              }),
              u"Błąd zapisu pliku \"%1\": No space left on device"_s.arg(summaryPath()));
    EXPECT_EQ(contentOf(exportPath()), "good export");
    EXPECT_EQ(contentOf(summaryPath()), "good summary");
    EXPECT_EQ(entries(disk.path()), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s, u"filler"_s}));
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

// In a shared folder anyone may plant names with the program's marks. An export touches its own
// two names and the leftovers of their own killed writers; nothing else, whatever its name says.
TEST(ExportFileTest, TouchesNothingButItsOwnNames) {
    const test::TempDir dir;
    const QStringList others = {
        u"budget.xlsx: budget"_s,
        u"budget.xlsx.tallyport-old-QWERTY: planted"_s,
        u"budget.xlsx.tallyport-tmp-QWERTY: planted"_s,
        u"important.txt.tallyport-pair-ZZZZZZ: important"_s,
        u"report.epp_INFO.tallyport-old-ABCDEF: report summary"_s,
        u"report.epp.tallyport-tmp-ABCDEF: report"_s,
        u"EX240301-0000_240331-2359_1.epp.tallyport-tmp-Ab12Cd: another period"_s,
        u"1.epp.backup: user's copy"_s,
        u"1.epp_INFO.stare1: user's copy"_s,
        u"1.epp.tallyport-tmp-Ab12Cd.x: user's copy"_s,
    };
    for (const QString& entry : others) {
        const qsizetype colon = entry.indexOf(u": ");
        dir.write(entry.first(colon), entry.sliced(colon + 2).toUtf8());
    }
    dir.write(u"1.epp.tallyport-tmp-Ab12Cd"_s, "left by a killed run");
    dir.write(u"1.epp_INFO.tallyport-tmp-Zz12Yy"_s, "left by a killed run");

    ExportFile file(dir.filePath(u"1.epp"_s));
    append(file, u"export");
    file.commit(u"summary");

    QStringList expected = others + QStringList{u"1.epp: export"_s, u"1.epp_INFO: summary"_s};
    expected.sort();
    EXPECT_EQ(snapshot(dir.path()), expected);
}

// A run killed while publishing leaves the earlier export with its summary moved aside, or the
// new export without a summary. The next export of that name puts the earlier summary back when
// the export was not replaced (its temporary file of the run still stands), removes it
// otherwise, and removes the killed run's temporary files, before it writes anything.
TEST(ExportFileTest, KilledPublishingLeavesOnePairOrTheNewExportAlone) {
    struct Case {
        const char* killed;
        QList<std::pair<QString, QByteArray>> onDisk;
        QByteArray exportAfter;
        QByteArray summaryAfter;  // empty: no summary
    };
    const QString aside = u"1.epp_INFO.tallyport-old-Run001"_s;
    const QString newExport = u"1.epp.tallyport-tmp-Run001"_s;
    const QString newSummary = u"1.epp_INFO.tallyport-tmp-Run001"_s;
    const QList<Case> cases = {
        {"before the summary was moved aside",
         {{u"1.epp"_s, "march"},
          {u"1.epp_INFO"_s, "march info"},
          {newExport, "april"},
          {newSummary, "april info"}},
         "march",
         "march info"},
        {"after the summary was moved aside",
         {{u"1.epp"_s, "march"},
          {aside, "march info"},
          {newExport, "april"},
          {newSummary, "april info"}},
         "march",
         "march info"},
        {"after the export was replaced",
         {{u"1.epp"_s, "april"}, {aside, "march info"}, {newSummary, "april info"}},
         "april",
         {}},
        {"after the new summary was put in",
         {{u"1.epp"_s, "april"}, {u"1.epp_INFO"_s, "april info"}, {aside, "march info"}},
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

    {
        ExportFile file(dir.filePath(u"1.epp"_s));
        append(file, u"april");
        EXPECT_THROW(file.commit(u"april info"), Error);
    }
    EXPECT_EQ(dir.read(u"1.epp_INFO"_s), "march info");
    EXPECT_EQ(entries(dir.path()), QStringList{u"1.epp_INFO"_s});
}

// A summary that cannot be written fails the export, as the export file itself would: the earlier
// pair, or the folder the user keeps at the summary's name, stays as it was.
TEST(ExportFileTest, SummaryThatCannotBeWrittenFailsTheExport) {
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> prepare;
        QString message;
    };
    const QList<Case> cases = {
        {"a read-only summary",
         [](const test::TempDir& dir) {
             dir.write(u"1.epp_INFO"_s, "march info");
             ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath(u"1.epp_INFO"_s)).constData(), 0444),
                       0);
         },
         u"Nie można utworzyć pliku \"%1\": Permission denied"_s},
        {"a folder at the summary's name",
         [](const test::TempDir& dir) {
             ASSERT_TRUE(QDir(dir.path()).mkpath(u"1.epp_INFO/inside"_s));
         },
         u"Błąd zapisu pliku \"%1\": Is a directory"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir dir;
        dir.write(u"1.epp"_s, "march");
        c.prepare(dir);
        const QStringList before = snapshot(dir.path());

        const QString path = dir.filePath(u"1.epp"_s);
        EXPECT_EQ(messageOf([&] {
                      ExportFile file(path);
                      append(file, u"april");
                      file.commit(u"april info");
                  }),
                  c.message.arg(ExportFile::summaryPath(path)));
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

}  // namespace
}  // namespace tallyport
