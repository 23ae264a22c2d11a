#include "app/ExportAction.h"
#include "app/ExportCommand.h"
#include "export/CentralExportDatabase.h"
#include "export/ExportCancelled.h"
#include "export/TdmExportRewizor.h"
#include "profiles/TProfileList.h"
#include "registry/TRegAccess.h"
#include "source/ExportSource.h"
#include "sql/access/TOraSession.h"
#include "tests/app/ProgramFolderTest.h"
#include "tests/common/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The headless export on a program folder of its own: the embedded database xe.db made by the
// sample generator, profiles, the configuration file and the machine-wide settings.
class ExportCommandTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        createEmbeddedSample();
        dir.write(u"tallyport.ini"_s, "[Zadania]\r\nRewizorFormat=4\r\n");
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"out"_s));
    }

    using Run = CommandRun;

    Run run(const QStringList& arguments) const {
        return capture([&](std::FILE* out, std::FILE* err) {
            return runExportCommand(parseCommandLine(arguments),
                                    {dir.path(), dir.filePath(u"tallyport.ini"_s)}, out, err);
        });
    }

    QStringList exportArguments(const QString& folder) const {
        return {u"export"_s,
                u"--from"_s,
                u"2024-03-01 00:00"_s,
                u"--to"_s,
                u"2024-03-31 23:59:59.999"_s,
                u"--dir"_s,
                folder};
    }

    struct Stored {
        QString outputDir;
        QDateTime lastExport;
    };

    Stored storedValues() const {
        TOraSession session;
        connectEmbedded(session);
        // The sample database has the key "\\GLOBAL": the values must be under it.
        TRegAccess global(&session);
        global.SetDefaultPath(u"\\GLOBAL"_s, false);
        return {global.ReadString(u"Rewizor"_s, u"OutputDir"_s, u"<none>"_s),
                global.ReadDateTime(u"Rewizor"_s, u"DataExportu"_s, DateTime()).toQDateTime()};
    }

    // What the command prints for an export file: its path and the documents it holds.
    QString writtenLine(const QString& file, qsizetype documents) const {
        return u"%1 (dokumentów: %2)"_s.arg(QDir::toNativeSeparators(dir.filePath(file)))
            .arg(documents);
    }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExportCommandTest, WritesWhatTheEngineWritesAndRemembersThePeriod) {
    const Run result = run(exportArguments(dir.filePath(u"out"_s)));
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    ASSERT_TRUE(result.out.startsWith(writtenLine(u"out/1.epp"_s, 0).section(u' ', 0, 0)))
        << result.out.toStdString();

    // The engine called directly on the same database gives the same bytes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"direct"_s));
    TOraSession session;
    connectEmbedded(session);
    CentralExportDatabase database(session);
    TdmExportRewizor engine(dir.filePath(u"tallyport.ini"_s), database);
    engine.Directory = dir.filePath(u"direct"_s);
    engine.NrEmisji = u"1"_s;
    engine.DataOd = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    engine.DataDo = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
    engine.RunExport();
    const QByteArray exported = bytesOf(dir.filePath(u"out/1.epp"_s));
    EXPECT_GT(exported.count("[NAGLOWEK]\r\n\"FS\""), 5);
    EXPECT_EQ(exported, bytesOf(engine.ExportFilename));
    // The count is the period's documents as the export reads them.
    const std::unique_ptr<ExportSource> source = database.openSource();
    source->setDataOd(engine.DataOd);
    source->setDataDo(engine.DataDo);
    EXPECT_EQ(result.out, writtenLine(u"out/1.epp"_s, source->documentCount()));

    const Stored stored = storedValues();
    EXPECT_EQ(stored.outputDir, dir.filePath(u"out"_s));
    EXPECT_EQ(stored.lastExport, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999), Qt::UTC));

    // Without --dir the remembered folder is used.
    const Run again = run(exportArguments(QString()).mid(0, 5));
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, result.out);
}

TEST_F(ExportCommandTest, FailedExportKeepsTheLastExportedPeriod) {
    // A folder standing at the export file's name: the file cannot be put there.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"out/1.epp"_s)));
    const Run result = run(exportArguments(dir.filePath(u"out"_s)));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.startsWith(u"Błąd podczas eksportu: "_s)) << result.err.toStdString();

    const Stored stored = storedValues();
    EXPECT_EQ(stored.outputDir, dir.filePath(u"out"_s));
    EXPECT_EQ(stored.lastExport, QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC));
}

// A scheduled run into a folder of its own: made on the first run and said so; a period without
// documents still gives its file, and says it holds none.
TEST_F(ExportCommandTest, MissingFolderIsMadeAndAnEmptyPeriodSaysSo) {
    const Run first = run(exportArguments(dir.filePath(u"eksport/2024"_s)));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(u"Utworzono katalog eksportu: "_s +
                                   QDir::toNativeSeparators(dir.filePath(u"eksport/2024"_s))))
        << first.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"eksport/2024/1.epp"_s)));

    const Run empty =
        run({u"export"_s, u"--month"_s, u"2031-02"_s, u"--dir"_s, dir.filePath(u"eksport/2031"_s)});
    ASSERT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, writtenLine(u"eksport/2031/1.epp"_s, 0));
    EXPECT_TRUE(bytesOf(dir.filePath(u"eksport/2031/1.epp"_s)).startsWith("[INFO]"));

    // The folder exists now: nothing more to say.
    const Run again = run(exportArguments(dir.filePath(u"eksport/2024"_s)));
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.err.contains(u"Utworzono"_s)) << again.err.toStdString();
}

// A folder that cannot be made (a file stands in its path) fails before any export, and the
// remembered values stay as they were.
TEST_F(ExportCommandTest, FolderThatCannotBeMadeFailsTheExport) {
    dir.write(u"plik"_s, "zwykły plik");
    const Stored before = storedValues();
    const Run result = run(exportArguments(dir.filePath(u"plik/eksport"_s)));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(result.err, u"Błąd podczas eksportu: Nie można utworzyć katalogu eksportu "_s +
                              QDir::toNativeSeparators(dir.filePath(u"plik/eksport"_s)));
    EXPECT_EQ(storedValues().outputDir, before.outputDir);
}

// Refused before connecting: the earlier export and the remembered values stay as they were.
TEST_F(ExportCommandTest, EmptyFolderIsAWrongCommandLine) {
    ASSERT_EQ(run(exportArguments(dir.filePath(u"out"_s))).exitCode, 0);
    const QByteArray exported = bytesOf(dir.filePath(u"out/1.epp"_s));
    const Stored before = storedValues();

    const Run result = run(exportArguments(QString()));
    EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(bytesOf(dir.filePath(u"out/1.epp"_s)), exported);
    const Stored after = storedValues();
    EXPECT_EQ(after.outputDir, before.outputDir);
    EXPECT_EQ(after.lastExport, before.lastExport);
}

// The window's action: a cancelled export is a failed one, the folder is remembered but not
// the period.
TEST_F(ExportCommandTest, CancelledExportRemembersTheFolderOnly) {
    ASSERT_EQ(run(exportArguments(dir.filePath(u"out"_s))).exitCode, 0);
    const Stored before = storedValues();

    TOraSession session;
    connectEmbedded(session);
    TRegAccess global(&session);
    global.SetDefaultPath(u"\\GLOBAL"_s, false);
    ExportObserver observer;
    observer.cancelRequested = [] { return true; };
    const QString other = dir.filePath(u"other"_s);
    ASSERT_TRUE(QDir().mkpath(other));
    const ExportRequest request{other, DateTime::fromDate(QDate(2024, 4, 1)),
                                DateTime::fromDate(QDate(2024, 4, 30))};
    EXPECT_THROW(
        exportPeriod(dir.filePath(u"tallyport.ini"_s), session, &global, request, observer),
        ExportCancelled);

    const Stored after = storedValues();
    EXPECT_EQ(after.outputDir, other);
    EXPECT_EQ(after.lastExport, before.lastExport);
    EXPECT_TRUE(QDir(other).isEmpty());
}

// A cancel asked once publishing has begun (Ctrl+C is then only recorded) comes too late to be
// obeyed: a failure after it is reported as what it is, not as a cancel.
TEST_F(ExportCommandTest, FailureAfterACancelTooLateToObeyIsReported) {
    const QString folder = dir.filePath(u"out"_s);
    ASSERT_TRUE(QDir(folder).mkpath(u"1.epp/inside"_s));
    TOraSession session;
    connectEmbedded(session);
    bool cancelled = false;
    ExportObserver observer;
    observer.cancelRequested = [&cancelled] { return cancelled; };
    observer.phaseBegins = [&cancelled](ExportPhase phase) {
        cancelled = cancelled || phase == ExportPhase::Publishing;
        return true;
    };
    const ExportRequest request{folder, DateTime::fromDate(QDate(2024, 3, 1)),
                                DateTime::fromDate(QDate(2024, 3, 31))};
    QString reported;
    try {
        exportPeriod(dir.filePath(u"tallyport.ini"_s), session, nullptr, request, observer);
    } catch (const Error& error) {
        reported = error.message();
    }
    EXPECT_EQ(reported, u"Błąd zapisu pliku \"%1\": Is a directory"_s.arg(folder + u"/1.epp"_s));
}

TEST_F(ExportCommandTest, UnreachableServerEndsWithAClearMessage) {
    // Port 1 on loopback: nothing listens there, so the connection is refused at once.
    const int port = 1;
    TProfileList profiles(dir.path());
    ASSERT_TRUE(profiles.WriteProfileNET2(
        u"Zdalny"_s, {u"SERV"_s, u"tallyport"_s, u"sekret-123"_s, u"central"_s, u"127.0.0.1"_s,
                      QString::number(port), true}));

    QStringList arguments = exportArguments(dir.filePath(u"out"_s));
    arguments << u"-P=Zdalny"_s;
    const Run result = run(arguments);
    EXPECT_EQ(result.exitCode, 1);
    // The final message says why, even when the retries ended before any message was shown.
    const QString finalMessage = result.err.mid(result.err.lastIndexOf(u"Brak połączenia"_s));
    EXPECT_TRUE(finalMessage.startsWith(u"Brak połączenia z bazą danych: "_s))
        << finalMessage.toStdString();
    EXPECT_TRUE(finalMessage.contains(u"Nr błędu: 12541"_s)) << finalMessage.toStdString();
    EXPECT_FALSE(result.err.contains(u"sekret-123"_s));
    EXPECT_TRUE(QDir(dir.filePath(u"out"_s)).isEmpty());
}

TEST_F(ExportCommandTest, MissingDatabaseFileEndsAtOnceNamingTheFile) {
    QFile::remove(dir.filePath(u"xe.db"_s));
    const Run result = run(exportArguments(dir.filePath(u"out"_s)));
    EXPECT_EQ(result.exitCode, 1);
    const QString finalMessage = result.err.mid(result.err.lastIndexOf(u"Brak połączenia"_s));
    EXPECT_TRUE(finalMessage.startsWith(u"Brak połączenia z bazą danych: "_s))
        << finalMessage.toStdString();
    EXPECT_TRUE(finalMessage.contains(dir.filePath(u"xe.db"_s))) << finalMessage.toStdString();
    // Said once, with the terminal's own line ends.
    EXPECT_EQ(result.err.count(u"Nr błędu: 12154"_s), 1) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(u'\r'));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"xe.db"_s)));  // never made empty
}

// The file stands, but a scheduled run must not take the period as remembered.
TEST_F(ExportCommandTest, ValuesThatCannotBeStoredFailTheCommand) {
    {
        TOraSession session;
        connectEmbedded(session);
        session.ExecSQL(u"DROP TABLE REJESTR"_s);
    }
    const Run result = run(exportArguments(dir.filePath(u"out"_s)));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.startsWith(writtenLine(u"out/1.epp"_s, 0).section(u' ', 0, 0)))
        << result.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"out/1.epp"_s)));
    EXPECT_TRUE(result.err.contains(u"nie udało się zapamiętać"_s)) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(u"DataExportu"_s)) << result.err.toStdString();
}

}  // namespace
}  // namespace tallyport
