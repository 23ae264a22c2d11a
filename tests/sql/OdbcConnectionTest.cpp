#include "sql/DatabaseDialect.h"
#include "sql/RowReader.h"
#include "sql/odbc/ColumnValues.h"
#include "sql/odbc/ConnectionText.h"
#include "sql/odbc/OdbcConnection.h"
#include "sql/odbc/OdbcErrors.h"
#include "support/Error.h"
#include "tests/common/OdbcTrace.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TestDatabase.h"
#include "tests/sql/OdbcValueCases.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <iostream>
#include <mutex>
#include <thread>

// The type and value of a value read back, in a failure's message.
static void PrintTo(const QVariant& value, std::ostream* out) {
    *out << (value.isValid() ? value.typeName() : "null") << ' ' << value.toString().toStdString();
}

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;
using Clock = std::chrono::steady_clock;

qint64 millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The ODBC engine on PostgreSQL's ODBC driver, which stands in for Oracle's: every call the
// engine makes here is one it makes there.
class OdbcConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = PostgresServer::fromEnvironment();
        if (!m_server) {
            std::cerr << "\n*** TALLYPORT_TEST_PG is not set: ODBC tests are SKIPPED ***\n";
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; ODBC run skipped";
        }
        m_database = std::make_unique<TestDatabase>(ConnectionWay::Odbc, &*m_server);
        m_connection = connect();
        m_connection->execute(odbcValuesTable());
    }

    std::unique_ptr<EngineConnection> connect() const {
        return connectOdbc(m_database->odbcConnectionString(), m_server->user, m_server->password);
    }

    // The error a statement ends with; none is an error of its own.
    static EOraError failureOf(const std::function<void()>& statement) {
        try {
            statement();
        } catch (const EOraError& error) {
            return error;
        }
        return EOraError(0, u"no failure"_s);
    }

    qint64 count(const QString& text) {
        const auto query = m_connection->prepare(text);
        query->execute({});
        return query->next() ? query->value(0).toLongLong() : -1;
    }

    // Returns once a statement waits for a lock on VALS, as `watcher` sees it on the server, or
    // after five seconds.
    static void waitForLockWaiter(EngineConnection& watcher) {
        // Other tests' databases on the server may have waiting locks of their own.
        const auto waiters = watcher.prepare(
            u"SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = 'vals'::regclass "
            u"AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"_s);
        const Clock::time_point start = Clock::now();
        for (qint64 seen = 0; seen == 0 && millisecondsSince(start) < 5'000;) {
            waiters->execute({});
            seen = waiters->next() ? waiters->value(0).toLongLong() : 0;
        }
    }

    std::optional<PostgresServer> m_server;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<EngineConnection> m_connection;
};

TEST_F(OdbcConnectionTest, ValuesComeBackAsBound) {
    const std::vector<OdbcValueCase> cases = odbcValueCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(roundTrip(*m_connection, static_cast<int>(i), cases[i]), cases[i].read)
            << "case " << i << " in column " << cases[i].column.toStdString();
    }

    // Keys compare as numbers, also where the statement turns 0 into "any".
    const auto any = m_connection->prepare(
        u"SELECT count(*) AS matching FROM VALS WHERE K = COALESCE(NULLIF(?, 0), K)"_s);
    for (const auto& [key, rows] : {std::pair{0, qint64(cases.size())}, std::pair{3, qint64(1)}}) {
        const QVariant value(key);
        any->execute(std::span(&value, 1));
        ASSERT_TRUE(any->next());
        EXPECT_EQ(any->value(0), QVariant(rows)) << "key " << key;
        EXPECT_EQ(any->columnName(0), u"matching"_s);
    }

    const auto update = m_connection->prepare(u"UPDATE VALS SET F = NULL WHERE K < ?"_s);
    const QVariant below(3);
    update->execute(std::span(&below, 1));
    EXPECT_EQ(update->rowsAffected(), 3);

    // A long value is read whole, piece by piece.
    const auto longText = m_connection->prepare(u"SELECT repeat('ż', 10000)"_s);
    longText->execute({});
    ASSERT_TRUE(longText->next());
    EXPECT_EQ(longText->value(0).toString(), QString(10000, u'ż'));
}

TEST_F(OdbcConnectionTest, TextBeyondWhatOracleTakesIsRefusedNamingIt) {
    const auto insert = m_connection->prepare(u"INSERT INTO VALS (T) VALUES (?)"_s);
    for (const QString& text : {QString(2000, u'ż') + u'a', QString(4001, u'x')}) {
        const QVariant value(text);
        try {
            insert->execute(std::span(&value, 1));
            ADD_FAILURE() << text.size() << " characters bound";
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(text.left(40))) << error.what();
        }
    }
    EXPECT_EQ(count(u"SELECT count(*) FROM VALS"_s), 0);
}

TEST_F(OdbcConnectionTest, FailuresCarryOracleNumbers) {
    const struct {
        QString statement;
        int number;
        QString engineCode;
    } cases[] = {
        {u"CREATE TABLE VALS (X integer)"_s, oraerr::kNameInUse, u"42P07"_s},
        {u"ALTER TABLE VALS ADD N integer"_s, oraerr::kColumnExists, u"42701"_s},
        {u"DROP INDEX NO_SUCH_INDEX"_s, oraerr::kIndexNotFound, u"42704"_s},
        {u"SELECT NO_SUCH_COLUMN FROM VALS"_s, oraerr::kOtherEngineError, u"42703"_s},
    };
    for (const auto& c : cases) {
        const EOraError error = failureOf([&] { m_connection->execute(c.statement); });
        EXPECT_EQ(error.ErrorCode(), c.number) << c.statement.toStdString();
        EXPECT_EQ(error.EngineCode(), c.engineCode) << c.statement.toStdString();
    }
    const auto twoParameters = m_connection->prepare(u"SELECT ?, ?"_s);
    const QVariant one(1);
    EXPECT_EQ(failureOf([&] { twoParameters->execute(std::span(&one, 1)); }).ErrorCode(),
              oraerr::kNotAllVariablesBound);
}

TEST_F(OdbcConnectionTest, ConnectFailuresAreNumberedWithoutThePassword) {
    const QString wrongPassword = u"Zły;sekret}"_s;
    const QString server =
        u"Driver={PostgreSQL Unicode};Server=%1;Port=%2"_s.arg(m_server->host).arg(m_server->port);
    const struct {
        QString connectionString;
        QString password;
        int number;
        bool permanent;
    } cases[] = {
        {m_database->odbcConnectionString(), wrongPassword, oraerr::kInvalidLogon, false},
        {server + u";Database=no_such_database"_s, m_server->password, oraerr::kUnknownService,
         false},
        {u"Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=x"_s, m_server->password,
         oraerr::kNoListener, false},
        // No such driver or data source: the driver manager's own failure, for good.
        {u"Driver={No Such Driver};Server=127.0.0.1"_s, m_server->password, oraerr::kUnknownService,
         true},
        {u"no_such_data_source"_s, m_server->password, oraerr::kUnknownService, true},
    };
    for (const auto& c : cases) {
        const EOraError error =
            failureOf([&] { connectOdbc(c.connectionString, m_server->user, c.password); });
        EXPECT_EQ(error.ErrorCode(), c.number) << error.what();
        EXPECT_EQ(error.Permanent(), c.permanent) << error.what();
        EXPECT_FALSE(error.message().contains(c.password)) << "password shown";
    }
}

TEST_F(OdbcConnectionTest, KnowsTheDatabaseBehindTheDriver) {
    EXPECT_EQ(m_connection->databaseName(), u"PostgreSQL"_s);
    EXPECT_EQ(&m_connection->dialect(), &postgresDialect());
    EXPECT_TRUE(m_connection->returnsInsertedValues());
}

TEST_F(OdbcConnectionTest, TransactionsEndAsAsked) {
    const auto other = connect();
    m_connection->begin();
    m_connection->execute(u"INSERT INTO VALS (K) VALUES (1)"_s);
    m_connection->rollback();
    m_connection->begin();
    m_connection->execute(u"INSERT INTO VALS (K) VALUES (2)"_s);
    m_connection->commit();
    m_connection->execute(u"INSERT INTO VALS (K) VALUES (3)"_s);  // autocommit again
    const auto keys = other->prepare(u"SELECT K FROM VALS ORDER BY K"_s);
    keys->execute({});
    QList<qint64> seen;
    while (keys->next()) {
        seen << keys->value(0).toLongLong();
    }
    EXPECT_EQ(seen, (QList<qint64>{2, 3}));
}

// An exclusive lock on VALS, held in a transaction of a connection of its own so that a
// statement on VALS waits for it. Should the statement not end, the lock goes after a while
// anyway: a fault fails the test rather than hanging it.
class HeldLock {
public:
    explicit HeldLock(std::unique_ptr<EngineConnection> holder) : m_holder(std::move(holder)) {
        m_holder->begin();
        m_holder->execute(u"LOCK TABLE VALS IN ACCESS EXCLUSIVE MODE"_s);
        m_rescue = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_released.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; })) {
                ADD_FAILURE() << "the waiting statement did not end: lock given up";
                m_holder->rollback();
            }
        });
    }
    ~HeldLock() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        m_rescue.join();
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    std::unique_ptr<EngineConnection> m_holder;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    std::thread m_rescue;
};

TEST_F(OdbcConnectionTest, TimeOutEndsAStatementWaitingForALock) {
    {
        const HeldLock held(connect());
        m_connection->setStatementTimeout(1);
        const Clock::time_point start = Clock::now();
        const EOraError timedOut = failureOf([&] { count(u"SELECT count(*) FROM VALS"_s); });
        const qint64 waited = millisecondsSince(start);
        std::cout << "a time-out of 1 s ended the statement after " << waited << " ms\n";
        EXPECT_EQ(timedOut.ErrorCode(), oraerr::kOperationCancelled) << timedOut.what();
        EXPECT_GE(waited, 900);
        EXPECT_LT(waited, 2500);

        m_connection->setStatementTimeout(0);
        const auto setting =
            m_connection->prepare(u"SELECT current_setting('statement_timeout')"_s);
        setting->execute({});
        ASSERT_TRUE(setting->next());
        EXPECT_EQ(setting->value(0), QVariant(u"0"_s)) << "the time-out outlived its statement";
        m_connection->begin();
        EXPECT_EQ(
            failureOf([&] { m_connection->execute(u"LOCK TABLE VALS NOWAIT"_s); }).ErrorCode(),
            oraerr::kResourceBusy);
        m_connection->rollback();
    }
    EXPECT_EQ(count(u"SELECT count(*) FROM VALS"_s), 0);
}

TEST_F(OdbcConnectionTest, CancelFromAnotherThreadEndsAStatementWaitingForALock) {
    const std::function<void()> cancel = m_connection->statementCancel();
    cancel();  // nothing runs: nothing happens
    EXPECT_EQ(count(u"SELECT count(*) FROM VALS"_s), 0);

    const auto watcher = connect();
    const HeldLock held(connect());
    std::optional<EOraError> failure;
    std::atomic<qint64> endedAfter = -1;
    const Clock::time_point start = Clock::now();
    std::thread waiting([&] {
        failure = failureOf([&] { count(u"SELECT count(*) FROM VALS"_s); });
        endedAfter = millisecondsSince(start);
    });
    waitForLockWaiter(*watcher);
    const qint64 cancelledAt = millisecondsSince(start);
    cancel();
    waiting.join();
    const qint64 took = endedAfter - cancelledAt;
    std::cout << "the statement ended " << took << " ms after its cancel\n";
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->ErrorCode(), oraerr::kOperationCancelled) << failure->what();
    EXPECT_LT(took, 1000);
}

// A run asked ahead waits for the lock on the connection's read-ahead thread, not the
// program's: asking returns at once, and the cancel ends the run, which fails where it is read.
TEST_F(OdbcConnectionTest, CancelEndsARunAskedAheadWaitingForALock) {
    const std::function<void()> cancel = m_connection->statementCancel();
    const std::unique_ptr<ReadConnection> reads = m_connection->openReads();
    const std::unique_ptr<RowReader> reader =
        reads->prepare(ReadText(u"SELECT K FROM VALS WHERE K IN (&Klucze)",
                                [](QStringView) { return std::optional<QString>(); }),
                       ReadMode::Result);
    const std::vector<qint64> key{1};
    const auto watcher = connect();
    const HeldLock held(connect());
    const Clock::time_point start = Clock::now();
    reader->ask({{}, {}, key});
    EXPECT_LT(millisecondsSince(start), 500) << "asking waited for the lock";
    waitForLockWaiter(*watcher);
    const Clock::time_point cancelledAt = Clock::now();
    cancel();
    const EOraError failure = failureOf([&] { reader->run({{}, {}, key}); });
    const qint64 took = millisecondsSince(cancelledAt);
    std::cout << "the run asked ahead ended " << took << " ms after its cancel\n";
    EXPECT_EQ(failure.ErrorCode(), oraerr::kOperationCancelled) << failure.what();
    EXPECT_LT(took, 1000);
}

// The types of every value the engine binds and reads, as the driver manager's trace shows them
// crossing to the driver, are ones Oracle's driver takes.
TEST_F(OdbcConnectionTest, TraceShowsOnlyTypesOraclesDriverSupports) {
    m_connection->execute(u"DROP TABLE VALS"_s);  // the traced run makes its own
    const OdbcTrace trace;
    QProcessEnvironment environment = trace.environment();
    environment.insert(u"TALLYPORT_TRACE_USER"_s, m_server->user);
    environment.insert(u"TALLYPORT_TRACE_PASSWORD"_s, m_server->password);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(TALLYPORT_ODBC_TRACE_RUN), {m_database->odbcConnectionString()});
    ASSERT_TRUE(run.waitForFinished(60'000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString()
                                 << run.readAllStandardOutput().toStdString();

    const OdbcTrace::Types seen = trace.types();
    for (const char* bound : {"SQLBindParameter", "SQLBindCol", "SQLGetData"}) {
        EXPECT_TRUE(seen.cTypes.contains(QString::fromLatin1(bound))) << bound << " not traced";
    }
    EXPECT_FALSE(seen.sqlTypes.empty());
    EXPECT_EQ(trace.outsideOracle(), QStringList());
}

// Oracle is not here: its numbering, and how its driver prints numbers, are checked on their own.
TEST(OdbcErrorsTest, NumbersFollowTheDatabaseBehindTheDriver) {
    using odbc::oracleFailure;
    using odbc::postgresFailure;
    const OraErrorContext statement = OraErrorContext::Statement;
    const struct {
        EOraError failure;
        int number;
    } cases[] = {
        {oracleFailure(statement, {u"955"_s, u"42S01"_s, u"ORA-00955: name is already used"_s}),
         oraerr::kNameInUse},
        {oracleFailure(statement, {u"0"_s, u"HY000"_s, u"[Oracle][ODBC]ORA-01013: cancel"_s}),
         oraerr::kOperationCancelled},
        {oracleFailure(statement, {u"0"_s, u"HYT00"_s, u"[Oracle][ODBC]Timeout expired."_s}),
         oraerr::kOperationCancelled},
        {postgresFailure(statement, {u"1"_s, u"42704"_s, u"ERROR: index \"x\" does not exist"_s}),
         oraerr::kIndexNotFound},
        {postgresFailure(statement, {u"1"_s, u"42704"_s, u"ERROR: type \"x\" does not exist"_s}),
         oraerr::kOtherEngineError},
        {postgresFailure(statement, {u"1"_s, u"08S01"_s, u"server closed the connection"_s}),
         oraerr::kEndOfChannel},
        {odbc::connectFailure({u"0"_s, u"IM002"_s,
                               u"[unixODBC][Driver Manager]Data source "
                               u"name not found"_s}),
         oraerr::kUnknownService},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.failure.ErrorCode(), c.number) << c.failure.what();
    }
    EXPECT_TRUE(cases[6].failure.Permanent());
    EXPECT_TRUE(
        cases[5].failure.message().startsWith(u"Połączenie z bazą danych zostało przerwane"));

    for (const auto& [printed, exact] :
         {std::pair{u".5"_s, u"0.5"_s}, std::pair{u"-,25"_s, u"-0.25"_s},
          std::pair{u"12,50"_s, u"12.50"_s}}) {
        EXPECT_EQ(odbc::decimalText(printed), exact);
    }
}

TEST(OdbcConnectionTextTest, AddsUserAndPasswordToTheAliasText) {
    const struct {
        QString alias;
        QString user;
        QString password;
        QString text;
    } cases[] = {
        {u"central"_s, u"jan"_s, u"tajne"_s, u"DSN=central;UID=jan;PWD=tajne"_s},
        {u"DSN=central;"_s, u"jan"_s, {}, u"DSN=central;UID=jan"_s},
        {u"Driver={X Y};Server=h;"_s, u"jan"_s, u"a;b}c"_s,
         u"Driver={X Y};Server=h;UID=jan;PWD={a;b}}c}"_s},
        {u"central;Database=x"_s, u" jan"_s, {}, u"DSN=central;Database=x;UID={ jan}"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(odbc::connectionText(c.alias, c.user, c.password), c.text);
    }
}

}  // namespace
}  // namespace tallyport::test
