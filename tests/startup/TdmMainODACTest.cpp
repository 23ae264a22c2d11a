/*
 * Tests TdmMainODAC, the main module that connects a session and retries until a deadline.
 * Injected connectors throw chosen errors and count calls in attempts, and a fake clock measures
 * the waits between attempts. The tests cover which Oracle-numbered errors are shown and at which
 * attempt, when a local database start is asked for, which failures end the retries at once, the
 * log line format, password masking, the rule of one live connected instance, and copying
 * connection parameters to another session. Further tests cover initialConnectionSettings,
 * StandardErrorMessageSink, PostgreSQL failures on a real server when TALLYPORT_TEST_PG is set,
 * and serverOnThisMachine.
 */
#include "startup/ConnectionWait.h"
#include "startup/MainModuleSettings.h"
#include "startup/ServerLocation.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TdmMainODAC.h"
#include "support/MachineSettings.h"
#include "support/Text.h"
#include "tests/common/TestDatabase.h"
#include "tests/startup/AttemptRecordingMessageSink.h"
#include "tests/startup/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;
using ::testing::IsEmpty;

using test::FakeClock;

// Each test starts from the built-in settings.
class MainModuleTest : public ::testing::Test {
protected:
    // Shortcuts into the fixture's settings, which services() passes to every module built
    // afterwards, so changes made before construction apply to it.
    ConnectionSwitches& switches() { return settings.switches; }
    TRecVantoraProfile& profile() { return settings.connection.profile; }

    // Every attempt fails with `failure` until `failures` attempts have failed; then the
    // session connects to an SQLite file of the scratch folder.
    SessionConnector failing(std::function<void()> failure, int failures = 1'000'000) {
        // The counter is the fixture's, so it grows across the module's retries; failure() is
        // expected to throw, so the connect after it is reached only once attempts exceeds
        // failures.
        return [this, failure = std::move(failure), failures](TOraSession& session) {
            ++attempts;
            if (attempts <= failures) {
                failure();
            }
            connectScratchDatabase(session);
        };
    }
    // The text is captured by value, so each thrown EOraError carries it whenever the lambda runs.
    static std::function<void()> oracleError(int number, QString text = u"ORA text"_s) {
        return [number, text] { throw EOraError(number, text); };
    }
    // Opens the scratch folder's "central.db" as it is: no file is made.
    SessionConnector openingCentral() {
        // Unlike connectScratchDatabase, this does not create central.db first, so a missing or
        // damaged file reaches Connect as it is.
        return [this](TOraSession& session) {
            ++attempts;
            session.SetAliasFolder(dir.path());
            session.SetServer(u"central"_s);
            session.Connect();
        };
    }
    SessionConnector connecting() {
        return [this](TOraSession& session) {
            ++attempts;
            connectScratchDatabase(session);
        };
    }

    MainModuleServices services(SessionConnector connector) {
        // startLocalDatabase records the attempt number at which the module asked for a local
        // start; these numbers are compared with each case's localStartsAt.
        return MainModuleServices{.messages = sink,
                                  .settings = settings,
                                  .clock = clock,
                                  .connect = std::move(connector),
                                  .startLocalDatabase = [this] { localStarts.push_back(attempts); },
                                  .logFilePath = dir.filePath(u"MainODAC.Log"_s)};
    }

    QStringList logLines() const {
        QFile file(dir.filePath(u"MainODAC.Log"_s));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        // The log is decoded with fromWindows1250 and split at CRLF; SkipEmptyParts drops the
        // empty piece after the final line end.
        return fromWindows1250(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }

    // Each shown message carries the attempt number the sink recorded from the shared counter it
    // was built on.
    std::vector<int> messageAttempts() const {
        std::vector<int> result;
        for (const ShownMessage& message : sink.shown) {
            result.push_back(message.attempt);
        }
        return result;
    }

    TempDir dir;
    // dir is declared before settings, so the scratch path exists when this initializer reads
    // machine.ini from it; nothing writes that file, so every test starts from the built-in
    // values.
    MainModuleSettings settings{
        initialConnectionSettings(MachineSettings(dir.filePath(u"machine.ini"_s))), {}};
    FakeClock clock;
    int attempts = 0;
    // Declared after attempts, which it is handed, so the counter exists when the sink is built.
    RecordingMessageSink sink{attempts};
    std::vector<int> localStarts;

private:
    void connectScratchDatabase(TOraSession& session) {
        QFile file(dir.filePath(u"central.db"_s));
        // Append mode creates central.db if it is absent without truncating it, so the connect
        // always finds a file.
        ASSERT_TRUE(file.open(QIODevice::Append));
        session.SetAliasFolder(dir.path());
        session.SetServer(u"central"_s);
        session.SetDirect(false);
        session.Connect();
    }
};

// One retry scenario: the error every attempt throws, whether diagnostics are on, and the attempts
// at which messages and local starts are expected.
struct DiagnosisCase {
    const char* name;
    int errorNumber;
    bool retryDiagnostics;
    int expectedAttempts;
    std::vector<int> messagesAt;
    QString message;  // the text of every message shown
    std::vector<int> localStartsAt;
};

// Inclusive at both ends: range(11, 60) gives the 50 values 11 to 60.
std::vector<int> range(int first, int last) {
    std::vector<int> values;
    for (int value = first; value <= last; ++value) {
        values.push_back(value);
    }
    return values;
}

// The whole 300 seconds of retries against a server that keeps failing with one error.
TEST_F(MainModuleTest, RetryDiagnosisByOracleErrorNumber) {
    // Shown texts join the error and its hint with this newline then carriage return pair.
    const QString line = u"\n\r"_s;
    const std::vector<DiagnosisCase> cases{
        {"no listener on another machine: silent for ten failures, then every time",
         12541,
         true,
         60,
         range(11, 60),
         u"ORA text Nr błędu: 12541"_s + line +
             u"Serwer bazy danych nie przyjmuje połączeń: nie działa albo port jest błędny."_s,
         {}},
        {"database down: local start at the 15th only", 1034, true, 60, {}, {}, {15}},
        {"listener without the service: like a database down", 12514, true, 60, {}, {}, {15}},
        {"network down",
         12535,
         true,
         60,
         {6},
         u"ORA text Nr błędu: 12535"_s + line +
             u"Np. brak dostepu do servera bazy, lub sieć odłączona."_s,
         {30}},
        {"listener errors without a message", 12500, true, 60, {}, {}, {30}},
        {"any other number: the plain text",
         3113,
         true,
         60,
         {6},
         u"ORA text Nr błędu: 3113"_s,
         {30}},
        {"no diagnosis: a wrong password retries silently until the deadline",
         1017,
         false,
         60,
         {},
         {},
         {}},
    };
    // The fixture's counters, messages and log are reset for each case, so the counts compared are
    // the case's own.
    for (const DiagnosisCase& c : cases) {
        SCOPED_TRACE(c.name);
        attempts = 0;
        sink.shown.clear();
        localStarts.clear();
        QFile::remove(dir.filePath(u"MainODAC.Log"_s));
        switches().RetryDiagnostics = c.retryDiagnostics;
        const milliseconds start = clock.now();
        {
            // The constructor runs every attempt up to the deadline; the module is destroyed at
            // the end of this block, before the counters are checked.
            TdmMainODAC module(services(failing(oracleError(c.errorNumber))));
            EXPECT_FALSE(module.GetSession().Connected());
            EXPECT_EQ(module.ErrorCount(), c.expectedAttempts);
        }
        EXPECT_EQ(attempts, c.expectedAttempts);
        EXPECT_EQ(messageAttempts(), c.messagesAt);
        for (const ShownMessage& message : sink.shown) {
            EXPECT_EQ(message.text, c.message);
            EXPECT_EQ(message.kind, u"error"_s);
        }
        EXPECT_EQ(localStarts, c.localStartsAt);
        // Five seconds after each failure, a further 0.1 s after the first ten 12541s.
        const int briefWaits = c.errorNumber == 12541 ? 10 : 0;
        // Example for 12541: 60 failures × 5000 ms plus 10 × 100 ms gives 301000 ms; for the other
        // numbers, 60 × 5000 gives 300000 ms, the full 300 s deadline.
        EXPECT_EQ((clock.now() - start).count(), c.expectedAttempts * 5000 + briefWaits * 100);

        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), c.expectedAttempts);
        // Each line is the date, two spaces, the time, two spaces, then Błąd, the number, a dash
        // and the engine text.
        const QRegularExpression format(
            u"^\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d  Błąd : %1 - ORA text$"_s.arg(c.errorNumber));
        for (const QString& logLine : lines) {
            EXPECT_TRUE(format.match(logLine).hasMatch()) << logLine.toStdString();
        }
    }
}

// Credentials refused, a name that names nothing, a port this machine refuses: the first
// failure ends the retries, without a wait, and says why; a port refused by another machine is
// waited for.
TEST_F(MainModuleTest, FailuresWaitingCannotMendEndTheRetriesAtOnce) {
    const QString line = u"\n\r"_s;
    const struct {
        const char* name;
        int errorNumber;
        QString text;
        QString server;  // the profile's, in direct mode
        int attempts;
        QString hint;
    } cases[] = {
        {"credentials refused", 1017, u"password authentication failed"_s, u"db.example"_s, 1,
         u"Błędna nazwa użytkownika lub hasło."_s},
        {"ODBC driver misspelt", 12154,
         u"[unixODBC][Driver Manager]Can't open lib 'PostgreSQL Unicod' : file not found"_s,
         u"db.example"_s, 1, u"Błędny alias lub nazwa bazy."_s},
        {"host unknown", 12545, u"could not translate host name \"db.example\" to address"_s,
         u"db.example"_s, 1, u"Nieznana nazwa serwera bazy danych."_s},
        {"port refused by this machine", 12541, u"Connection refused"_s, u"127.0.0.1"_s, 1,
         u"Serwer bazy danych nie przyjmuje połączeń: nie działa albo port jest błędny."_s},
        {"port refused by another machine", 12541, u"Connection refused"_s, u"db.example"_s, 3,
         u"Serwer bazy danych nie przyjmuje połączeń: nie działa albo port jest błędny."_s},
    };
    // The short deadline keeps the one case that is waited for to three attempts.
    switches().ConnectDeadline = std::chrono::seconds(12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attempts = 0;
        sink.shown.clear();
        // DBNetON selects direct mode, in which DBSerwer is the host judged to be this machine or
        // another.
        profile().DBNetON = true;
        profile().DBSerwer = c.server;
        profile().DBPort = u"1"_s;
        profile().DBname = u"central"_s;
        const milliseconds start = clock.now();
        {
            TdmMainODAC module(services(failing(oracleError(c.errorNumber, c.text))));
            EXPECT_FALSE(module.GetSession().Connected());
            // The kept failure is the engine text, the error number, the line break and the hint,
            // in that order.
            EXPECT_EQ(module.LastConnectFailure(),
                      c.text + u" Nr błędu: "_s + QString::number(c.errorNumber) + line + c.hint);
            // Only the cases that end at once are checked for exactly one shown message with that
            // same text.
            if (c.attempts == 1) {
                ASSERT_EQ(sink.shown.size(), 1u);
                EXPECT_EQ(sink.shown[0].text, module.LastConnectFailure());
            }
        }
        EXPECT_EQ(attempts, c.attempts);
        if (c.attempts == 1) {
            EXPECT_EQ(clock.now(), start);  // no wait for a retry that cannot help
        }
        // None of these errors asks for a local database start.
        EXPECT_THAT(localStarts, IsEmpty());
    }
}

// The waits between attempts are shown with why the last attempt failed and how long the
// attempts may go on; the operator may stop them.
TEST_F(MainModuleTest, WaitsAreShownAndCanBeStopped) {
    struct Shown {
        QString diagnosis;
        milliseconds left;
    };
    // Records each wait shown; stopRequested becomes true once stopAfter waits have been recorded,
    // so a stopAfter of 2 stops the retries after the second failure.
    struct RecordingWait final : ConnectionWait {
        void retrying(const QString& diagnosis, milliseconds left) override {
            shown.push_back({diagnosis, left});
        }
        bool stopRequested() const override { return shown.size() == stopAfter; }
        void ended() override { ++endings; }

        std::vector<Shown> shown;
        std::size_t stopAfter = 0;
        int endings = 0;
    } wait;
    wait.stopAfter = 2;
    {
        MainModuleServices withWait = services(failing(oracleError(1034, u"starting up"_s)));
        withWait.wait = &wait;
        TdmMainODAC module(std::move(withWait));
        EXPECT_FALSE(module.GetSession().Connected());
        EXPECT_EQ(attempts, 2);
        EXPECT_TRUE(module.LastConnectFailure().startsWith(u"starting up Nr błędu: 1034"_s));
    }
    ASSERT_EQ(wait.shown.size(), 2u);
    EXPECT_EQ(wait.shown[0].diagnosis, u"starting up Nr błędu: 1034"_s);
    // The first wait shows the whole 300 s left, and the time left drops by the 5 s spent in one
    // wait.
    EXPECT_EQ(wait.shown[0].left, std::chrono::seconds(300));
    EXPECT_EQ(wait.shown[1].left, std::chrono::seconds(295));
    // ended is called once, when the stopped waiting is over.
    EXPECT_EQ(wait.endings, 1);

    // Stopped, the module did not claim the process: once the server is up, a new one connects.
    // A failure that cannot be mended is not waited for, so nothing is shown.
    attempts = 0;
    wait.shown.clear();
    wait.endings = 0;
    // failures = 1: the first attempt throws 1017, which ends the run at once, so no wait is shown
    // and ended is not called.
    MainModuleServices mended = services(failing(oracleError(1017), 1));
    mended.wait = &wait;
    TdmMainODAC module(std::move(mended));
    EXPECT_FALSE(module.GetSession().Connected());
    EXPECT_EQ(attempts, 1);
    EXPECT_THAT(wait.shown, IsEmpty());
    EXPECT_EQ(wait.endings, 0);
    attempts = 0;
    // Built while the failed module is still alive, so its success shows the failed one holds no
    // claim on the process.
    TdmMainODAC connected(services(connecting()));
    EXPECT_TRUE(connected.GetSession().Connected());
}

TEST_F(MainModuleTest, DeadlineIsASettingAndASuccessEndsTheRetries) {
    switches().ConnectDeadline = std::chrono::seconds(12);
    {
        TdmMainODAC module(services(failing(oracleError(1034))));
        EXPECT_FALSE(module.GetSession().Connected());
        EXPECT_EQ(attempts, 3);  // failures at 5, 10 and 15 seconds
    }
    attempts = 0;
    QFile::remove(dir.filePath(u"MainODAC.Log"_s));
    switches().ConnectDeadline = std::chrono::seconds(300);
    // failures = 2: two 12541 failures, then a connect on the third attempt; ErrorCount and the
    // log count only the two failures.
    TdmMainODAC module(services(failing(oracleError(12541), 2)));
    EXPECT_TRUE(module.GetSession().Connected());
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(module.ErrorCount(), 2);
    EXPECT_EQ(logLines().size(), 2);
}

// An SQLite file of many tables cut short after two pages: "database disk image is malformed".
QByteArray damagedDatabase(const TempDir& dir) {
    // The session is closed at the end of the inner block, before the file is read back.
    const QString path = dir.filePath(u"whole.db"_s);
    dir.write(u"whole.db"_s, {});
    {
        TOraSession session;
        session.SetAliasFolder(dir.path());
        session.SetServer(u"whole"_s);
        session.Connect();
        for (int table = 0; table < 50; ++table) {
            session.ExecSQL(u"CREATE TABLE t%1 (a INTEGER, b TEXT)"_s.arg(table));
        }
    }
    // first(8192) keeps only the leading 8192 bytes of a file that 50 tables make longer, so the
    // database is cut short.
    return dir.read(u"whole.db"_s).first(8192);
}

// None of these can be mended by waiting: the first failure ends the retries and says which
// file and why.
TEST_F(MainModuleTest, PermanentFailuresEndTheRetriesAtOnce) {
    const QString file = dir.filePath(u"central.db"_s);
    const QString aliases = dir.filePath(u"aliases.ini"_s);
    const struct {
        const char* name;
        std::function<void()> make;
        QString named;  // the file the diagnosis names
        QString cause;
    } cases[] = {
        {"missing", [] {}, file, u"unable to open database file"_s},
        {"not a database", [&] { dir.write(u"central.db"_s, QByteArray(4096, 'x')); }, file,
         u"file is not a database"_s},
        {"damaged", [&] { dir.write(u"central.db"_s, damagedDatabase(dir)); }, file,
         u"database disk image is malformed"_s},
        {"alias file a folder", [&] { ASSERT_TRUE(QDir().mkdir(aliases)); }, aliases,
         u"nie jest zwykłym plikiem"_s},
        {"alias file too large",
         [&] { dir.write(u"aliases.ini"_s, QByteArray(5 * 1024 * 1024, ';')); }, aliases,
         u"jest za duży"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The alias path may be left as a file or as a folder, so both are removed before each
        // case makes its own.
        QFile::remove(file);
        QFile::remove(aliases);
        QDir().rmdir(aliases);
        c.make();
        sink.shown.clear();
        const milliseconds start = clock.now();
        QString diagnosis;
        {
            TdmMainODAC module(services(openingCentral()));
            EXPECT_FALSE(module.GetSession().Connected());
            EXPECT_EQ(module.ErrorCount(), 1);
            diagnosis = module.LastConnectFailure();
        }
        EXPECT_EQ(clock.now(), start);  // no wait for a retry that cannot help
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, diagnosis);
        // The diagnosis names the file with native separators, so the expected path is converted
        // the same way.
        EXPECT_TRUE(diagnosis.contains(QDir::toNativeSeparators(c.named)))
            << diagnosis.toStdString();
        EXPECT_TRUE(diagnosis.contains(c.cause)) << diagnosis.toStdString();

        // Not claimed as the process's instance: once the file is mended, a new module connects.
        QFile::remove(file);
        QFile::remove(aliases);
        QDir().rmdir(aliases);
        // An empty central.db connects, so the mended module shows the failed one kept no instance
        // claim.
        dir.write(u"central.db"_s, {});
        TdmMainODAC mended(services(connecting()));
        EXPECT_TRUE(mended.GetSession().Connected());
        EXPECT_TRUE(mended.LastConnectFailure().isEmpty());
    }
}

// The command line reports the failure that ends the retries itself, in its last message.
TEST_F(MainModuleTest, EndingFailureCanBeLeftToTheCaller) {
    // With ShowEndingFailure off, the failure is still kept in LastConnectFailure but is not sent
    // to the sink.
    switches().ShowEndingFailure = false;
    TdmMainODAC module(services(openingCentral()));
    EXPECT_FALSE(module.GetSession().Connected());
    EXPECT_THAT(sink.shown, IsEmpty());
    EXPECT_TRUE(module.LastConnectFailure().contains(u"unable to open database file"_s));
}

// What `tallyport check` asks for: one attempt, no wait.
TEST_F(MainModuleTest, StopOnFirstErrorLeavesAfterOneFailureWithoutClaimingTheProcess) {
    // StopOnFirstError ends after one attempt, with no wait and before the message an Oracle error
    // would get at a later failure.
    switches().StopOnFirstError = true;
    {
        const milliseconds start = clock.now();
        TdmMainODAC module(services(failing(oracleError(3113))));
        EXPECT_FALSE(module.GetSession().Connected());
        EXPECT_EQ(attempts, 1);
        EXPECT_EQ(clock.now(), start);
        EXPECT_THAT(sink.shown, IsEmpty());  // the message would come at the 6th failure
        EXPECT_EQ(logLines().size(), 1);

        // The failed run did not count as the process's connected instance.
        switches().StopOnFirstError = false;
        attempts = 0;
        // Built while the failed module is still alive, so its success shows the failed run did
        // not hold the claim.
        TdmMainODAC second(services(connecting()));
        EXPECT_TRUE(second.GetSession().Connected());
    }
    switches().StopOnFirstError = true;
    attempts = 0;
    // In this mode a non-Oracle exception is shown at once with its own text and logged with
    // number -1 after the method name.
    TdmMainODAC module(services(failing([] { throw std::runtime_error("no driver"); })));
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, u"no driver"_s);
    EXPECT_TRUE(
        logLines().last().endsWith(u"Błąd : -1 - TdmMainODAC.dmMainDatabaseCreate no driver"_s));
}

TEST_F(MainModuleTest, OtherErrorsAreShownAndEndTheRunAtTheThirdFailure) {
    // An Error is retried; its message comes at the third failure, which also ends the run, and
    // only one log line is written for the three attempts.
    TdmMainODAC module(services(failing([] { throw Error(u"Brak sterownika"_s); })));
    EXPECT_FALSE(module.GetSession().Connected());
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(messageAttempts(), std::vector<int>{3});
    EXPECT_EQ(sink.shown[0].text, u"Brak sterownika"_s);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(
        lines[0].endsWith(u"Błąd : -1 - TdmMainODAC.dmMainDatabaseCreate Brak sterownika"_s));
}

TEST_F(MainModuleTest, SecondInstanceIsRefusedWhileTheFirstLives) {
    // The first module lives in a unique_ptr, so the second is built while it holds the instance.
    auto first = std::make_unique<TdmMainODAC>(services(connecting()));
    ASSERT_TRUE(first->GetSession().Connected());
    {
        attempts = 0;
        TdmMainODAC second(services(connecting()));
        EXPECT_FALSE(second.GetSession().Connected());
        // The second is refused before any connector call, so attempts stays zero, and a later
        // ConnectToDataBase throws EMainODAC.
        EXPECT_EQ(attempts, 0);
        EXPECT_TRUE(logLines().last().contains(
            u"Błąd : -1 - TdmMainODAC.dmMainDatabaseCreate Próba ponownego zainicjowania obiektu "
            "dmMainODAC."_s));
        EXPECT_THROW(second.ConnectToDataBase(), EMainODAC);
    }
    // Once the first is destroyed, a new module may connect.
    first.reset();
    TdmMainODAC third(services(connecting()));
    EXPECT_TRUE(third.GetSession().Connected());
}

TEST_F(MainModuleTest, PasswordReachesNoLogAndNoMessage) {
    const QString password = u"s3cret-Pw"_s;
    profile().DBPassword = password;
    // The connector puts the profile's password into the engine text; the checks below expect five
    // asterisks in its place everywhere it is shown or logged.
    TdmMainODAC module(services([&](TOraSession&) {
        throw EOraError(1017, u"logon denied: vantora/"_s + password + u"@vantora"_s);
    }));
    // A message that itself carries the password goes through the same masking.
    module.ShowErrorMessage(u"connect string vantora/"_s + password + u"@xe"_s);
    // A reconnect that fails with the password in the engine's text.
    EXPECT_FALSE(module.CheckConnection());

    // Two messages: the connect failure and ShowErrorMessage's text; the failing check is logged
    // but not shown.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text.left(30), u"logon denied: vantora/*****@va"_s);
    for (const ShownMessage& message : sink.shown) {
        EXPECT_FALSE(message.text.contains(password)) << message.text.toStdString();
    }
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);  // the failure and the check
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
    EXPECT_TRUE(lines.last().contains(u"Błąd : 0 - CheckConnection "_s));
}

TEST_F(MainModuleTest, SessionIsConfiguredFromTheSettingsAndCopiedToAnother) {
    struct Case {
        bool direct;
        QString server;
    };
    // StopOnFirstError keeps each case to one attempt, during which the connector records the
    // server the session was given.
    switches().StopOnFirstError = true;
    // Not direct, the server is the alias from the profile; direct, it is host:port/database built
    // from DBSerwer, DBPort and DBname.
    for (const Case& c : {Case{false, u"vantora"_s}, Case{true, u"db.example:5433/central"_s}}) {
        profile() = TRecVantoraProfile{u"SERV"_s,      u"kasjer"_s, u"haslo"_s, u"vantora"_s,
                                       u"127.0.0.1"_s, u"1521"_s,   c.direct};
        if (c.direct) {
            profile().DBSerwer = u"db.example"_s;
            profile().DBPort = u"5433"_s;
            profile().DBname = u"central"_s;
        }
        QString seenServer;
        TdmMainODAC module(services([&](TOraSession& session) {
            seenServer = session.Server();
            throw EOraError(12541, u"refused"_s);
        }));
        EXPECT_EQ(seenServer, c.server);

        TOraSession copy;
        // GetConnectParams copies the module's server, user name and direct mode onto another
        // session.
        module.GetConnectParams(copy);
        EXPECT_EQ(copy.Server(), c.server);
        EXPECT_EQ(copy.Username(), u"kasjer"_s);
        EXPECT_EQ(copy.Direct(), c.direct);
    }
}

TEST(InitialConnectionSettingsTest, BuiltInPasswordIsAMachineWideSetting) {
    TempDir dir;
    MachineSettings machine(dir.filePath(u"machine.ini"_s));
    const ConnectionSettings builtIn = initialConnectionSettings(machine);
    EXPECT_EQ(builtIn.profileName, u"DEFAULT"_s);
    EXPECT_EQ(builtIn.profile.DBPassword, u"tumv"_s);
    EXPECT_EQ(builtIn.profile.DBUserName, u"vantora"_s);

    // A machine-wide value, WithoutProfiles under DefaultProfilePasswords, replaces the built-in
    // password on the next call.
    ASSERT_TRUE(machine.writeString(u"\\Software\\Orvel\\Vantora\\DefaultProfilePasswords"_s,
                                    u"WithoutProfiles"_s, u"changed"_s));
    EXPECT_EQ(initialConnectionSettings(machine).profile.DBPassword, u"changed"_s);
}

TEST(StandardErrorMessageSinkTest, PrintsOneLinePerMessageAndAnswersNo) {
    TempDir dir;
    const QString path = dir.filePath(u"stderr.txt"_s);
    std::FILE* stream = std::fopen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(stream, nullptr);
    // The sink writes to the given stream, so its output can be read back from a file.
    StandardErrorMessageSink sink(stream);
    sink.showError({}, u"Błąd połączenia"_s);
    sink.showInfo(u"Informacja"_s, u"Gotowe"_s);
    // ask prints the title, the question and the answer Nie, and returns false.
    EXPECT_FALSE(sink.ask(u"Aktualizacja"_s, u"wykonać ?"_s));
    std::fclose(stream);
    EXPECT_EQ(QString::fromUtf8(dir.read(u"stderr.txt"_s)),
              u"Błąd połączenia\nInformacja: Gotowe\nAktualizacja: wykonać ? Nie\n"_s);

    // The message boxes' line breaks ("\n\r") leave no carriage return for a terminal.
    EXPECT_EQ(withConsoleLineBreaks(u"Nr błędu: 12154\n\rBłędny alias\r\nkoniec"_s),
              u"Nr błędu: 12154\nBłędny alias\nkoniec"_s);
}

// Engine failures reach the diagnosis with the Oracle numbers it acts on.
class MainModulePostgresTest : public MainModuleTest {
protected:
    // Without a server named in the environment the whole fixture is skipped, with a banner on
    // stderr so the skip is seen.
    void SetUp() override {
        MainModuleTest::SetUp();
        server = PostgresServer::fromEnvironment();
        if (!server) {
            std::fprintf(stderr,
                         "\n*** TALLYPORT_TEST_PG is not set: main module PostgreSQL tests are "
                         "SKIPPED ***\n");
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; PostgreSQL connection errors skipped";
        }
    }
    std::optional<PostgresServer> server;
};

// Directly and through PostgreSQL's ODBC driver (an alias of aliases.ini naming a connection
// string, the profile's user and password added by the program).
// On a real server, natively and through ODBC: none of these failures is waited for; each is
// told once, with what it means.
TEST_F(MainModulePostgresTest, ServerErrorsAreDiagnosedByOracleNumber) {
    struct Case {
        const char* name;
        QString password;
        QString database;
        bool noListener;
        int code;  // 0: connects
        QString hint;
    };
    const std::vector<Case> cases{
        {"wrong password", u"not-the-password"_s, server->adminDatabase, false, 1017,
         u"Błędna nazwa użytkownika lub hasło."_s},
        {"no listener on this machine", server->password, server->adminDatabase, true, 12541,
         u"Serwer bazy danych nie przyjmuje połączeń: nie działa albo port jest błędny."_s},
        {"unknown database", server->password, u"no_such_database"_s, false, 12154,
         u"Błędny alias lub nazwa bazy."_s},
        {"right settings", server->password, server->adminDatabase, false, 0, {}},
    };
    for (const bool odbc : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (odbc ? " through ODBC" : ""));
            QFile::remove(dir.filePath(u"MainODAC.Log"_s));
            sink.shown.clear();
            // Port 1 stands for a port with no listener on the server's host.
            const QString port = QString::number(c.noListener ? 1 : server->port);
            // The last field is true only for the native case; through ODBC it is off and DBname
            // names the alias written to aliases.ini.
            profile() = TRecVantoraProfile{u"SERV"_s,    server->user, c.password, c.database,
                                           server->host, port,         !odbc};
            if (odbc) {
                profile().DBname = u"central"_s;
                dir.write(u"aliases.ini"_s,
                          u"[Aliases]\ncentral=odbc:Driver={PostgreSQL Unicode};Server=%1;"
                          "Port=%2;Database=%3\n"_s.arg(server->host, port, c.database)
                              .toUtf8());
            }
            const milliseconds start = clock.now();
            // The connector only sets the alias folder; server, user and password come from the
            // profile through the module.
            TdmMainODAC module(MainModuleServices{.messages = sink,
                                                  .settings = settings,
                                                  .clock = clock,
                                                  .connect =
                                                      [this](TOraSession& session) {
                                                          session.SetAliasFolder(dir.path());
                                                          session.Connect();
                                                      },
                                                  .logFilePath = dir.filePath(u"MainODAC.Log"_s)});
            EXPECT_EQ(module.GetSession().Connected(), c.code == 0);
            // No case waits: each failure ends the retries at once, and success ends them too.
            EXPECT_EQ(clock.now(), start);
            const QStringList lines = logLines();
            // A connected case writes no log line; each failing case writes one, carrying its
            // Oracle number.
            ASSERT_EQ(lines.size(), c.code == 0 ? 0 : 1);
            for (const QString& line : lines) {
                EXPECT_TRUE(line.contains(u"Błąd : %1 - "_s.arg(c.code))) << line.toStdString();
                EXPECT_FALSE(line.contains(c.password));
            }
            if (c.code != 0) {
                ASSERT_EQ(sink.shown.size(), 1u);
                EXPECT_TRUE(sink.shown[0].text.endsWith(c.hint))
                    << sink.shown[0].text.toStdString();
                EXPECT_FALSE(sink.shown[0].text.contains(c.password));
            } else {
                EXPECT_THAT(sink.shown, IsEmpty());
            }
        }
    }
}

// Whether a refused port is this machine's own: only then does the refusal end the retries.
TEST(ServerLocationTest, TellsAServerOnThisMachineFromAnother) {
    const auto server = [](const QString& host) {
        ConnectionTarget target;
        target.way = ConnectionWay::PostgresServer;
        target.host = host;
        return target;
    };
    const auto odbc = [](const QString& connectionString) {
        ConnectionTarget target;
        target.way = ConnectionWay::Odbc;
        target.odbcConnectionString = connectionString;
        return target;
    };
    const struct {
        ConnectionTarget target;
        bool onThisMachine;
    } cases[] = {
        {server(u"127.0.0.1"_s), true},
        {server(u"127.3.4.5"_s), true},
        {server(u"localhost"_s), true},
        {server(u"LocalHost"_s), true},
        {server(u"::1"_s), true},
        {server(u"/var/run/postgresql"_s), true},
        {server(QSysInfo::machineHostName()), true},
        {server(u"db.example"_s), false},
        {server(u"10.0.0.5"_s), false},
        {server(u"127.0.0.1.example"_s), false},
        {odbc(u"Driver={PostgreSQL Unicode};Server=localhost;Port=1;Database=central"_s), true},
        {odbc(u"Driver={PostgreSQL Unicode};Servername={127.0.0.1};Port=1"_s), true},
        {odbc(u"Driver={Oracle 19 ODBC driver};Dbq=localhost:1521/CENTRAL"_s), true},
        {odbc(u"Driver={Oracle 19 ODBC driver};Dbq=//127.0.0.1:1521/CENTRAL"_s), true},
        {odbc(u"Driver={Oracle 19 ODBC driver};Dbq=dbserver.example:1521/CENTRAL"_s), false},
        {odbc(u"Driver={Oracle 19 ODBC driver};Dbq=CENTRAL"_s), false},  // a network alias
        {odbc(u"DSN=central"_s), false},
        {ConnectionTarget{}, false},  // an SQLite file
    };
    for (const auto& c : cases) {
        // Only one of host and connection string is set in each case, so joining them names the
        // case.
        SCOPED_TRACE(c.target.host.toStdString() + c.target.odbcConnectionString.toStdString());
        EXPECT_EQ(serverOnThisMachine(c.target), c.onThisMachine);
    }
}

}  // namespace
}  // namespace tallyport::test
