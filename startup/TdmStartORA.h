#pragma once

#include "sql/ConnectionTarget.h"
#include "startup/Clock.h"
#include "startup/OraStartSettings.h"
#include "support/MachineSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace tallyport {

class ProgramRun;
class StartLog;
class TOraSession;
class TProfileList;

// What the local database start works with.
struct LocalDatabaseStartEnvironment {
    StartLog& startLog;
    // The profiles "default" and "Install" name what to probe and start.
    TProfileList& profiles;
    // Where the profile's alias is looked up.
    AliasFiles aliases = AliasFiles::inFolder(QCoreApplication::applicationDirPath());
    MachineSettings machineSettings = MachineSettings();
    Clock& clock = systemClock();
    // Holds the lock file that keeps two processes from starting the database at once.
    QString tempFolder = QDir::tempPath();
};

// Starts the local database server when the main module cannot reach it. The target is the one
// the profile "default" connects to: a PostgreSQL server is started with its control program
// ("PgCtl" start -w -D "PgData"); an SQLite file has nothing to start, so a start only reports
// whether the database answers. Both starts write their progress into the start log and return
// false at once while another process is starting or when "Startowac" is "0". No password
// reaches the start log.
class TdmStartORA {
public:
    explicit TdmStartORA(LocalDatabaseStartEnvironment environment);

    // Probes, starts the server when the probe fails, and probes again: true when the database
    // answers in the end. Tells the operator when it does not.
    bool NetworkStart();
    // Starts the server without probing first, limited to "ProcessTimeOut_sec": true when the
    // control program succeeded (for an SQLite file, when the database answers).
    bool ClassicStart();
    // A separate session with the profile "default" connects and reads table rejestr.
    bool Probe();

private:
    std::unique_ptr<QLockFile> takeStartLock() const;
    void configureProbeSession(TOraSession& session);
    bool targetIsServer();
    // The classic start's run of the control program, limited to "ProcessTimeOut_sec".
    bool startServerAndWait(const OraStartSettings& settings);
    static bool startControlProgram(ProgramRun& run, const OraStartSettings& settings);
    void writeLine(const QString& text);

    LocalDatabaseStartEnvironment m_environment;
};

// What the main module calls after many failed connections: the network start and, when it
// fails, the classic start and one more probe. The caller goes on retrying whatever happens
// here, so nothing is raised and the result is not reported.
void StartLocalDatabase(LocalDatabaseStartEnvironment environment) noexcept;

}  // namespace tallyport
