#pragma once

#include "db/OraSession.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tallyport::test {

// The PostgreSQL server the tests may use: TALLYPORT_TEST_PG, e.g.
// postgresql://USER:PASSWORD@127.0.0.1:PORT/postgres. Nothing when it is not set.
std::optional<QString> postgresTestUrl();

// A fresh central database of its own (an SQLite file in a scratch folder, or a new database
// on the test server, dropped again), with the schema created and a session connected to it.
class TestDatabase {
public:
    // For PostgreSQL the server must be set (see postgresTestUrl).
    explicit TestDatabase(OraEngine engine);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    TOraSession& session() { return m_session; }

    // Runs a script file of this test folder in one transaction.
    void load(const QString& scriptName);

private:
    TOraSession m_session;
    QTemporaryDir m_folder;
    std::unique_ptr<TOraSession> m_server;  // PostgreSQL: the session that created the database
    QString m_databaseName;
};

}  // namespace tallyport::test
