#include "tests/common/TestDatabase.h"

#include <QFile>
#include <QUrl>
#include <QUuid>

#include <iostream>

namespace tallyport::test {

using namespace Qt::StringLiterals;

std::optional<PostgresServer> PostgresServer::fromEnvironment() {
    const QString text = qEnvironmentVariable("TALLYPORT_TEST_PG");
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(text);
    PostgresServer server;
    server.host = url.host();
    server.port = url.port(5432);
    server.user = url.userName();
    server.password = url.password();
    server.adminDatabase = url.path().mid(1);
    if (server.adminDatabase.isEmpty()) {
        server.adminDatabase = u"postgres"_s;
    }
    return server;
}

void PostgresServer::configure(TOraSession& session, const QString& databaseName) const {
    session.SetDirect(true);
    session.SetServer(u"%1:%2/%3"_s.arg(host).arg(port).arg(databaseName));
    session.SetUsername(user);
    session.SetPassword(password);
}

TestDatabase::TestDatabase(ConnectionWay way, const PostgresServer* server,
                           CharacterClasses characterClasses)
    : m_way(way), m_server(server) {
    if (way == ConnectionWay::SqliteFile) {
        QFile file(m_dir.filePath(u"central.db"_s));  // SQLite takes an empty file as empty
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return;
    }
    m_postgresName = u"tp_"_s + QUuid::createUuid().toString(QUuid::Id128);
    TOraSession admin;
    m_server->configure(admin, m_server->adminDatabase);
    admin.Connect();
    admin.ExecSQL(u"CREATE DATABASE "_s + m_postgresName +
                  (characterClasses == CharacterClasses::C
                       ? u" TEMPLATE template0 ENCODING 'UTF8' LC_CTYPE 'C' LC_COLLATE 'C'"_s
                       : QString()));
    if (way == ConnectionWay::Odbc) {
        m_dir.write(u"aliases.ini"_s,
                    u"[Aliases]\ncentral=odbc:%1\n"_s.arg(odbcConnectionString()).toUtf8());
    }
}

TestDatabase::~TestDatabase() {
    if (m_postgresName.isEmpty()) {
        return;
    }
    try {
        TOraSession admin;
        m_server->configure(admin, m_server->adminDatabase);
        admin.Connect();
        admin.ExecSQL(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_postgresName));
    } catch (const Error& error) {
        ADD_FAILURE() << "cannot drop " << m_postgresName.toStdString() << ": " << error.what();
    }
}

void TestDatabase::configure(TOraSession& session) const {
    switch (m_way) {
        case ConnectionWay::SqliteFile:
            session.SetDirect(false);
            session.SetServer(u"central"_s);  // an alias not listed: central.db beside aliases.ini
            session.SetAliasFolder(m_dir.path());
            return;
        case ConnectionWay::PostgresServer:
            m_server->configure(session, m_postgresName);
            return;
        case ConnectionWay::Odbc:
            m_server->configure(session, m_postgresName);
            session.SetDirect(false);
            session.SetServer(u"central"_s);
            session.SetAliasFolder(m_dir.path());
            return;
    }
}

QString TestDatabase::odbcConnectionString() const {
    return u"Driver={PostgreSQL Unicode};Server=%1;Port=%2;Database=%3;UseDeclareFetch=1"_s
        .arg(m_server->host)
        .arg(m_server->port)
        .arg(m_postgresName);
}

std::unique_ptr<TOraSession> TestDatabase::connect() const {
    auto session = std::make_unique<TOraSession>();
    configure(*session);
    session->Connect();
    return session;
}

QString wayName(ConnectionWay way) {
    switch (way) {
        case ConnectionWay::SqliteFile:
            return u"SQLite"_s;
        case ConnectionWay::PostgresServer:
            return u"PostgreSQL"_s;
        case ConnectionWay::Odbc:
            return u"ODBC"_s;
    }
    return {};
}

void EngineTest::SetUp() {
    if (way() != ConnectionWay::SqliteFile) {
        m_server = PostgresServer::fromEnvironment();
        if (!m_server) {
            std::cerr << "\n*** TALLYPORT_TEST_PG is not set: PostgreSQL tests are SKIPPED ***\n";
            GTEST_SKIP() << "TALLYPORT_TEST_PG is not set; PostgreSQL run skipped";
        }
    }
    m_database =
        std::make_unique<TestDatabase>(way(), m_server ? &*m_server : nullptr, m_characterClasses);
    m_session = m_database->connect();
}

void EngineTest::TearDown() {
    m_session.reset();
    m_database.reset();
}

}  // namespace tallyport::test
