#pragma once

#include "sql/access/TOraSession.h"
#include "tests/common/TempDir.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tallyport::test {

// The PostgreSQL server of TALLYPORT_TEST_PG (postgresql://USER:PASSWORD@HOST:PORT/DB).
struct PostgresServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString adminDatabase;

    static std::optional<PostgresServer> fromEnvironment();
    // A session in direct mode on one database of this server (not connected).
    void configure(TOraSession& session, const QString& databaseName) const;
};

// How a new PostgreSQL database classifies characters: as the server's default locale, or as
// "C", where upper() and lower() change ASCII letters only.
enum class CharacterClasses { ServerDefault, C };

// A fresh empty database for one test: an SQLite file in a scratch folder, or a new database
// on the test server, dropped again at the end, so that parallel tests never meet. Through
// ODBC the server's database is reached with PostgreSQL's ODBC driver, named by an alias.
class TestDatabase {
public:
    TestDatabase(ConnectionWay way, const PostgresServer* server,
                 CharacterClasses characterClasses = CharacterClasses::ServerDefault);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    ConnectionWay way() const { return m_way; }
    const TempDir& dir() const { return m_dir; }
    void configure(TOraSession& session) const;
    std::unique_ptr<TOraSession> connect() const;

    // PostgreSQL's ODBC driver on this database, without user and password.
    QString odbcConnectionString() const;

private:
    ConnectionWay m_way;
    const PostgresServer* m_server;
    TempDir m_dir;
    QString m_postgresName;
};

QString wayName(ConnectionWay way);

// Each test of a fixture derived from this runs once per way in on its own database.
// Without TALLYPORT_TEST_PG the PostgreSQL and ODBC runs are skipped with a message saying why.
class EngineTest : public ::testing::TestWithParam<ConnectionWay> {
protected:
    void SetUp() override;
    void TearDown() override;

    TOraSession& session() { return *m_session; }
    ConnectionWay way() const { return GetParam(); }
    // The server, when the PostgreSQL run is not skipped.
    const std::optional<PostgresServer>& server() const { return m_server; }
    TestDatabase& database() { return *m_database; }

    std::optional<PostgresServer> m_server;
    // Set by a fixture's constructor to run its PostgreSQL tests on an ASCII-only database.
    CharacterClasses m_characterClasses = CharacterClasses::ServerDefault;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<TOraSession> m_session;
};

// Instantiates an EngineTest fixture for SQLite and PostgreSQL.
#define TALLYPORT_ENGINE_TEST_SUITE(fixture)                           \
    INSTANTIATE_TEST_SUITE_P(                                          \
        Engines, fixture,                                              \
        ::testing::Values(::tallyport::ConnectionWay::SqliteFile,      \
                          ::tallyport::ConnectionWay::PostgresServer), \
        [](const auto& info) { return ::tallyport::test::wayName(info.param).toStdString(); })

// Instantiates an EngineTest fixture for SQLite, PostgreSQL and PostgreSQL through ODBC.
#define TALLYPORT_EVERY_WAY_TEST_SUITE(fixture)                       \
    INSTANTIATE_TEST_SUITE_P(                                         \
        Ways, fixture,                                                \
        ::testing::Values(::tallyport::ConnectionWay::SqliteFile,     \
                          ::tallyport::ConnectionWay::PostgresServer, \
                          ::tallyport::ConnectionWay::Odbc),          \
        [](const auto& info) { return ::tallyport::test::wayName(info.param).toStdString(); })

}  // namespace tallyport::test
