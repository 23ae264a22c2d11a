/*
 * Starts the local database server for the main module's retries and, by probing, tells whether it
 * answers. A lock file in the temp folder lets only one start run at a time; each start shows the
 * start log, writes its progress line by line with a short pause and closes the log. A probe
 * connects to the default profile's target and reads the rejestr table. Only a target that
 * resolves to a PostgreSQL server is started, by running the control program with start -w and the
 * settings' data directory. StartLocalDatabase tries the network start, then the classic start,
 * and swallows every exception.
 */
#include "startup/TdmStartORA.h"

#include "profiles/TProfileList.h"
#include "sql/ConnectionTarget.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "startup/ProfileSession.h"
#include "startup/ProgramRun.h"
#include "startup/StartLog.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tallyport {

namespace {

// So that the operator can follow the start line by line.
constexpr std::chrono::milliseconds kLinePause = 100ms;
// So that the operator can read why the program cannot work.
constexpr std::chrono::milliseconds kFailureNoticePause = 5s;
// The network start waits for the control program as long as for the Oracle tools it replaces.
constexpr std::chrono::milliseconds kNetworkStartLimit = std::chrono::minutes(7200);

}  // namespace

TdmStartORA::TdmStartORA(LocalDatabaseStartEnvironment environment)
    : m_environment(std::move(environment)) {}

bool TdmStartORA::NetworkStart() {
    // Returns false at once while another start holds the lock; this start's lock is released when
    // the method returns.
    const auto lock = takeStartLock();
    if (!lock) {
        return false;
    }
    const OraStartSettings settings =
        readOraStartSettings(m_environment.machineSettings, m_environment.tempFolder);
    if (!settings.startowac) {
        return false;
    }
    StartLog& log = m_environment.startLog;
    log.Show(StartLogHeight::ThreeQuarters);
    writeLine(QString());
    writeLine(u"Uruchamianie bazy danych ... "_s);
    // A server that already answers is not started again.
    bool started = Probe();
    if (!started && targetIsServer()) {
        writeLine(u"Startuje 1 ... "_s);
        ProgramRun run(m_environment.clock);
        if (startControlProgram(run, settings)) {
            run.waitForSuccess(kNetworkStartLimit);  // the probe tells whether it worked
        }
        started = Probe();
    }
    // Each of the five failure lines adds the 100 ms line pause before the five-second notice
    // pause.
    if (!started) {
        for (const QString& text : {u" "_s, u"Nie udało sie wystartować bazy danych "_s,
                                    u"Praca programu VANTORA jest niemożliwa "_s, u" "_s,
                                    u"Powiadom Administratora systemu lub firme ORVEL "_s}) {
            writeLine(text);
        }
        m_environment.clock.sleep(kFailureNoticePause);
    }
    writeLine(u"Koniec"_s);
    log.Close();
    return started;
}

bool TdmStartORA::ClassicStart() {
    const auto lock = takeStartLock();
    if (!lock) {
        return false;
    }
    StartLog& log = m_environment.startLog;
    log.Show();
    writeLine(u"Otwieranie ustawień ... "_s);
    const OraStartSettings settings =
        readOraStartSettings(m_environment.machineSettings, m_environment.tempFolder);
    // Unlike the network start, a server start succeeds on the control program's own result within
    // processTimeOut, with no probe afterwards.
    const bool started =
        settings.startowac && (targetIsServer() ? startServerAndWait(settings) : Probe());
    writeLine(u"Koniec"_s);
    log.Close();
    return started;
}

bool TdmStartORA::startServerAndWait(const OraStartSettings& settings) {
    writeLine(u"Uruchamianie bazy danych ... "_s);
    ProgramRun run(m_environment.clock);
    if (!startControlProgram(run, settings)) {
        writeLine(u"Nie mogłem utworzyć procesu."_s);
        return false;
    }
    writeLine(u" "_s);
    writeLine(u"Prosze czekać ... "_s);
    return run.waitForSuccess(settings.processTimeOut);
}

bool TdmStartORA::Probe() {
    try {
        TOraSession session;
        configureProbeSession(session);
        session.Connect();
        TOraQuery query(&session);
        query.SetSQL(u"Select * from rejestr"_s);
        query.Open();
        query.Close();
        session.Disconnect();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::unique_ptr<QLockFile> TdmStartORA::takeStartLock() const {
    auto lock = std::make_unique<QLockFile>(
        QDir(m_environment.tempFolder).filePath(u"VANTORA_START_BAZY_DANYCH"_s));
    // A start may take long; only a lock whose process has ended counts as stale.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait; null means another start holds the lock, and a returned lock
    // unlocks when it is destroyed.
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

void TdmStartORA::configureProbeSession(TOraSession& session) {
    TRecVantoraProfile profile;
    m_environment.profiles.ReadProfileNET(u"default"_s, profile);
    setSessionTargetFromProfile(session, profile);
    session.SetAliasFiles(m_environment.aliases);
}

// Builds its own probe session on each call, so the default profile is read again each time.
bool TdmStartORA::targetIsServer() {
    TOraSession session;
    configureProbeSession(session);
    try {
        return resolveConnectionTarget(session.Server(), session.Direct(), session.Aliases()).way ==
               ConnectionWay::PostgresServer;
    } catch (const EOraError&) {
        return false;  // names no database: there is nothing known to start
    }
}

bool TdmStartORA::startControlProgram(ProgramRun& run, const OraStartSettings& settings) {
    QStringList arguments{u"start"_s, u"-w"_s};
    if (!settings.pgData.isEmpty()) {
        arguments << u"-D"_s << settings.pgData;
    }
    return run.start(settings.pgCtl, arguments);
}

void TdmStartORA::writeLine(const QString& text) {
    m_environment.startLog.WriteLn(text);
    m_environment.clock.sleep(kLinePause);
}

void StartLocalDatabase(LocalDatabaseStartEnvironment environment) noexcept {
    try {
        TdmStartORA start(std::move(environment));
        // A false result, whether from a held lock, starting switched off or a failed start, leads
        // to ClassicStart, which takes the lock again on its own.
        if (!start.NetworkStart()) {
            start.ClassicStart();
            start.Probe();
        }
    } catch (...) {  // the main module's retries go on either way
    }
}

}  // namespace tallyport
