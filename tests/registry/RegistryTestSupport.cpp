/*
 * Shared support for the registry tests: a gtest global environment that, before main runs, points
 * the machine settings at a scratch folder so every log lands there, a watcher that reads only log
 * text appended after it was made, and the RegistryEngineTest base that builds the central schema
 * on each engine and runs plain SQL beside the registry.
 */
#include "tests/registry/RegistryTestSupport.h"

#include "schema/Schema.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSQL.h"
#include "support/MachineSettings.h"
#include "support/Text.h"

#include <QFile>
#include <QTemporaryDir>

namespace tallyport::test {

using namespace Qt::StringLiterals;

namespace {

// Registered before main() runs, so no log line can go anywhere else.
class LogFolderEnvironment : public ::testing::Environment {
public:
    // The settings file is written before the environment variable names it, so any later reader
    // of the machine settings finds the scratch log folder.
    LogFolderEnvironment() {
        const QString settingsFile = m_dir.filePath(u"machine.ini"_s);
        MachineSettings(settingsFile)
            .writeString(u"\\Software\\Orvel\\Log", u"Log", m_dir.filePath(u"logs"_s));
        qputenv("TALLYPORT_MACHINE_SETTINGS", QFile::encodeName(settingsFile));
    }
    QString logFolder() const { return m_dir.filePath(u"logs"_s); }

private:
    // The scratch folder lives as long as this environment, which gtest owns and deletes after the
    // last test.
    QTemporaryDir m_dir;
};

// Initialising this namespace-level pointer constructs the environment during static
// initialisation, before main and before any log line is written.
LogFolderEnvironment* const logFolder = static_cast<LogFolderEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new LogFolderEnvironment));

}  // namespace

QString registryLogPath() {
    return logFolder->logFolder() + u"/vantoraReg.log"_s;
}

// The log's size at construction is the offset from which newText reads.
RegistryLogWatch::RegistryLogWatch() : m_start(QFile(registryLogPath()).size()) {}

// Gives empty text when the log cannot be opened; otherwise the bytes past the start offset are
// decoded as Windows-1250.
QString RegistryLogWatch::newText() const {
    QFile log(registryLogPath());
    if (!log.open(QIODevice::ReadOnly)) {
        return {};
    }
    log.seek(m_start);
    return fromWindows1250(log.readAll());
}

void RegistryEngineTest::SetUp() {
    EngineTest::SetUp();
    // The schema is created only for an engine whose test is not skipped.
    if (!IsSkipped()) {
        createCentralSchema(session());
    }
}

QVariant RegistryEngineTest::selectValue(const QString& sql) {
    TOraQuery query(&session());
    query.SetSQL(sql);
    query.Open();
    // No row gives an invalid value, which callers' toInt and toLongLong turn into 0.
    return query.IsEmpty() ? QVariant() : query.Field(0).Value();
}

qint64 RegistryEngineTest::rowCount() {
    return selectValue(u"SELECT COUNT(*) FROM REJESTR"_s).toLongLong();
}

void RegistryEngineTest::execute(const QString& sql) {
    TOraSQL command(&session());
    command.SetSQL(sql);
    command.Execute();
}

}  // namespace tallyport::test
