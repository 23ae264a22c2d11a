#include "app/CheckCommand.h"
#include "app/CommandLine.h"
#include "bench/SampleDatabase.h"
#include "profiles/TProfileList.h"
#include "sql/access/TOraSession.h"
#include "tests/app/ProgramFolderTest.h"
#include "tests/common/ClosingListener.h"
#include "tests/common/OdbcTrace.h"
#include "tests/common/TestDatabase.h"
#include "tests/startup/FakeClock.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

const QDate kToday(2024, 3, 15);

// `tallyport check` on a program folder of its own: the sample database embedded, and the same
// sample on the test server reached through ODBC with the profile's user and password.
class CheckCommandTest : public test::ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        createEmbeddedSample();
    }

    ProgramFiles files() const { return {dir.path(), dir.filePath(u"tallyport.ini"_s)}; }

    CommandRun check(const QStringList& arguments) const {
        return capture([&](std::FILE* out, std::FILE* err) {
            return runCheckCommand(parseCommandLine(arguments), files(), out, err, kToday);
        });
    }

    // What is printed first, as the help prints it: where the program's files are.
    QString filesBlock() const {
        const QString block = files().describe();
        EXPECT_TRUE(block.startsWith(u"Pliki programu:\n"_s));
        return block;
    }

    // The lines after the files: first what the connection takes from them.
    QStringList linesAfterFiles(const CommandRun& run) const {
        EXPECT_TRUE(run.out.startsWith(filesBlock())) << run.out.toStdString();
        return run.out.mid(filesBlock().size()).split(u'\n');
    }
    static constexpr qsizetype kProfileLines = 4;
    QStringList profileLines(const CommandRun& run) const {
        return linesAfterFiles(run).mid(0, kProfileLines);
    }
    // Then what the connection met.
    QStringList databaseLines(const CommandRun& run) const {
        return linesAfterFiles(run).mid(kProfileLines);
    }

    // Every file of the folder but the logs, with its bytes (the database's among them).
    QMap<QString, QByteArray> folderContents() const {
        QMap<QString, QByteArray> contents;
        QDirIterator files(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.startsWith(dir.filePath(u"log/"_s))) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                contents.insert(path, file.readAll());
            }
        }
        return contents;
    }

    // Every line after the database's and server's, which name the way in, but how a registry
    // key is had, which follows each engine's schema.
    QStringList exportFacts(const CommandRun& run) const {
        QStringList facts = databaseLines(run).mid(2);
        facts.removeIf([](const QString& line) { return line.startsWith(u"Nowy klucz"_s); });
        return facts;
    }
};

TEST_F(CheckCommandTest, ReportsTheEmbeddedDatabaseAndTheMonthsDocuments) {
    ASSERT_EQ(parseCommandLine({u"check"_s}).command, CommandLine::Command::Check);
    const CommandRun result = check({u"check"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = databaseLines(result);
    ASSERT_EQ(lines.size(), 8) << result.out.toStdString();
    EXPECT_EQ(lines[0], u"Baza danych: SQLite"_s);
    EXPECT_TRUE(lines[1].startsWith(u"Serwer: SQLite 3."_s)) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(u"Wersja struktur danych: "_s)) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(u"OutputDir: "_s));
    EXPECT_TRUE(lines[4].startsWith(u"DataExportu: "_s));
    EXPECT_EQ(lines[5], u"Nowy klucz rejestru: nadaje baza (kolumna ID ma wartość domyślną)"_s);
    EXPECT_TRUE(lines[6].startsWith(u"Dokumenty sprzedaży w miesiącu 2024-03: "_s));
    const QString counted = lines[6].section(u": "_s, 1);
    EXPECT_GT(counted.toInt(), 0) << lines[6].toStdString();
    // Every document counted is read with its rows, as the export reads it.
    EXPECT_TRUE(
        lines[7].startsWith(u"Odczytane jak w eksporcie: dokumentów %1, pozycji "_s.arg(counted)))
        << lines[7].toStdString();
}

// A settings tree that cannot be read is a failed check, not defaults taken for its values.
TEST_F(CheckCommandTest, AnUnreadableRegistryFailsTheCheck) {
    {
        TOraSession session;
        connectEmbedded(session);
        session.ExecSQL(u"ALTER TABLE REJESTR RENAME TO REJESTR_GONE"_s);
    }
    const CommandRun result = check({u"check"_s});
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(u"Nie można odczytać rejestru ustawień"_s))
        << result.err.toStdString();
}

// A statement of the export that fails fails the check, named beside the database's message.
TEST_F(CheckCommandTest, AFailedReadNamesItsStatement) {
    const struct {
        QString table;
        QString statement;
    } cases[] = {
        {u"KSEFNAGLDOKROZCH"_s, u"squRozch"_s},
        {u"VATDOKROZCH"_s, u"sqVATNaglowkow"_s},
        {u"FORMAPLDOK"_s, u"sqGetFPLDokumentow"_s},
        {u"GTU"_s, u"sqGTUTowarow"_s},
    };
    for (const auto& c : cases) {
        {
            TOraSession session;
            connectEmbedded(session);
            session.ExecSQL(u"ALTER TABLE %1 RENAME TO GONE"_s.arg(c.table));
        }
        const CommandRun result = check({u"check"_s});
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(u"Instrukcja %1: "_s.arg(c.statement)) &&
                    result.err.contains(c.table, Qt::CaseInsensitive))
            << c.table.toStdString() << ": " << result.err.toStdString();
        TOraSession session;
        connectEmbedded(session);
        session.ExecSQL(u"ALTER TABLE GONE RENAME TO %1"_s.arg(c.table));
    }
}

// A first run says what it takes (the profile the first export would write, the alias, the
// database file) and writes nothing: no profile, no registry value, no other file.
TEST_F(CheckCommandTest, SaysWhatItUsesAndWritesNothing) {
    const QMap<QString, QByteArray> before = folderContents();
    const CommandRun result = check({u"check"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(profileLines(result),
              (QStringList{
                  u"Profil: Dirararo, plik %1 (jeszcze go nie ma: pierwszy eksport zapisze go "
                  u"z wartościami wbudowanymi)"_s.arg(
                      QDir::toNativeSeparators(dir.filePath(u"Profile/Dirararo.VantoraProfil"_s))),
                  u"Użytkownik: dirararo"_s,
                  u"Alias: xe, plik aliasów %1 (nie istnieje)"_s.arg(
                      QDir::toNativeSeparators(dir.filePath(u"aliases.ini"_s))),
                  u"Połączenie (bez hasła): sqlite:%1"_s.arg(
                      QDir::toNativeSeparators(dir.filePath(u"xe.db"_s))),
              }));
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Profile"_s)));
}

TEST_F(CheckCommandTest, MissingDatabaseFileIsTheExportsConnectionFailure) {
    QFile::remove(dir.filePath(u"xe.db"_s));
    const CommandRun result = check({u"check"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(linesAfterFiles(result).size(), kProfileLines);
    EXPECT_EQ(profileLines(result).last(),
              u"Połączenie (bez hasła): sqlite:%1 (plik nie istnieje)"_s.arg(
                  QDir::toNativeSeparators(dir.filePath(u"xe.db"_s))));
    EXPECT_TRUE(result.err.contains(u"Brak połączenia z bazą danych: "_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(dir.filePath(u"xe.db"_s)));
}

// A check that cannot connect says why at once: one attempt, no wait, whatever the cause, also
// one that waiting might mend (a server that drops connections), and nothing about starting a
// local database.
TEST_F(CheckCommandTest, BrokenSetUpsAreReportedAtTheFirstFailure) {
    const test::ClosingListener dropping;
    const std::optional<test::PostgresServer> server = test::PostgresServer::fromEnvironment();
    dir.write(u"aliases.ini"_s,
              "[Aliases]\nmisspelt=odbc:Driver={PostgreSQL Unicod};Server=127.0.0.1;Port=1;"
              "Database=central\n");
    const struct {
        const char* name;
        TRecVantoraProfile profile;
        int errorNumber;
    } cases[] = {
        {"wrong port",
         {u"SERV"_s, u"u"_s, u"p"_s, u"central"_s, u"127.0.0.1"_s, u"1"_s, true},
         12541},
        {"server dropping connections",
         {u"SERV"_s, u"u"_s, u"p"_s, u"central"_s, u"127.0.0.1"_s, QString::number(dropping.port()),
          true},
         3113},
        {"unknown host",
         {u"SERV"_s, u"u"_s, u"p"_s, u"central"_s, u"no-such-host.invalid"_s, u"5432"_s, true},
         12545},
        {"misspelt ODBC driver",
         {u"SERV"_s, u"u"_s, u"p"_s, u"misspelt"_s, QString(), QString(), false},
         12154},
        {"wrong password",
         {u"SERV"_s, server ? server->user : QString(), u"not-the-password"_s,
          server ? server->adminDatabase : QString(), server ? server->host : QString(),
          server ? QString::number(server->port) : QString(), true},
         1017},
    };
    // Five minutes of retries, were there any: the fake clock would pass them in an instant.
    dir.write(u"machine.ini"_s,
              dir.read(u"machine.ini"_s)
                  .replace("ConnectDeadlineSeconds=2", "ConnectDeadlineSeconds=300"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.errorNumber == 1017 && !server) {
            std::fprintf(stderr, "TALLYPORT_TEST_PG is not set; the wrong password is skipped\n");
            continue;
        }
        ASSERT_TRUE(TProfileList(dir.path()).WriteProfileNET2(u"Zepsuty"_s, c.profile));
        test::FakeClock clock;
        int waits = 0;
        clock.whileSleeping = [&waits] { ++waits; };
        const CommandRun result = capture([&](std::FILE* out, std::FILE* err) {
            return runCheckCommand(parseCommandLine({u"check"_s, u"-P=Zepsuty"_s}), files(), out,
                                   err, kToday, &clock);
        });
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(waits, 0);
        EXPECT_TRUE(result.err.startsWith(u"Brak połączenia z bazą danych: "_s))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(u"Nr błędu: %1"_s.arg(c.errorNumber)))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(u"bazy danych ..."_s)) << result.err.toStdString();
    }
}

// The sample on the test server, reached through ODBC as alias "central" with profile "Biuro",
// which carries the server's user and password.
class CheckThroughOdbcTest : public CheckCommandTest {
protected:
    void SetUp() override {
        CheckCommandTest::SetUp();
        server = test::PostgresServer::fromEnvironment();
        if (!server) {
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; the check through ODBC is skipped";
        }
        central = std::make_unique<test::TestDatabase>(ConnectionWay::Odbc, &*server);
        createSampleDatabase(*central->connect(), {200, 40});
        dir.write(u"aliases.ini"_s,
                  u"[Aliases]\ncentral=odbc:%1\n"_s.arg(central->odbcConnectionString()).toUtf8());
        ASSERT_TRUE(TProfileList(dir.path())
                        .WriteProfileNET2(u"Biuro"_s, {u"SERV"_s, server->user, server->password,
                                                       u"central"_s, QString(), QString(), false}));
    }

    std::optional<test::PostgresServer> server;
    std::unique_ptr<test::TestDatabase> central;
};

// Through ODBC the same sample reads the same; the profile's password reaches no file, no output.
TEST_F(CheckThroughOdbcTest, ReportsTheSameAndKeepsThePasswordOutOfEveryLog) {
    const CommandRun embedded = check({u"check"_s});
    const CommandRun odbc = check({u"check"_s, u"-P=Biuro"_s});
    ASSERT_EQ(odbc.exitCode, 0) << odbc.err.toStdString();
    EXPECT_EQ(profileLines(odbc).mid(1),
              (QStringList{u"Użytkownik: "_s + server->user,
                           u"Alias: central, plik aliasów "_s +
                               QDir::toNativeSeparators(dir.filePath(u"aliases.ini"_s)),
                           u"Połączenie (bez hasła): odbc:%1;UID=%2"_s.arg(
                               central->odbcConnectionString(), server->user)}));
    EXPECT_TRUE(databaseLines(odbc).join(u'\n').startsWith(
        u"Baza danych: PostgreSQL przez ODBC\nSerwer: PostgreSQL "_s))
        << odbc.out.toStdString();
    EXPECT_EQ(exportFacts(odbc), exportFacts(embedded));

    EXPECT_FALSE(odbc.out.contains(server->password));
    EXPECT_FALSE(odbc.err.contains(server->password));
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(server->password.toUtf8()))
            << file.fileName().toStdString();
    }
}

// The program itself through ODBC, as unixODBC's trace shows it: its check and an export of a
// month, with the registry's reads and writes, bind and read only types Oracle's driver takes.
TEST_F(CheckThroughOdbcTest, OnlyTypesOraclesDriverTakesCrossTheLink) {
    const QString program = dir.filePath(u"tallyport"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLYPORT_PROGRAM), program));

    const test::OdbcTrace trace;
    QProcessEnvironment environment = trace.environment();
    environment.insert(u"TALLYPORT_MACHINE_SETTINGS"_s, dir.filePath(u"machine.ini"_s));
    const QStringList runs[] = {
        {u"check"_s, u"-P=Biuro"_s},
        {u"export"_s, u"-P=Biuro"_s, u"--month"_s, u"2024-03"_s, u"--dir"_s,
         dir.filePath(u"out"_s)},
    };
    for (const QStringList& arguments : runs) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QProcess run;
        run.setProcessEnvironment(environment);
        run.start(program, arguments);
        ASSERT_TRUE(run.waitForFinished(120'000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    }
    const test::OdbcTrace::Types seen = trace.types();
    EXPECT_TRUE(seen.cTypes.contains(u"SQLBindParameter"_s));
    EXPECT_TRUE(seen.cTypes.contains(u"SQLBindCol"_s));
    EXPECT_EQ(trace.outsideOracle(), QStringList());
}

}  // namespace
}  // namespace tallyport
