/*
 * Drives TdmExportRewizor through whole runs against an in-memory database double and a temporary
 * folder. It checks the bytes of the export file and its _INFO summary, the file's name, and what
 * is left in the output folder after success, failure and cancel. FakeDatabase hands each run a
 * copy of its MemorySource, and can fail the schema-version read or run a hook as the source
 * opens. run() builds a fresh engine with a fixed clock on each call, so a test can change
 * tallyport.ini or the database between runs. The observer's progress, phase and cancel callbacks
 * record or steer the run from inside it.
 */
#include "export/ExportCancelled.h"
#include "export/TdmExportRewizor.h"
#include "sql/EOraError.h"
#include "support/Error.h"
#include "support/FolderLock.h"
#include "support/Text.h"
#include "tests/common/TempDir.h"
#include "tests/export/MemorySource.h"

#include <QDir>

#include "tests/common/QtPrinters.h"
#include "tests/common/Values.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// While failing is set, schemaVersion throws an Error worded as a lost connection. openSource
// calls onOpen before building the source, so a hook can throw there, or change files at the
// moment the run starts reading. Each call copies source into a new MemorySource.
class FakeDatabase : public ExportDatabase {
public:
    Money schemaVersion() override {
        if (failing) {
            throw Error(u"ORA-03113: end-of-file on communication channel"_s);
        }
        return Money::fromUnits(17700);
    }
    std::unique_ptr<ExportSource> openSource() override {
        if (onOpen) {
            // An exception from the hook leaves openSource before any source exists, as a failing
            // query would.
            onOpen();
        }
        return std::make_unique<test::MemorySource>(source);
    }
    bool failing = false;
    std::function<void()> onOpen;
    test::MemorySource source;
};

using test::at;

// The run with the database sections switched off: header block, trailing sections, summary.
class ExportRunTest : public ::testing::Test {
protected:
    // The output folder's name carries a non-ASCII letter, so the summary's path line shows its
    // Windows-1250 encoding. The ini written here is what every test starts from unless it
    // overwrites it.
    void SetUp() override {
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"wyjście"_s));
        output = dir.filePath(u"wyjście"_s);
        dir.write(u"tallyport.ini"_s,
                  "[Zadania]\r\nEksportowacDokRozch=0\r\nEksportowacKontrah=0\r\n");
    }

    // The period runs from dataOd to 2024-03-31 23:59:59.999, so a dataOd such as 2024-04-01 makes
    // a reversed period. exportFilename is copied only when RunExport returns, so after a throw it
    // keeps the previous run's value.
    void run(const QString& folder, const ExportObserver& observer = {},
             DateTime dataOd = at(2024, 3, 1)) {
        TdmExportRewizor engine(dir.filePath(u"tallyport.ini"_s), database,
                                [] { return at(2024, 4, 2, 10, 15); });
        engine.Directory = folder;
        engine.NrEmisji = u"1"_s;
        engine.DataOd = dataOd;
        engine.DataDo = at(2024, 3, 31, 23, 59, 59, 999);
        engine.RunExport(observer);
        exportFilename = engine.ExportFilename;
    }

    QByteArray fileBytes(const QString& path) const {
        QFile file(path);
        // A marker instead of an empty array, so a missing file never compares equal to an empty
        // expected content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList outputEntries() const {
        // Hidden files are listed so a lock or temporary file left behind shows up. Name order
        // makes the list comparable, with ".tallyport.lock" sorting before "1.epp".
        return QDir(output).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }

    test::TempDir dir;
    FakeDatabase database;
    QString output;
    QString exportFilename;
};

// With both sections off, the summary holds the path line, two empty lines and zero totals.
TEST_F(ExportRunTest, WritesHeaderBlockAndSummary) {
    run(output);

    // The name is NrEmisji plus ".epp", joined to the folder with one '/'.
    EXPECT_EQ(exportFilename, output + u"/1.epp"_s);
    EXPECT_EQ(fileBytes(exportFilename),
              "[INFO]\r\n"
              "\"1.05\",0,1250,\"WinVantora\",\"ADMIN\",\"Administrator\",\"Administrator\",,,,,"
              "\"MAG\",,,,1,20240301000000,20240331000000,\"Administrator\",20240402000000,"
              "\"Polska\",\"PL\",,0\r\n"
              "\r\n");
    // The path carries a Polish letter: the summary is Windows-1250 too.
    EXPECT_EQ(fileBytes(exportFilename + u"_INFO"_s),
              toWindows1250(exportFilename) +
                  "\r\n\r\n\r\nFaktury: \r\nSprzedaz brutto: 0.00\r\n"
                  "Sprzedaz netto : 0.00\r\nVat            : 0.00\r\n");
    // Exactly the two published files remain: no temporary or lock file stays behind.
    EXPECT_EQ(outputEntries(), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
}

TEST_F(ExportRunTest, ReplacesAnEarlierExportOfTheSameName) {
    dir.write(u"wyjście/1.epp"_s, "old export");
    dir.write(u"wyjście/1.epp_INFO"_s, "old summary");
    // A trailing '/' on the folder still leads to the same two files, which replace the old ones
    // rather than sitting beside them.
    run(output + u'/');
    EXPECT_TRUE(fileBytes(exportFilename).startsWith("[INFO]\r\n"));
    EXPECT_TRUE(fileBytes(exportFilename + u"_INFO"_s).endsWith("Vat            : 0.00\r\n"));
    EXPECT_EQ(outputEntries(), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
}

TEST_F(ExportRunTest, StampedNameWithPrefix) {
    // PrefixFileName's blanks are trimmed, and the stamp gives both period ends as yyMMdd-HHmm.
    // For example, 2024-03-01 00:00 gives 240301-0000 and 2024-03-31 23:59:59.999 gives
    // 240331-2359, followed by "_", NrEmisji and ".epp".
    dir.write(u"tallyport.ini"_s,
              "[Naglowek]\r\nPrefixFileName= EX \r\nWstawDateWnazwiePliku=1\r\n"
              "[Zadania]\r\nEksportowacDokRozch=0\r\nEksportowacKontrah=0\r\n");
    run(output);
    EXPECT_EQ(outputEntries(), (QStringList{u"EX240301-0000_240331-2359_1.epp"_s,
                                            u"EX240301-0000_240331-2359_1.epp_INFO"_s}));
}

TEST_F(ExportRunTest, MissingFolderFailsWithoutLeavingAFile) {
    // This folder is two levels deep and does not exist. The error must name the file the run
    // meant to write, with native separators, and the run must create neither level.
    const QString missing = dir.filePath(u"nie ma/folderu"_s);
    try {
        run(missing);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(missing + u"/1.epp"_s)))
            << error.message().toStdString();
    }
    EXPECT_FALSE(QDir(dir.filePath(u"nie ma"_s)).exists());
}

TEST_F(ExportRunTest, FailureMidRunKeepsTheEarlierExport) {
    dir.write(u"wyjście/1.epp"_s, "good export");
    dir.write(u"wyjście/1.epp_INFO"_s, "good summary");

    // The first failure comes from the database as the run starts, the second from the settings
    // file; neither may touch the export already published.
    database.failing = true;
    EXPECT_THROW(run(output), Error);
    database.failing = false;
    // The configuration file refuses the header keys: a folder stands where it should be.
    QFile::remove(dir.filePath(u"tallyport.ini"_s));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"tallyport.ini"_s));
    EXPECT_THROW(run(output), IniFileError);

    EXPECT_EQ(fileBytes(output + u"/1.epp"_s), "good export");
    EXPECT_EQ(fileBytes(output + u"/1.epp_INFO"_s), "good summary");
    EXPECT_EQ(outputEntries(), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
}

TEST_F(ExportRunTest, ReversedPeriodIsRefusedBeforeAnythingIsWritten) {
    dir.write(u"wyjście/1.epp"_s, "good export");
    // DataOd 2024-04-01 lies after DataDo 2024-03-31, so the run throws before writing. Only 1.epp
    // was placed here, so no _INFO file appears either.
    EXPECT_THROW(run(output, {}, at(2024, 4, 1)), Error);
    EXPECT_EQ(fileBytes(output + u"/1.epp"_s), "good export");
    EXPECT_EQ(outputEntries(), QStringList{u"1.epp"_s});
}

// Only a cancel that was obeyed reads as one. A statement the cancel stopped fails with the
// database's cancel error; any other failure is reported as it is, whatever was asked meanwhile.
TEST_F(ExportRunTest, OnlyAnObeyedCancelReadsAsCancelled) {
    // reported is the message expected from the thrown error. The first case expects the same text
    // ExportCancelled carries in CancelledRunKeepsTheEarlierExportAndLeavesNoTemporaryFile.
    struct Case {
        const char* name;
        EOraError failure;
        bool cancelAsked;
        QString reported;
    };
    // The first two cases share the cancel error code and differ only in whether a cancel was
    // asked. The third asks for a cancel but fails with another code, so its message stays as it
    // is.
    const QList<Case> cases = {
        {"a statement the cancel stopped",
         EOraError(oraerr::kOperationCancelled, u"canceling statement due to user request"_s), true,
         u"Eksport przerwany przez użytkownika"_s},
        {"a statement's time-out, with no cancel asked",
         EOraError(oraerr::kOperationCancelled, u"statement timeout"_s), false,
         u"statement timeout"_s},
        {"a lost connection while a cancel was asked",
         EOraError(oraerr::kEndOfChannel, u"server closed the connection unexpectedly"_s), true,
         u"server closed the connection unexpectedly"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool cancelled = false;
        ExportObserver observer;
        // The hook sets the flag just before it throws, so the engine can see the request only
        // while handling the failure.
        observer.cancelRequested = [&cancelled] { return cancelled; };
        // The request comes while the statement waits on the server, which then fails.
        database.onOpen = [&] {
            cancelled = c.cancelAsked;
            throw c.failure;
        };
        QString reported;
        // If the run throws nothing, reported stays empty and that case's comparison fails.
        try {
            run(output, observer);
        } catch (const Error& error) {
            reported = error.message();
        }
        EXPECT_EQ(reported, c.reported);
    }
}

// Documents of the period in the source, and the document section switched on.
class ExportRunWithDocumentsTest : public ExportRunTest {
protected:
    void SetUp() override {
        ExportRunTest::SetUp();
        // Overwrites the base settings with only the contractor key at 0, which switches the
        // document section on.
        dir.write(u"tallyport.ini"_s, "[Zadania]\r\nEksportowacKontrah=0\r\n");
        // Five plain documents, IDs 1 to 5, numbered FV/1 to FV/5. None has side data, so
        // MemorySource supplies default values for each.
        for (qint64 id = 1; id <= kDocuments; ++id) {
            SalesDocument document;
            document.ID = id;
            document.TypDok = 1;
            document.NrDok = u"FV/%1"_s.arg(id);
            database.source.documents << document;
        }
    }

    static constexpr qsizetype kDocuments = 5;
};

// The last report must be 5 of 5, written counts must never fall, and every report after the first
// must give the same total.
TEST_F(ExportRunWithDocumentsTest, ProgressRisesAndEndsAtTheTotal) {
    QList<std::pair<qsizetype, qsizetype>> reports;
    ExportObserver observer;
    observer.progress = [&reports](qsizetype written, qsizetype total) {
        reports.append({written, total});
    };
    run(output, observer);

    ASSERT_FALSE(reports.isEmpty());
    EXPECT_EQ(reports.back(), std::pair(kDocuments, kDocuments));
    for (qsizetype i = 1; i < reports.size(); ++i) {
        EXPECT_LE(reports[i - 1].first, reports[i].first);
        EXPECT_EQ(reports[i].second, kDocuments);
    }
}

// A run sees the settings as they were at its start, even when they change while it runs.
TEST_F(ExportRunWithDocumentsTest, SettingsAreReadOnceAtTheStart) {
    dir.write(u"tallyport.ini"_s,
              "[Naglowek]\r\nNrMag=M1\r\n[Zadania]\r\nEksportowacKontrah=0\r\n"
              "[Kategorie Dokumentow]\r\nFV=Przed\r\n");
    // The hook runs when the source opens, after the run has begun, and rewrites both values. The
    // file must still carry "M1" and "Przed" five times each, and neither new value.
    database.onOpen = [this] {
        dir.write(u"tallyport.ini"_s,
                  "[Naglowek]\r\nNrMag=M2\r\n[Zadania]\r\nEksportowacKontrah=0\r\n"
                  "[Kategorie Dokumentow]\r\nFV=Po\r\n");
    };
    run(output);
    const QByteArray exported = fileBytes(exportFilename);
    EXPECT_EQ(exported.count("\"Przed\""), kDocuments);
    EXPECT_EQ(exported.count("\"M1\""), kDocuments);
    EXPECT_FALSE(exported.contains("\"Po\"") || exported.contains("\"M2\""));
}

TEST_F(ExportRunWithDocumentsTest, CancelledRunKeepsTheEarlierExportAndLeavesNoTemporaryFile) {
    dir.write(u"wyjście/1.epp"_s, "good export");
    dir.write(u"wyjście/1.epp_INFO"_s, "good summary");
    int asked = 0;
    ExportObserver observer;
    // Returns true only on the third call; asked staying at 3 shows the engine stops asking once
    // it has obeyed.
    observer.cancelRequested = [&asked] { return ++asked == 3; };
    try {
        run(output, observer);
        FAIL() << "not cancelled";
    } catch (const ExportCancelled& cancelled) {
        EXPECT_EQ(cancelled.message(), u"Eksport przerwany przez użytkownika"_s);
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(fileBytes(output + u"/1.epp"_s), "good export");
    EXPECT_EQ(fileBytes(output + u"/1.epp_INFO"_s), "good summary");
    EXPECT_EQ(outputEntries(), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
}

// Publishing is the last chance to cancel: a cancel that comes with any stage up to it leaves the
// earlier export as it was; one that comes after it changes nothing.
TEST_F(ExportRunWithDocumentsTest, PublishingIsTheLastChanceToCancel) {
    struct Case {
        const char* name;
        ExportPhase cancelWith;
        bool refuseThePhase;  // the phase's own answer says stop, not the cancel request
        bool published;
    };
    // When refuseThePhase is false, phaseBegins sets the cancel flag yet lets the phase start, so
    // the engine must notice the request by asking. When it is true, the phase's false answer
    // alone stops the run. In the last case the flag is set only once Publishing has begun, so the
    // export is published and nothing throws.
    const Case cases[] = {
        {"while reading", ExportPhase::Reading, false, false},
        {"after the last document", ExportPhase::Lists, false, false},
        {"as publishing would begin", ExportPhase::Publishing, true, false},
        {"once publishing has begun", ExportPhase::Publishing, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored each round because the published case replaces both files.
        dir.write(u"wyjście/1.epp"_s, "good export");
        dir.write(u"wyjście/1.epp_INFO"_s, "good summary");
        QList<ExportPhase> phases;
        bool cancelled = false;
        ExportObserver observer;
        observer.cancelRequested = [&cancelled] { return cancelled; };
        observer.phaseBegins = [&](ExportPhase phase) {
            phases << phase;
            if (phase == c.cancelWith) {
                cancelled = !c.refuseThePhase;
                return !c.refuseThePhase;
            }
            return true;
        };
        bool threw = false;
        try {
            run(output, observer);
        } catch (const ExportCancelled&) {
            threw = true;
        }
        EXPECT_EQ(threw, !c.published);
        // No later phase begins after the one that carried the cancel; in the published case,
        // Publishing is the last phase heard.
        EXPECT_EQ(phases.back(), c.cancelWith);
        EXPECT_EQ(fileBytes(output + u"/1.epp"_s) == "good export", !c.published);
        EXPECT_EQ(fileBytes(output + u"/1.epp_INFO"_s) == "good summary", !c.published);
        EXPECT_EQ(outputEntries(), (QStringList{u"1.epp"_s, u"1.epp_INFO"_s}));
    }
}

// Another run publishes into the folder: a cancel asked while this one waits for it is obeyed.
TEST_F(ExportRunWithDocumentsTest, CancelWhileWaitingForTheFolderIsObeyed) {
    dir.write(u"wyjście/1.epp"_s, "good export");
    dir.write(u"wyjście/1.epp_INFO"_s, "good summary");
    // The test holds the folder's lock for its whole scope, so the run can only wait for it. This
    // is also why the lock file still shows in the final listing.
    const FolderLock otherRun(output, 0ms);
    std::atomic<bool> cancelled = false;
    // After 300 ms the flag is set from another thread, hence the atomic. The run must throw
    // ExportCancelled well inside the 10 s bound rather than wait out the lock.
    std::thread operatorPresses([&cancelled] {
        std::this_thread::sleep_for(300ms);
        cancelled = true;
    });
    ExportObserver observer;
    observer.cancelRequested = [&cancelled] { return cancelled.load(); };

    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(run(output, observer), ExportCancelled);
    // Joined before the checks so the thread ends before the flag it captured goes out of scope.
    operatorPresses.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_EQ(fileBytes(output + u"/1.epp"_s), "good export");
    EXPECT_EQ(fileBytes(output + u"/1.epp_INFO"_s), "good summary");
    EXPECT_EQ(outputEntries(), (QStringList{u".tallyport.lock"_s, u"1.epp"_s, u"1.epp_INFO"_s}));
}

// Only the report with nothing written yet is recorded. The list thus shows where the total is
// first announced: after the second phase begins and before the third.
TEST_F(ExportRunWithDocumentsTest, StagesComeInOrderAndTheTotalBeforeTheFirstDocument) {
    QStringList heard;
    ExportObserver observer;
    observer.phaseBegins = [&heard](ExportPhase phase) {
        heard << u"phase %1"_s.arg(static_cast<int>(phase));
        return true;
    };
    observer.progress = [&heard](qsizetype written, qsizetype total) {
        if (written == 0) {
            heard << u"%1 of %2"_s.arg(written).arg(total);
        }
    };
    run(output, observer);
    EXPECT_EQ(heard,
              (QStringList{u"phase 0"_s, u"phase 1"_s, u"0 of 5"_s, u"phase 2"_s, u"phase 3"_s}));
}

}  // namespace
}  // namespace tallyport
