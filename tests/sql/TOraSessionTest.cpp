/*
 * Tests TOraSession's connecting, transactions, error numbers and lost connections, on SQLite
 * files and, when the environment names a server, on PostgreSQL. connectError is the shared path
 * for failed connects. It runs Connect, checks the session's state and LastError against the
 * thrown EOraError, and returns the code for each test to compare with an oraerr constant. The
 * lost-connection test pairs CapturedStandardError, which sends descriptor 2 into a temporary file
 * until text() is called, with clientSocket, which finds the session's socket by the port the
 * server reports. OraSessionTest creates table T before each test, and count and insert work on
 * it.
 */
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "sql/access/TOraSession.h"
#include "tests/common/TestDatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace tallyport::test {
namespace {

using namespace Qt::StringLiterals;

// Returns 0 when Connect succeeds, so a test expecting an error fails on a comparison with 0
// instead of an uncaught exception.
int connectError(TOraSession& session) {
    try {
        session.Connect();
    } catch (const EOraError& error) {
        EXPECT_FALSE(session.Connected());
        EXPECT_EQ(session.LastError(), error.ErrorCode());
        // Neither password the tests use may appear in the error text, whichever one the session
        // was given.
        for (const char16_t* password : {u"not-the-password", u"tallyport-test"}) {
            EXPECT_FALSE(error.message().contains(QStringView(password))) << "password shown";
        }
        return error.ErrorCode();
    }
    return 0;
}

// The alias folder is empty, so server "xe" points at a missing xe.db. The connect must fail with
// kUnknownService and must not leave the file behind, as opening an SQLite file would create it.
TEST(OraSessionConnectTest, MissingSqliteFileIsUnknownAndNeverCreated) {
    TempDir dir;
    TOraSession session;
    session.SetAliasFolder(dir.path());
    session.SetServer(u"xe"_s);
    EXPECT_EQ(connectError(session), oraerr::kUnknownService);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"xe.db"_s)));
}

class PostgresConnectTest : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body, so the tests dereference server only when
    // fromEnvironment returned one.
    void SetUp() override {
        server = PostgresServer::fromEnvironment();
        if (!server) {
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; PostgreSQL connection errors not tested";
        }
    }
    std::optional<PostgresServer> server;
};

// Each session fails in its own way and gets its own number: a wrong password gives kInvalidLogon,
// a missing database kUnknownService, and a refused TCP connection kNoListener.
TEST_F(PostgresConnectTest, ServerErrorsCarryOracleNumbers) {
    TOraSession wrongPassword;
    server->configure(wrongPassword, server->adminDatabase);
    wrongPassword.SetPassword(u"not-the-password"_s);
    EXPECT_EQ(connectError(wrongPassword), oraerr::kInvalidLogon);

    TOraSession unknownDatabase;
    server->configure(unknownDatabase, u"no_such_database"_s);
    EXPECT_EQ(connectError(unknownDatabase), oraerr::kUnknownService);

    TOraSession noListener;
    server->configure(noListener, server->adminDatabase);
    noListener.SetServer(u"127.0.0.1:1/postgres"_s);  // a privileged port nobody serves
    EXPECT_EQ(connectError(noListener), oraerr::kNoListener);
}

// What the process writes on standard error from its making to text().
class CapturedStandardError {
public:
    // stderr is flushed before the switch, so text already buffered goes to the old destination
    // and not into the capture. The saved duplicate lets restore put the original descriptor back.
    CapturedStandardError() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~CapturedStandardError() {
        restore();
        std::fclose(m_file);
    }
    CapturedStandardError(const CapturedStandardError&) = delete;
    CapturedStandardError& operator=(const CapturedStandardError&) = delete;

    // Restores first, so that buffered output reaches the file and later writes are not captured.
    // It then reads from the start in 1024-byte pieces and decodes them as local 8-bit text. A
    // second call reads the same file again.
    QString text() {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[1024];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file)) {
            bytes.append(buffer, static_cast<qsizetype>(n));
        }
        return QString::fromLocal8Bit(bytes);
    }

private:
    // Setting m_saved to -1 marks the work as done, so calls from both text() and the destructor
    // restore only once.
    void restore() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
    }

    std::FILE* m_file;
    int m_saved;
};

// The socket of the process that is a session's link to its server: the one whose local port is
// the port the server sees the session come from.
int clientSocket(TOraSession& session) {
    // inet_client_port is a PostgreSQL function, so this helper works only on sessions connected
    // to a PostgreSQL server.
    TOraQuery port(&session);
    port.SetSQL(u"SELECT inet_client_port() AS port"_s);
    port.Open();
    const qint64 clientPort = port.FieldByName(u"port"_s).AsInteger();
    port.Close();
    // getsockname fails on closed or non-socket descriptors, and only an IPv4 socket whose local
    // port equals clientPort matches. For example, a connection over a Unix socket or IPv6 finds
    // nothing and gives -1.
    for (int descriptor = 3; descriptor < 4096; ++descriptor) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == clientPort) {
            return descriptor;
        }
    }
    return -1;
}

// A connection that breaks: every statement after it says so in one message, with the server's
// reason when it gave one, however the client came to know; nothing reaches standard error.
TEST_F(PostgresConnectTest, LostConnectionIsOneMessageWithTheServersReason) {
    const QString lost = u"Połączenie z bazą danych zostało przerwane: "_s;
    const QString reason = u"FATAL: terminating connection due to administrator command"_s;
    // Reads the backend pid through the session about to be ended, then ends that backend from a
    // separate admin session, so the server sends its FATAL notice to the first session.
    const auto terminate = [this](TOraSession& ended) {
        TOraQuery pid(&ended);
        pid.SetSQL(u"SELECT pg_backend_pid() AS pid"_s);
        pid.Open();
        const qint64 backend = pid.FieldByName(u"pid"_s).AsInteger();
        pid.Close();
        TOraSession admin;
        server->configure(admin, server->adminDatabase);
        admin.Connect();
        admin.ExecSQL(u"SELECT pg_terminate_backend(%1)"_s.arg(backend));
    };
    // Waits up to 10 000 ms for the socket to become readable. The next statement then meets the
    // server's message already waiting and does not race with it.
    const auto farewellArrived = [](int socket) {
        pollfd waiting{socket, POLLIN, 0};
        return poll(&waiting, 1, 10'000) == 1;
    };
    // The first case has the server state a reason. The second shuts the socket down locally, so
    // no reason arrives and the message must carry the client's own wording.
    const struct {
        const char* name;
        std::function<void(TOraSession&, int)> end;
        QString cause;  // what the message must hold after the prefix
    } cases[] = {
        {"the server's farewell read by the next statement",
         [&](TOraSession& ended, int socket) {
             terminate(ended);
             ASSERT_TRUE(farewellArrived(socket));
         },
         reason},
        {"the connection cut without a word",
         [](TOraSession&, int socket) { shutdown(socket, SHUT_RDWR); },
         u"server closed the connection unexpectedly"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TOraSession ended;
        server->configure(ended, server->adminDatabase);
        ended.Connect();
        const int socket = clientSocket(ended);
        ASSERT_GE(socket, 0);
        // Capture starts after connecting and before the ending, so only the ending and the
        // statements after it are checked for printed output.
        CapturedStandardError standardError;
        c.end(ended, socket);
        // Two statements run: the first meets the break, and the second checks that the session
        // still gives the same number and text once it knows of the break.
        for (int statement = 0; statement < 2; ++statement) {
            try {
                ended.ExecSQL(u"SELECT 1"_s);
                ADD_FAILURE() << "a statement ran on an ended connection";
            } catch (const EOraError& error) {
                EXPECT_EQ(error.ErrorCode(), oraerr::kEndOfChannel);
                EXPECT_TRUE(error.message().startsWith(lost + c.cause))
                    << error.message().toStdString();
            }
        }
        const QString printed = standardError.text();
        EXPECT_TRUE(printed.isEmpty()) << printed.toStdString();
    }
}

// T is created only when the base SetUp did not skip, since no usable session exists otherwise.
class OraSessionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!IsSkipped()) {
            session().ExecSQL(u"CREATE TABLE T (ID integer PRIMARY KEY, NAME varchar(20))"_s);
        }
    }
    qint64 count() {
        TOraQuery query(&session());
        query.SetSQL(u"SELECT COUNT(*) AS N FROM T"_s);
        query.Open();
        return query.FieldByName(u"n"_s).AsInteger();
    }
    void insert(int id) {
        TOraSQL command(&session());
        command.SetSQL(u"INSERT INTO T (ID) VALUES (:ID)"_s);
        command.ParamByName(u"ID"_s).SetAsInteger(id);
        command.Execute();
    }
};

// Rolling back to S1 drops only row 2, so the commit leaves rows 1 and 3 and the count is 2. A
// savepoint name containing a semicolon must be rejected with Error.
TEST_P(OraSessionTest, TransactionsAndSavepoints) {
    session().StartTransaction();
    EXPECT_TRUE(session().InTransaction());
    insert(1);
    session().Savepoint(u"S1"_s);
    insert(2);
    session().RollbackToSavepoint(u"S1"_s);
    insert(3);
    session().Commit();
    EXPECT_FALSE(session().InTransaction());
    EXPECT_EQ(count(), 2);

    session().Savepoint(u"S2"_s);  // opens a transaction, as Oracle has one always
    EXPECT_TRUE(session().InTransaction());
    insert(4);
    session().Rollback();
    EXPECT_EQ(count(), 2);
    EXPECT_THROW(session().Savepoint(u"x; DROP TABLE T"_s), Error);
}

// With auto-commit off, Execute leaves the transaction open, so the rollback removes row 7 and T
// is empty again.
TEST_P(OraSessionTest, AutoCommitOffLeavesTheChangeToTheCaller) {
    TOraSQL command(&session());
    command.SetAutoCommit(false);
    command.SetSQL(u"INSERT INTO T (ID) VALUES (7)"_s);
    command.Execute();
    EXPECT_EQ(command.RowsProcessed(), 1);
    EXPECT_TRUE(session().InTransaction());
    session().Rollback();
    EXPECT_EQ(count(), 0);
}

// A missing table has no number of its own, so it gets kOtherEngineError, with the engine's code
// kept in EngineCode. LastError keeps that number after the exception and goes back to 0 once
// StartTransaction succeeds.
TEST_P(OraSessionTest, FailuresCarryNumbersAndLastError) {
    try {
        session().ExecSQL(u"SELECT * FROM NO_SUCH_TABLE"_s);
        FAIL() << "no error";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), oraerr::kOtherEngineError);
        EXPECT_FALSE(error.EngineCode().isEmpty());
        EXPECT_TRUE(error.message().contains(u"no_such_table"_s, Qt::CaseInsensitive));
    }
    EXPECT_EQ(session().LastError(), oraerr::kOtherEngineError);
    session().StartTransaction();
    EXPECT_EQ(session().LastError(), 0);
    session().Rollback();
}

// The other connection holds a lock on row 1 in an open transaction. This session's attempt must
// end with kResourceBusy within the 1-second time-out instead of waiting.
TEST_P(OraSessionTest, LockHeldElsewhereIsResourceBusy) {
    insert(1);
    auto other = database().connect();
    other->StartTransaction();
    other->ExecSQL(u"UPDATE T SET NAME = 'other' WHERE ID = 1"_s);

    TOraSQL command(&session());
    command.SetCommandTimeout(1);
    // PostgreSQL waits for row locks unless told not to; SQLite waits up to the time-out.
    command.SetSQL(way() != ConnectionWay::SqliteFile
                       ? u"SELECT ID FROM T WHERE ID = :ID FOR UPDATE NOWAIT"_s
                       : u"UPDATE T SET NAME = 'mine' WHERE ID = :ID"_s);
    command.ParamByName(u"ID"_s).SetAsInteger(1);
    session().StartTransaction();
    try {
        command.Execute();
        FAIL() << "no error";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), oraerr::kResourceBusy) << error.what();
    }
    session().Rollback();
    other->Rollback();
}

// Disconnect leaves the query unprepared and Ping then throws kNotConnected. After reconnecting,
// Open prepares the query again and counts 0 because T is empty.
TEST_P(OraSessionTest, PingAndDisconnect) {
    EXPECT_NO_THROW(session().Ping());
    TOraQuery prepared(&session());
    prepared.SetSQL(u"SELECT COUNT(*) AS N FROM T WHERE ID > :ID"_s);
    prepared.ParamByName(u"ID"_s).SetAsInteger(0);
    prepared.Prepare();
    session().Disconnect();
    EXPECT_FALSE(prepared.Prepared());
    try {
        session().Ping();
        FAIL() << "no error";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), oraerr::kNotConnected);
    }
    session().Connect();
    prepared.Open();  // prepared anew on the new connection
    EXPECT_EQ(prepared.FieldByName(u"N"_s).AsInteger(), 0);
}

// The errors that upgrade scripts tolerate, however the database reports them: SQLite by text,
// PostgreSQL by SQLSTATE, its ODBC driver by SQLSTATE beside a native code of 1.
TEST_P(OraSessionTest, UpgradeErrorsCarryTheNumbersTheScriptsTolerate) {
    // This index makes the second case a name clash, and T's NAME column from SetUp makes the
    // third a column clash.
    session().ExecSQL(u"CREATE INDEX T_NAME ON T (NAME)"_s);
    const struct {
        const char16_t* statement;
        int number;
    } cases[] = {
        {u"CREATE TABLE T (ID integer)", oraerr::kNameInUse},
        {u"CREATE INDEX T_NAME ON T (NAME)", oraerr::kNameInUse},
        {u"ALTER TABLE T ADD NAME varchar(20)", oraerr::kColumnExists},
        {u"DROP INDEX NO_SUCH_INDEX", oraerr::kIndexNotFound},
    };
    for (const auto& c : cases) {
        const QString statement = QString::fromUtf16(c.statement);
        SCOPED_TRACE(statement.toStdString());
        try {
            session().ExecSQL(statement);
            ADD_FAILURE() << "no error";
        } catch (const EOraError& error) {
            EXPECT_EQ(error.ErrorCode(), c.number) << error.what();
        }
    }
}

TALLYPORT_EVERY_WAY_TEST_SUITE(OraSessionTest);

// A 1-second command time-out against a 3-second pg_sleep must end the query with
// kOperationCancelled.
TEST(OraSessionPostgresTest, StatementTimeOutIsOperationCancelled) {
    const std::optional<PostgresServer> server = PostgresServer::fromEnvironment();
    if (!server) {
        GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; statement time-out not tested";
    }
    TOraSession session;
    server->configure(session, server->adminDatabase);
    session.Connect();
    TOraQuery query(&session);
    query.SetCommandTimeout(1);
    query.SetSQL(u"SELECT pg_sleep(3)"_s);
    try {
        query.Open();
        FAIL() << "no error";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), oraerr::kOperationCancelled);
    }
}

}  // namespace
}  // namespace tallyport::test
