/*
 * Tests the local-database start: the console start log's padding and hide switch, how the
 * machine-wide start settings are read and scrambled, and the network and classic starts of
 * TdmStartORA. A fixture builds a program folder, a machine settings file and a temp folder, and
 * points alias "xe" at a target. It may also install a shell script as the server control program,
 * which records each run's arguments in runs.txt. Each start gets an environment holding
 * references to a log and a clock, so both must outlive the start. The tests then compare the
 * recorded log lines, the advanced fake time and the recorded runs.
 */
#include "profiles/ProfileScrambler.h"
#include "profiles/TProfileList.h"
#include "startup/ConsoleStartLog.h"
#include "startup/OraStartSettings.h"
#include "startup/StartLog.h"
#include "startup/TdmStartORA.h"
#include "support/MachineSettings.h"

#include "sql/access/TOraSession.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gmock/gmock.h>
#include "tests/startup/FakeClock.h"
#include "tests/startup/RecordingStartLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The lines a failed network start writes between its opening lines and the closing "Koniec". Both
// failure expectations append them in this order.
const QStringList kFailureLines{
    u" "_s,
    u"Nie udało sie wystartować bazy danych "_s,
    u"Praca programu VANTORA jest niemożliwa "_s,
    u" "_s,
    u"Powiadom Administratora systemu lub firme ORVEL "_s,
};

// Runs `use` against a console start log that prints to a temporary file, and returns everything
// it printed. `hidden` is passed straight to the log.
QByteArray printedBy(bool hidden, void (*use)(StartLog&)) {
    std::FILE* stream = std::tmpfile();
    {
        // The inner block ends the log's lifetime before the stream is rewound, so anything it
        // writes on closing is in the file when it is read back.
        ConsoleStartLog log(hidden, stream);
        use(log);
    }
    std::rewind(stream);
    QByteArray printed;
    char buffer[256];
    // fgets gives at most 255 characters at a time. Longer lines arrive in pieces that concatenate
    // back into the full text.
    while (std::fgets(buffer, sizeof buffer, stream) != nullptr) {
        printed += buffer;
    }
    std::fclose(stream);
    return printed;
}

// Write pads its text with spaces to 66 columns and leaves the line open, so "OK" starts at column
// 67 of the same line. WriteLn ends the line, and Close ends a line left open by Write.
TEST(ConsoleStartLogTest, WritePadsTo66AndTheLineEndsWithWriteLnOrClose) {
    const QByteArray printed = printedBy(false, [](StartLog& log) {
        log.Show();
        log.Write(u"Uruchamianie"_s);
        log.WriteLn(u"OK"_s);
        log.WriteLn(u"Koniec"_s);
        log.Write(u"Łączenie"_s);
        log.Close();
    });
    const QString expected = u"Uruchamianie"_s.leftJustified(66) + u"OK\nKoniec\n"_s +
                             u"Łączenie"_s.leftJustified(66) + u"\n"_s;
    EXPECT_EQ(QString::fromUtf8(printed), expected);
}

// The switch counts case-insensitively, bare or with one leading dash, and only within the first
// four arguments. A fifth-position switch, a double dash or an added value leaves the log
// printing.
TEST(ConsoleStartLogTest, HideScreenAmongTheFirstFourParametersSilencesIt) {
    // As the program hands them on: its own name already stripped.
    const struct {
        QStringList arguments;
        bool silent;
    } cases[] = {
        {{u"HIDESCREEN"_s}, true},
        {{u"-P=Test"_s, u"-hideScreen"_s}, true},
        {{u"a"_s, u"b"_s, u"c"_s, u"hidescreen"_s}, true},
        {{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"HIDESCREEN"_s}, false},
        {{u"--HIDESCREEN"_s}, false},
        {{u"HIDESCREEN=1"_s}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const QByteArray printed = printedBy(startLogHiddenBy(c.arguments),
                                             [](StartLog& log) { log.WriteLn(u"Koniec"_s); });
        EXPECT_EQ(printed.isEmpty(), c.silent);
    }
}

using test::RecordingStartLog;

using test::FakeClock;

// A program folder whose profiles are the first-run ones (profile "Default": alias "xe"), a
// machine-wide store, a temp folder for the lock, and a recording start log.
class StartORATest : public ::testing::Test {
protected:
    // machine.ini gets a Log entry pointing at a logs folder inside the temp dir. The program and
    // tmp folders must exist before the profile list is emplaced.
    StartORATest() {
        dir.write(
            u"machine.ini"_s,
            (u"[\\Software\\Orvel\\Log]\nLog="_s + dir.filePath(u"logs"_s) + u"\n"_s).toUtf8());
        QDir().mkpath(dir.filePath(u"program"_s));
        QDir().mkpath(dir.filePath(u"tmp"_s));
        profileList.emplace(dir.filePath(u"program"_s), machineSettings(), profileLog);
    }

    MachineSettings machineSettings() const {
        return MachineSettings(dir.filePath(u"machine.ini"_s));
    }
    // The log and clock are held by reference, so a test can pass the fixture's or its own, but
    // each must outlive the start built from it.
    LocalDatabaseStartEnvironment environment(StartLog& startLog, Clock& startClock) {
        return {.startLog = startLog,
                .profiles = *profileList,
                .aliases = AliasFiles::inFolder(dir.filePath(u"program"_s)),
                .machineSettings = machineSettings(),
                .clock = startClock,
                .tempFolder = dir.filePath(u"tmp"_s)};
    }
    TdmStartORA makeStart() { return TdmStartORA(environment(log, clock)); }

    void setAlias(const QString& target) const {
        dir.write(u"program/aliases.ini"_s, (u"[Aliases]\nxe="_s + target + u"\n"_s).toUtf8());
    }
    // A PostgreSQL server that refuses every connection: the probe fails at once.
    void targetRefusingServer() const { setAlias(u"postgresql://127.0.0.1:1/xe"_s); }
    // Writes the "werorastart" marker as "2" beside the scrambled value, as a fresh store gets it.
    // A store without that marker keeps hand-written values plain, as the stored-values test
    // shows.
    void setStartValue(QStringView name, const QString& plain) {
        MachineSettings settings = machineSettings();
        settings.writeString(kOraStartKey, u"werorastart", u"2");
        settings.writeString(kOraStartKey, name, Szyfr(plain));
    }
    // A server control program that appends its arguments and a "---" line to runs.txt, then
    // sleeps and exits as asked; configured as "PgCtl" with "PgData" /srv/pg data.
    void installControlProgram(int exitCode, int sleepSeconds = 0) {
        // The script prints each argument on its own line, so an argument with a space such as
        // "/srv/pg data" stays one entry. Both %1 places become the runs.txt path.
        const QString script = dir.filePath(u"pg_ctl"_s);
        dir.write(u"pg_ctl"_s,
                  u"#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '%1'\n"
                  u"echo --- >> '%1'\nsleep %2\nexit %3\n"_s.arg(dir.filePath(u"runs.txt"_s))
                      .arg(sleepSeconds)
                      .arg(exitCode)
                      .toUtf8());
        // Without the owner execute bit the start could not run the written script.
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        MachineSettings settings = machineSettings();
        settings.writeString(kOraStartKey, u"PgCtl", script);
        settings.writeString(kOraStartKey, u"PgData", u"/srv/pg data");
    }
    // The argument lists the control program was run with, one per run.
    QList<QStringList> controlRuns() const {
        // No runs.txt means the control program never ran.
        QList<QStringList> runs;
        if (!QFile::exists(dir.filePath(u"runs.txt"_s))) {
            return runs;
        }
        // For one run of "start -w -D /srv/pg data" the file holds "start\n-w\n-D\n/srv/pg
        // data\n---\n", which splits into one list of four arguments.
        for (const QString& run :
             QString::fromUtf8(dir.read(u"runs.txt"_s)).split(u"---\n"_s, Qt::SkipEmptyParts)) {
            runs << run.split(u'\n', Qt::SkipEmptyParts);
        }
        return runs;
    }

    test::TempDir dir;
    // Members are built in declaration order, so dir exists before profileLog uses its path.
    DiagnosticLog profileLog{MachineSettings(dir.filePath(u"machine.ini"_s))};
    std::optional<TProfileList> profileList;  // made once the folders are there
    RecordingStartLog log;
    // Never sleeps for real; its now() moves on by the pauses the start takes, which the SQLite
    // test measures.
    FakeClock clock;
};

// A store with no start values gets every default written. The marker "werorastart" is "2", the
// listed values are stored scrambled, and PgCtl, PgData and ProcessTimeOut_sec are stored plain.
TEST_F(StartORATest, FreshStoreGetsEveryDefaultScrambled) {
    MachineSettings store = machineSettings();
    const OraStartSettings settings = readOraStartSettings(store, dir.filePath(u"tmp"_s));
    EXPECT_TRUE(settings.startowac);
    EXPECT_EQ(settings.processTimeOut, 90s);
    EXPECT_EQ(settings.pgCtl, u"pg_ctl"_s);
    EXPECT_EQ(settings.pgData, QString());

    EXPECT_EQ(store.readString(kOraStartKey, u"werorastart"), u"2"_s);
    const QString scriptPath = QDir::toNativeSeparators(dir.filePath(u"tmp/vantoraOStartup.sql"_s));
    const struct {
        QStringView name;
        QString value;
    } scrambled[] = {
        {u"Startowac", u"1"_s},
        {u"SCmd", u"N"_s},
        {u"LoginString", QString()},
        {u"SQLFileName", scriptPath},
        {u"ProgramName", u"svrmgrl.exe"_s},
        {u"Linijka1", u"connect internal/%s; "_s},
        {u"Linijka2", u"startup; "_s},
        {u"Linijka3", u"quit; "_s},
        {u"Linijka4", u"quisterbold"_s},
    };
    for (const auto& value : scrambled) {
        SCOPED_TRACE(value.name.toString().toStdString());
        const QString stored = store.readString(kOraStartKey, value.name).value_or(u"missing"_s);
        EXPECT_NE(stored, value.value);
        // Szyfr drops trailing blanks, so the script lines read back without them.
        EXPECT_EQ(DeSzyfr(stored), value.value.trimmed());
    }
    EXPECT_EQ(store.readString(kOraStartKey, u"PgCtl"), u"pg_ctl"_s);
    EXPECT_EQ(store.readString(kOraStartKey, u"PgData"), QString());
    EXPECT_EQ(store.readInteger(kOraStartKey, u"ProcessTimeOut_sec"), 90);
}

TEST_F(StartORATest, StoredValuesWinAndAHandWrittenKeyStaysPlain) {
    dir.write(
        u"machine.ini"_s,
        "[\\Software\\Orvel\\orastart]\nStartowac=0\nProcessTimeOut_sec=15\nPgData=/srv/pg\n");
    MachineSettings store = machineSettings();
    const OraStartSettings settings = readOraStartSettings(store, dir.filePath(u"tmp"_s));
    EXPECT_FALSE(settings.startowac);
    EXPECT_EQ(settings.processTimeOut, 15s);
    EXPECT_EQ(settings.pgData, u"/srv/pg"_s);
    // When the store already holds values, no marker is added. The missing Linijka4 default is
    // then written in plain text, and Startowac keeps its hand-written "0".
    EXPECT_FALSE(store.valueExists(kOraStartKey, u"werorastart"));
    EXPECT_EQ(store.readString(kOraStartKey, u"Linijka4"), u"quisterbold"_s);
    EXPECT_EQ(store.readString(kOraStartKey, u"Startowac"), u"0"_s);
}

// With Startowac at "0", NetworkStart shows nothing at all, and ClassicStart shows only the
// settings line and the closing line. Neither runs the control program.
TEST_F(StartORATest, StartowacZeroStopsBothStartsBeforeAnythingRuns) {
    targetRefusingServer();
    installControlProgram(0);
    setStartValue(u"Startowac", u"0"_s);
    TdmStartORA start = makeStart();

    EXPECT_FALSE(start.NetworkStart());
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_FALSE(start.ClassicStart());
    EXPECT_THAT(log.lines, ElementsAre(u"Otwieranie ustawień ... "_s, u"Koniec"_s));
    EXPECT_FALSE(log.isOpen);
    EXPECT_THAT(controlRuns(), IsEmpty());
}

TEST_F(StartORATest, AnotherHolderOfTheStartLockMakesBothStartsReturnAtOnce) {
    targetRefusingServer();
    installControlProgram(0);
    // A QLockFile on this name in the temp folder is the start lock. While another holder has it,
    // neither start shows the log or runs anything.
    QLockFile other(dir.filePath(u"tmp/VANTORA_START_BAZY_DANYCH"_s));
    ASSERT_TRUE(other.tryLock(0));
    TdmStartORA start = makeStart();

    EXPECT_FALSE(start.NetworkStart());
    EXPECT_FALSE(start.ClassicStart());
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_FALSE(log.shownHeight.has_value());
    EXPECT_THAT(controlRuns(), IsEmpty());

    other.unlock();
    // The classic start succeeds because the control program exits 0, even though the server still
    // refuses connections.
    EXPECT_TRUE(start.ClassicStart());  // once released, the start goes ahead
    EXPECT_EQ(controlRuns().size(), 1);
}

// An SQLite database "NAME.db" with one table: an empty file is an empty database.
void createSqliteDatabase(const QString& path, const QString& table) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QFileInfo info(path);
    TOraSession session;
    session.SetAliasFolder(info.absolutePath());
    // The server name is the file name without ".db", so "program/xe.db" becomes "xe", the alias
    // the profiles use.
    session.SetServer(info.completeBaseName());
    session.Connect();
    session.ExecSQL(u"create table %1 (id integer)"_s.arg(table));
}

TEST_F(StartORATest, OnSqliteTheStartsOnlyProbe) {
    const struct {
        const char* name;
        QString table;  // empty: no database file
        bool answers;
    } cases[] = {
        {"database with rejestr", u"rejestr"_s, true},
        {"database without rejestr", u"other"_s, false},
        {"no database file", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a database file, since an earlier case leaves one behind.
        QFile::remove(dir.filePath(u"program/xe.db"_s));
        if (!c.table.isEmpty()) {
            createSqliteDatabase(dir.filePath(u"program/xe.db"_s), c.table);
        }
        log.lines.clear();
        TdmStartORA start = makeStart();
        // Taken before the start, so only this start's pauses are measured.
        const milliseconds before = clock.now();

        EXPECT_EQ(start.NetworkStart(), c.answers);
        QStringList expected{QString(), u"Uruchamianie bazy danych ... "_s};
        if (!c.answers) {
            expected << kFailureLines;
        }
        expected << u"Koniec"_s;
        EXPECT_EQ(log.lines, expected);
        EXPECT_EQ(log.shownHeight, StartLogHeight::ThreeQuarters);
        EXPECT_FALSE(log.isOpen);
        // Every line is followed by a short pause; a failure stays readable for five seconds.
        EXPECT_EQ(clock.now() - before, expected.size() * 100ms + (c.answers ? 0s : 5s));

        log.lines.clear();
        EXPECT_EQ(start.ClassicStart(), c.answers);
        EXPECT_THAT(log.lines, ElementsAre(u"Otwieranie ustawień ... "_s, u"Koniec"_s));
        // Probe alone gives the same answer as both starts.
        EXPECT_EQ(start.Probe(), c.answers);
    }
}

// After a failed probe, NetworkStart writes "Startuje 1 ... ", runs the control program once with
// "start -w -D" and the PgData folder, and probes again. It reports the failure lines when the
// server still refuses.
TEST_F(StartORATest, NetworkStartRunsTheServersControlProgramThenProbesAgain) {
    targetRefusingServer();
    installControlProgram(0);
    TdmStartORA start = makeStart();

    EXPECT_FALSE(start.NetworkStart());  // the server still refuses
    EXPECT_THAT(controlRuns(),
                ElementsAre(QStringList{u"start"_s, u"-w"_s, u"-D"_s, u"/srv/pg data"_s}));
    QStringList expected{QString(), u"Uruchamianie bazy danych ... "_s, u"Startuje 1 ... "_s};
    expected << kFailureLines << u"Koniec"_s;
    EXPECT_EQ(log.lines, expected);
    // The Linijka4 setting must not appear in any visible log line.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(u"quisterbold"_s)) << line.toStdString();
    }
}

// The classic start writes the same lines whether the program exits 0 or 3, and its result follows
// the exit status alone. A program that cannot be started gives "Nie mogłem utworzyć procesu."
// instead of the waiting lines. The log is shown at its designed height, not at the network
// start's three quarters.
TEST_F(StartORATest, ClassicStartReportsTheControlProgramsOutcome) {
    targetRefusingServer();
    const struct {
        const char* name;
        int exitCode;  // -1: "PgCtl" names no program
        bool started;
        QStringList lines;
    } cases[] = {
        {"success",
         0,
         true,
         {u"Otwieranie ustawień ... "_s, u"Uruchamianie bazy danych ... "_s, u" "_s,
          u"Prosze czekać ... "_s, u"Koniec"_s}},
        {"failure",
         3,
         false,
         {u"Otwieranie ustawień ... "_s, u"Uruchamianie bazy danych ... "_s, u" "_s,
          u"Prosze czekać ... "_s, u"Koniec"_s}},
        {"no program",
         -1,
         false,
         {u"Otwieranie ustawień ... "_s, u"Uruchamianie bazy danych ... "_s,
          u"Nie mogłem utworzyć procesu."_s, u"Koniec"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        installControlProgram(c.exitCode);
        // The script is still written, but PgCtl is then pointed at a path that does not exist.
        if (c.exitCode < 0) {
            machineSettings().writeString(kOraStartKey, u"PgCtl",
                                          dir.filePath(u"missing/pg_ctl"_s));
        }
        log.lines.clear();
        TdmStartORA start = makeStart();
        EXPECT_EQ(start.ClassicStart(), c.started);
        EXPECT_EQ(log.lines, c.lines);
        EXPECT_EQ(log.shownHeight, StartLogHeight::Designed);
    }
}

// Time passes a minute at every look.
class RacingClock final : public Clock {
public:
    // Each look moves time on a full minute, so two looks already pass the 90-second default
    // limit.
    milliseconds now() const override { return m_now += std::chrono::minutes(1); }
    void sleep(milliseconds) override {}

private:
    // Mutable because now() is const yet must advance.
    mutable milliseconds m_now{0};
};

// The script sleeps 30 s, but the racing clock makes the time limit pass at once. The start must
// end the program instead of waiting for it, and return false.
TEST_F(StartORATest, ClassicStartEndsAControlProgramThatOutlivesItsTimeLimit) {
    targetRefusingServer();
    installControlProgram(0, 30);
    RacingClock racingClock;
    TdmStartORA start(environment(log, racingClock));
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(start.ClassicStart());
    // Ten seconds of real time is well under the script's 30-second sleep, so passing shows the
    // program was ended rather than awaited.
    EXPECT_LT(elapsed.elapsed(), 10'000);
}

// A start log that fails whenever the start opens it.
class FailingStartLog final : public StartLog {
public:
    void Close() override {}
    void SetVersion(const QString&) override {}
    void SetStanowisko(const QString&) override {}

protected:
    // Throwing here makes a start fail at the moment it would show its log.
    void open(StartLogHeight) override { throw std::runtime_error("no display"); }
    void append(const QString&) override {}
    void endLine() override {}
};

// StartLocalDatabase runs the network start and then the classic start. An exception from a
// failing log does not leave it.
TEST_F(StartORATest, EntryRunsTheNetworkThenTheClassicStartAndSwallowsFailures) {
    targetRefusingServer();
    installControlProgram(0);
    StartLocalDatabase(environment(log, clock));
    // One run from the network start's retry and one from the classic start.
    EXPECT_EQ(controlRuns().size(), 2);
    EXPECT_TRUE(log.lines.contains(u"Startuje 1 ... "_s));
    EXPECT_TRUE(log.lines.contains(u"Prosze czekać ... "_s));

    FailingStartLog failing;
    EXPECT_NO_THROW(StartLocalDatabase(environment(failing, clock)));
    log.lines.clear();
    // Had the failed start kept the lock, this start would return at once without writing
    // "Startuje 1 ... ".
    EXPECT_FALSE(makeStart().NetworkStart());  // the failed start let go of the lock
    EXPECT_TRUE(log.lines.contains(u"Startuje 1 ... "_s));
}

}  // namespace
}  // namespace tallyport
