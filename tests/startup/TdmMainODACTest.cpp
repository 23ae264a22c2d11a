#include "schema/SchemaUpgrade.h"
#include "sql/TOraSQL.h"
#include "startup/MainModuleSettings.h"
#include "startup/MessageSink.h"
#include "startup/StandardErrorMessageSink.h"
#include "startup/TdmMainODAC.h"
#include "support/MachineSettings.h"
#include "support/Text.h"
#include "tests/common/TestDatabase.h"
#include "tests/startup/FakeClock.h"

#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::FakeClock;

struct ShownMessage {
    QString kind;
    QString title;
    QString text;
    int attempt;  // connection attempts made when it was shown
};

class RecordingMessageSink final : public MessageSink {
public:
    explicit RecordingMessageSink(const int& attempts) : m_attempts(attempts) {}

    void showError(const QString& title, const QString& text) override {
        shown.push_back({u"error"_s, title, text, m_attempts});
    }
    void showInfo(const QString& title, const QString& text) override {
        shown.push_back({u"info"_s, title, text, m_attempts});
    }
    bool ask(const QString& title, const QString& text) override {
        shown.push_back({u"question"_s, title, text, m_attempts});
        return answer;
    }

    std::vector<ShownMessage> shown;
    bool answer = false;

private:
    const int& m_attempts;
};

// Each test starts from the built-in settings.
class MainModuleTest : public ::testing::Test {
protected:
    ConnectionSwitches& switches() { return settings.switches; }
    TRecVantoraProfile& profile() { return settings.connection.profile; }

    // Every attempt fails with `failure` until `failures` attempts have failed; then the
    // session connects to an SQLite file of the scratch folder.
    SessionConnector failing(std::function<void()> failure, int failures = 1'000'000) {
        return [this, failure = std::move(failure), failures](TOraSession& session) {
            ++attempts;
            if (attempts <= failures) {
                failure();
            }
            connectScratchDatabase(session);
        };
    }
    static std::function<void()> oracleError(int number, QString text = u"ORA text"_s) {
        return [number, text] { throw EOraError(number, text); };
    }
    SessionConnector connecting() {
        return [this](TOraSession& session) {
            ++attempts;
            connectScratchDatabase(session);
        };
    }

    MainModuleServices services(SessionConnector connector) {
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
        return fromWindows1250(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    }

    std::vector<int> messageAttempts() const {
        std::vector<int> result;
        for (const ShownMessage& message : sink.shown) {
            result.push_back(message.attempt);
        }
        return result;
    }

    TempDir dir;
    MainModuleSettings settings{
        initialConnectionSettings(MachineSettings(dir.filePath(u"machine.ini"_s))), {}};
    FakeClock clock;
    int attempts = 0;
    RecordingMessageSink sink{attempts};
    std::vector<int> localStarts;

private:
    void connectScratchDatabase(TOraSession& session) {
        QFile file(dir.filePath(u"central.db"_s));
        ASSERT_TRUE(file.open(QIODevice::Append));
        session.SetAliasFolder(dir.path());
        session.SetServer(u"central"_s);
        session.SetDirect(false);
        session.Connect();
    }
};

struct DiagnosisCase {
    const char* name;
    int errorNumber;
    bool retryDiagnostics;
    int expectedAttempts;
    std::vector<int> messagesAt;
    QString message;  // the text of every message shown
    std::vector<int> localStartsAt;
};

std::vector<int> range(int first, int last) {
    std::vector<int> values;
    for (int value = first; value <= last; ++value) {
        values.push_back(value);
    }
    return values;
}

// The whole 300 seconds of retries against a server that keeps failing with one error.
TEST_F(MainModuleTest, RetryDiagnosisByOracleErrorNumber) {
    const QString line = u"\n\r"_s;
    const std::vector<DiagnosisCase> cases{
        {"wrong password: one message at the 4th failure, then give up",
         1017,
         true,
         4,
         {4},
         u"ORA text Nr błędu: 1017"_s + line + u"Błędna nazwa użytkownika lub hasło."_s,
         {}},
        {"no listener: silent for ten failures, then every time",
         12541,
         true,
         60,
         range(11, 60),
         u"ORA text Nr błędu: 12541"_s,
         {}},
        {"database down: local start at the 15th only", 1034, true, 60, {}, {}, {15}},
        {"listener without the service: like a database down", 12514, true, 60, {}, {}, {15}},
        {"unknown alias: message at the 6th, local start at the 30th",
         12154,
         true,
         60,
         {6},
         u"ORA text Nr błędu: 12154"_s + line + u"Błędny alias lub nazwa bazy."_s,
         {30}},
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
    for (const DiagnosisCase& c : cases) {
        SCOPED_TRACE(c.name);
        attempts = 0;
        sink.shown.clear();
        localStarts.clear();
        QFile::remove(dir.filePath(u"MainODAC.Log"_s));
        switches().RetryDiagnostics = c.retryDiagnostics;
        const milliseconds start = clock.now();
        {
            TdmMainODAC module(services(failing(oracleError(c.errorNumber))));
            EXPECT_FALSE(module.GetSession().Connected());
            const bool gaveUp = c.errorNumber == 1017 && c.retryDiagnostics;
            EXPECT_EQ(module.ErrorCount(), gaveUp ? 99 : c.expectedAttempts);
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
        EXPECT_EQ((clock.now() - start).count(), c.expectedAttempts * 5000 + briefWaits * 100);

        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), c.expectedAttempts);
        const QRegularExpression format(
            u"^\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d  Błąd : %1 - ORA text$"_s.arg(c.errorNumber));
        for (const QString& logLine : lines) {
            EXPECT_TRUE(format.match(logLine).hasMatch()) << logLine.toStdString();
        }
    }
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
    TdmMainODAC module(services(failing(oracleError(12541), 2)));
    EXPECT_TRUE(module.GetSession().Connected());
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(module.ErrorCount(), 2);
    EXPECT_EQ(logLines().size(), 2);
}

// Neither a missing database file nor one that is not a database can appear by waiting: the
// first failure ends the retries and says which file and why.
TEST_F(MainModuleTest, UnusableDatabaseFileEndsTheRetriesAtOnce) {
    const struct {
        const char* name;
        std::optional<QByteArray> content;  // none: no file
        QString cause;
    } cases[] = {
        {"missing", std::nullopt, u"unable to open database file"_s},
        {"not a database", QByteArray(4096, 'x'), u"file is not a database"_s},
    };
    const QString file = dir.filePath(u"central.db"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        if (c.content) {
            dir.write(u"central.db"_s, *c.content);
        }
        sink.shown.clear();
        const milliseconds start = clock.now();
        QString diagnosis;
        {
            TdmMainODAC module(services([&](TOraSession& session) {
                ++attempts;
                session.SetAliasFolder(dir.path());
                session.SetServer(u"central"_s);
                session.Connect();
            }));
            EXPECT_FALSE(module.GetSession().Connected());
            EXPECT_EQ(module.ErrorCount(), 1);
            diagnosis = module.LastConnectFailure();
        }
        EXPECT_EQ(clock.now(), start);  // no wait for a retry that cannot help
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].text, diagnosis);
        EXPECT_TRUE(diagnosis.contains(file)) << diagnosis.toStdString();
        EXPECT_TRUE(diagnosis.contains(c.cause)) << diagnosis.toStdString();

        // Not claimed as the process's instance: once the file is there, a new module connects.
        QFile::remove(file);
        dir.write(u"central.db"_s, {});
        TdmMainODAC mended(services(connecting()));
        EXPECT_TRUE(mended.GetSession().Connected());
        EXPECT_TRUE(mended.LastConnectFailure().isEmpty());
    }
}

TEST_F(MainModuleTest, StopOnFirstErrorLeavesAfterOneFailureWithoutClaimingTheProcess) {
    switches().StopOnFirstError = true;
    {
        TdmMainODAC module(services(failing(oracleError(12154))));
        EXPECT_FALSE(module.GetSession().Connected());
        EXPECT_EQ(attempts, 1);
        EXPECT_THAT(sink.shown, IsEmpty());  // the message would come at the 6th failure
        EXPECT_EQ(logLines().size(), 1);

        // The failed run did not count as the process's connected instance.
        switches().StopOnFirstError = false;
        attempts = 0;
        TdmMainODAC second(services(connecting()));
        EXPECT_TRUE(second.GetSession().Connected());
    }
    switches().StopOnFirstError = true;
    attempts = 0;
    TdmMainODAC module(services(failing([] { throw std::runtime_error("no driver"); })));
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, u"no driver"_s);
    EXPECT_TRUE(
        logLines().last().endsWith(u"Błąd : -1 - TdmMainODAC.dmMainDatabaseCreate no driver"_s));
}

TEST_F(MainModuleTest, OtherErrorsAreShownAndEndTheRunAtTheThirdFailure) {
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
    auto first = std::make_unique<TdmMainODAC>(services(connecting()));
    ASSERT_TRUE(first->GetSession().Connected());
    {
        attempts = 0;
        TdmMainODAC second(services(connecting()));
        EXPECT_FALSE(second.GetSession().Connected());
        EXPECT_EQ(attempts, 0);
        EXPECT_TRUE(logLines().last().contains(
            u"Błąd : -1 - TdmMainODAC.dmMainDatabaseCreate Próba ponownego zainicjowania obiektu "
            "dmMainODAC."_s));
        EXPECT_THROW(second.ConnectToDataBase(), EMainODAC);
    }
    first.reset();
    TdmMainODAC third(services(connecting()));
    EXPECT_TRUE(third.GetSession().Connected());
}

TEST_F(MainModuleTest, PasswordReachesNoLogAndNoMessage) {
    const QString password = u"s3cret-Pw"_s;
    profile().DBPassword = password;
    TdmMainODAC module(services([&](TOraSession&) {
        throw EOraError(1017, u"logon denied: vantora/"_s + password + u"@vantora"_s);
    }));
    module.ShowErrorMessage(u"connect string vantora/"_s + password + u"@xe"_s);
    // A reconnect that fails with the password in the engine's text.
    EXPECT_FALSE(module.CheckConnection());

    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[0].text.left(30), u"logon denied: vantora/*****@va"_s);
    for (const ShownMessage& message : sink.shown) {
        EXPECT_FALSE(message.text.contains(password)) << message.text.toStdString();
    }
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 5);  // four failures and the check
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
    switches().StopOnFirstError = true;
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

    ASSERT_TRUE(machine.writeString(u"\\Software\\Orvel\\Vantora\\DefaultProfilePasswords"_s,
                                    u"WithoutProfiles"_s, u"changed"_s));
    EXPECT_EQ(initialConnectionSettings(machine).profile.DBPassword, u"changed"_s);
}

TEST(StandardErrorMessageSinkTest, PrintsOneLinePerMessageAndAnswersNo) {
    TempDir dir;
    const QString path = dir.filePath(u"stderr.txt"_s);
    std::FILE* stream = std::fopen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(stream, nullptr);
    StandardErrorMessageSink sink(stream);
    sink.showError({}, u"Błąd połączenia"_s);
    sink.showInfo(u"Informacja"_s, u"Gotowe"_s);
    EXPECT_FALSE(sink.ask(u"Aktualizacja"_s, u"wykonać ?"_s));
    std::fclose(stream);
    EXPECT_EQ(QString::fromUtf8(dir.read(u"stderr.txt"_s)),
              u"Błąd połączenia\nInformacja: Gotowe\nAktualizacja: wykonać ? Nie\n"_s);
}

// The module's work on a connected session, on both engines.
class MainModuleEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        module = std::make_unique<TdmMainODAC>(
            MainModuleServices{.messages = sink,
                               .settings = settings,
                               .clock = clock,
                               .connect =
                                   [this](TOraSession& session) {
                                       database().configure(session);
                                       session.Connect();
                                   },
                               .schemaUpgrade = &upgrade,
                               .logFilePath = database().dir().filePath(u"MainODAC.Log"_s)});
        ASSERT_TRUE(module->GetSession().Connected());
        run(u"CREATE TABLE tablesver (majversion integer, minversion integer)"_s);
    }
    void TearDown() override {
        module.reset();
        EngineTest::TearDown();
    }

    void run(const QString& sql) { module->GetSession().ExecSQL(sql); }
    int count(const QString& table) {
        TOraQuery query(&module->GetSession());
        query.SetSQL(u"SELECT count(*) AS n FROM "_s + table);
        query.Open();
        return static_cast<int>(query.FieldByName(u"n"_s).AsInteger());
    }

    struct RecordingUpgrade final : SchemaUpgrade {
        void UpgradeStructures(TOraSession&, int fromVersion, int toVersion) override {
            upgrades.push_back({fromVersion, toVersion});
        }
        void AlterTables(TOraSession&) override { ++alterations; }
        std::vector<std::pair<int, int>> upgrades;
        int alterations = 0;
    };

    MainModuleSettings settings{initialConnectionSettings(MachineSettings()), {}};
    FakeClock clock;
    int attempts = 0;
    RecordingMessageSink sink{attempts};
    RecordingUpgrade upgrade;
    std::unique_ptr<TdmMainODAC> module;
};

TEST_P(MainModuleEngineTest, TransactionsAndSavepoints) {
    run(u"CREATE TABLE t (id integer)"_s);
    module->StartTransaction();
    run(u"INSERT INTO t VALUES (1)"_s);
    module->StartTransaction();  // a clean open transaction is committed
    run(u"INSERT INTO t VALUES (2)"_s);
    EXPECT_THROW(run(u"INSERT INTO missing_table VALUES (3)"_s), EOraError);
    module->StartTransaction();  // after a failure it is rolled back
    run(u"INSERT INTO t VALUES (4)"_s);
    module->Savepoint(u"before_five"_s);
    run(u"INSERT INTO t VALUES (5)"_s);
    module->RollbackToSavepoint(u"before_five"_s);
    module->Commit();
    EXPECT_EQ(count(u"t"_s), 2);  // 1 and 4
    module->StartTransaction();
    run(u"DELETE FROM t"_s);
    module->Rollback();
    EXPECT_EQ(count(u"t"_s), 2);
}

TEST_P(MainModuleEngineTest, TablesAreCachedByNumberAndModeAndClosedTogether) {
    run(u"CREATE TABLE kasa (id integer)"_s);
    run(u"INSERT INTO kasa VALUES (7)"_s);
    TOraTable& readOnly = module->GetTable(3, u"KASA"_s, 0);
    TOraTable& updatable = module->GetTable(3, u"KASA"_s, 1);
    EXPECT_NE(&readOnly, &updatable);
    EXPECT_EQ(&module->GetTable(3, u"KASA"_s, 5), &updatable);
    EXPECT_EQ(&module->GetTable(3, u"other"_s, 1), &updatable);  // the number decides
    updatable.Open();
    EXPECT_EQ(updatable.FieldByName(u"id"_s).AsInteger(), 7);
    module->CloseDBAccessTables();
    EXPECT_FALSE(updatable.Active());

    EXPECT_THROW(module->GetTable(201, u"KASA"_s, 0), Error);
    EXPECT_THROW(module->GetTable(-1, u"KASA"_s, 0), Error);
    EXPECT_THROW(module->GetTable(4, u"kasa; DROP TABLE kasa"_s, 0), Error);
    EXPECT_TRUE(module->TableExists(u"kasa"_s));
}

TEST_P(MainModuleEngineTest, TableExistsByTrimmedNameInAnyCase) {
    run(u"CREATE TABLE NaglDokRozch (id integer)"_s);
    EXPECT_TRUE(module->TableExists(u" nagldokrozch\t"_s));
    EXPECT_FALSE(module->TableExists(u"NAGLDOK"_s));
    EXPECT_FALSE(module->TableExists(u"x' OR '1'='1"_s));
}

TEST_P(MainModuleEngineTest, StructureCheckReportsTheMissingObjects) {
    run(u"CREATE TABLE aktor (id integer)"_s);
    EXPECT_TRUE(module->CheckObjects(u"TABLE"_s, {u"Aktor"_s, u"TABLESVER"_s}));
    EXPECT_FALSE(module->CheckObjects(u"TABLE"_s, {u"aktor"_s, u"bank"_s, u"Kasa"_s}));
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].title, u"Error"_s);
    EXPECT_EQ(sink.shown[0].text,
              u"Wśród obiektów typu TABLE nie odnaleziono następujących obiektów: BANK,KASA. "
              "Program nie może zostać uruchomiony."_s);

    sink.shown.clear();
    EXPECT_FALSE(module->CheckStructures());  // the tables fail first: one message
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_TRUE(sink.shown[0].text.contains(u"obiektów: AUTO,BANK,BODZIAL,"_s));
    EXPECT_FALSE(sink.shown[0].text.contains(u"AKTOR"_s));

    settings.switches.CheckStructuresOn = false;
    EXPECT_TRUE(module->CheckStructures());
    EXPECT_EQ(sink.shown.size(), 1u);
}

TEST_P(MainModuleEngineTest, VersionCheckReportsOrOffersAnUpgrade) {
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> row;
        bool offerUpgrade;
        bool answer;
        QString title;  // empty: no message
        QString text;
        std::vector<std::pair<int, int>> upgrades;
    };
    const std::vector<Case> cases{
        {"expected version", std::pair{2, 128}, false, false, {}, {}, {}},
        {"newer schema",
         std::pair{2, 129},
         true,
         false,
         u"Błąd aplikacji"_s,
         u"Uruchomiona wersja aplikacji (2.128) jest niewłaściwa dla struktur danych. Wymagana "
         "jest wersja 2.129"_s,
         {}},
        {"no row counts as 2.0",
         std::nullopt,
         false,
         false,
         u"Aktualizacja oprogramowania"_s,
         u"W celu aktualizacji oprogramowania do wersji (2.128), uruchom program biurowy !"_s,
         {}},
        {"older, upgrade declined",
         std::pair{2, 127},
         true,
         false,
         u"Aktualizacja oprogramowania"_s,
         u"Vantora wymaga aktualizacji do wersji (2.128) - wykonać  ?"_s,
         {}},
        {"older, upgrade accepted",
         std::pair{2, 50},
         true,
         true,
         u"Aktualizacja oprogramowania"_s,
         u"Vantora wymaga aktualizacji do wersji (2.128) - wykonać  ?"_s,
         {{2050, 2128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(u"DELETE FROM tablesver"_s);
        if (c.row) {
            run(u"INSERT INTO tablesver VALUES (%1, %2)"_s.arg(c.row->first).arg(c.row->second));
        }
        settings.switches.OfferUpgrade = c.offerUpgrade;
        sink.answer = c.answer;
        sink.shown.clear();
        upgrade = {};
        EXPECT_TRUE(module->CheckVersion());
        if (c.title.isEmpty()) {
            EXPECT_THAT(sink.shown, IsEmpty());
        } else {
            ASSERT_EQ(sink.shown.size(), 1u);
            EXPECT_EQ(sink.shown[0].title, c.title);
            EXPECT_EQ(sink.shown[0].text, c.text);
        }
        EXPECT_EQ(upgrade.upgrades, c.upgrades);
        EXPECT_EQ(upgrade.alterations, 1);
    }
    settings.switches.CheckVersionOn = false;
    run(u"DELETE FROM tablesver"_s);
    upgrade = {};
    sink.shown.clear();
    EXPECT_TRUE(module->CheckVersion());
    EXPECT_THAT(sink.shown, IsEmpty());
    EXPECT_EQ(upgrade.alterations, 0);
}

TEST_P(MainModuleEngineTest, PingAndCheckConnectionReconnect) {
    EXPECT_TRUE(module->Ping());
    EXPECT_TRUE(module->CheckConnection());
    module->Disconnect();
    EXPECT_FALSE(module->Ping());
    EXPECT_TRUE(module->CheckConnection());
    EXPECT_TRUE(module->GetSession().Connected());
}

TALLYPORT_ENGINE_TEST_SUITE(MainModuleEngineTest);

// Engine failures reach the diagnosis with the Oracle numbers it acts on.
class MainModulePostgresTest : public MainModuleTest {
protected:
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
TEST_F(MainModulePostgresTest, ServerErrorsAreDiagnosedByOracleNumber) {
    struct Case {
        const char* name;
        QString password;
        QString database;
        bool noListener;
        int code;  // 0: connects
        int attempts;
    };
    const std::vector<Case> cases{
        {"wrong password", u"not-the-password"_s, server->adminDatabase, false, 1017, 4},
        {"no listener", server->password, server->adminDatabase, true, 12541, 1},
        {"unknown database", server->password, u"no_such_database"_s, false, 12154, 1},
        {"right settings", server->password, server->adminDatabase, false, 0, 0},
    };
    for (const bool odbc : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (odbc ? " through ODBC" : ""));
            QFile::remove(dir.filePath(u"MainODAC.Log"_s));
            sink.shown.clear();
            switches().StopOnFirstError = c.code != 1017;
            const QString port = QString::number(c.noListener ? 1 : server->port);
            profile() = TRecVantoraProfile{u"SERV"_s,    server->user, c.password, c.database,
                                           server->host, port,         !odbc};
            if (odbc) {
                profile().DBname = u"central"_s;
                dir.write(u"aliases.ini"_s,
                          u"[Aliases]\ncentral=odbc:Driver={PostgreSQL Unicode};Server=%1;"
                          "Port=%2;Database=%3\n"_s.arg(server->host, port, c.database)
                              .toUtf8());
            }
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
            const QStringList lines = logLines();
            ASSERT_EQ(lines.size(), c.attempts);
            for (const QString& line : lines) {
                EXPECT_TRUE(line.contains(u"Błąd : %1 - "_s.arg(c.code))) << line.toStdString();
                EXPECT_FALSE(line.contains(c.password));
            }
            if (c.code == 1017) {
                ASSERT_EQ(sink.shown.size(), 1u);
                EXPECT_TRUE(sink.shown[0].text.endsWith(u"Błędna nazwa użytkownika lub hasło."_s));
                EXPECT_FALSE(sink.shown[0].text.contains(c.password));
            } else {
                EXPECT_THAT(sink.shown, IsEmpty());
            }
        }
    }
}

}  // namespace
}  // namespace tallyport::test
