#include "tests/source/TestDatabase.h"

#include "db/OraScript.h"
#include "db/Schema.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QUuid>

#include <stdexcept>

namespace tallyport::test {

namespace {

using namespace Qt::StringLiterals;

void connectDirect(TOraSession& session, const QUrl& server, const QString& databaseName) {
    session.SetDirect(true);
    session.SetServer(u"%1:%2/%3"_s.arg(server.host()).arg(server.port(5432)).arg(databaseName));
    session.SetUsername(server.userName());
    session.SetPassword(server.password());
    session.Connect();
}

}  // namespace

std::optional<QString> postgresTestUrl() {
    const QString url = qEnvironmentVariable("TALLYPORT_TEST_PG");
    if (url.isEmpty()) {
        return std::nullopt;
    }
    return url;
}

TestDatabase::TestDatabase(OraEngine engine) {
    if (engine == OraEngine::Sqlite) {
        // The session opens only an existing file; an empty file is an empty database.
        QFile file(m_folder.filePath(u"central.db"_s));
        if (!file.open(QIODevice::WriteOnly)) {
            throw std::runtime_error("cannot create the SQLite test database");
        }
        file.close();
        m_session.SetAliasFolder(m_folder.path());
        m_session.SetServer(u"central"_s);
        m_session.Connect();
    } else {
        const QUrl server(postgresTestUrl().value_or(QString()));
        m_server = std::make_unique<TOraSession>();
        connectDirect(*m_server, server, server.path().mid(1));
        m_databaseName =
            u"tallyport_source_"_s + QUuid::createUuid().toString(QUuid::Id128).toLower();
        m_server->ExecSQL(u"CREATE DATABASE "_s + m_databaseName);
        connectDirect(m_session, server, m_databaseName);
    }
    createCentralSchema(m_session);
}

TestDatabase::~TestDatabase() {
    m_session.Disconnect();
    if (m_server) {
        try {
            m_server->ExecSQL(u"DROP DATABASE "_s + m_databaseName);
        } catch (const EOraError&) {
            // A database left behind costs only space on a throwaway server.
        }
    }
}

void TestDatabase::load(const QString& scriptName) {
    QFile file(QDir(QStringLiteral(TALLYPORT_SOURCE_TEST_DIR)).filePath(scriptName));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("missing test script " + scriptName.toStdString());
    }
    TOraScript script(&m_session);
    script.SetSQL(QString::fromUtf8(file.readAll()));
    m_session.StartTransaction();
    script.Execute();
    m_session.Commit();
}

}  // namespace tallyport::test
