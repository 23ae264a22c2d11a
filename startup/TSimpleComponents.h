#pragma once

#include "profiles/TProfileList.h"
#include "startup/MainModuleSettings.h"
#include "startup/ProgramFiles.h"
#include "startup/StartUpOptions.h"
#include "support/Error.h"
#include "support/MachineSettings.h"

#include <QFlags>
#include <QString>

#include <functional>
#include <memory>

namespace tallyport {

class Clock;
class ConnectionWait;
class MessageSink;
class StartLog;
class TdmMainODAC;
class TMultiLangManager;
class TOraSession;
class TRegAccess;

// What a program asks the start-up to open.
enum TSimpleCompPart : quint8 {
    scpMainOdac = 1,    // the main database module, which connects
    scpGlobalReg = 2,   // registry "\GLOBAL"
    scpLocalReg = 4,    // registry "\WORKSTATIONS\<station>"
    scpUserReg = 8,     // registry "\USERS\."
    scpLogForm = 16,    // the start log while starting
    scpMultiLang = 32,  // the language texts
};
Q_DECLARE_FLAGS(TSimpleCompParts, TSimpleCompPart)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSimpleCompParts)

// The program's surroundings that the start-up works with.
struct StartUpEnvironment {
    MessageSink& messages;
    StartUpOptions options;        // the command line's profile and HIDESCREEN
    StartLog* startLog = nullptr;  // shown while starting when scpLogForm is asked for
    ProgramFiles files = ProgramFiles::besideProgram();  // profiles, aliases, the databases
    Clock* clock = nullptr;  // waits and the connection deadline; null: the machine's
    // Tries to start the local database server after many failed connections, with the
    // start-up's profiles; empty: nothing to start.
    std::function<void(TProfileList&)> startLocalDatabase = nullptr;
    // Shown the waits between connection attempts, and may stop them; null: nobody is shown.
    ConnectionWait* connectionWait = nullptr;
    // The switches of the connection, and the connection a start without profiles uses.
    MainModuleSettings settings = {initialConnectionSettings(MachineSettings()), {}};
    // In memory, a missing profile is made as on a first run but no file is written, and the
    // profiles are read where an unprepared first use would find them.
    ProfileWrites profileWrites = ProfileWrites::ToFiles;
};

// Raised by every constructor when no connection could be made: "Brak połączenia z bazą
// danych", with why the last attempt failed for whoever can show more than one line.
class ENoConnection : public Error {
public:
    explicit ENoConnection(QString diagnosis);
    const QString& diagnosis() const { return m_diagnosis; }

private:
    QString m_diagnosis;
};

// Opens the program's database environment in one step (profile, main database module and
// connection, registries, language texts), owns all of it and closes it again when destroyed.
// Callers are handed what they need from here; the process-wide accessors of
// startup/ProcessComponents.h read the one instance that lives. A constructor that cannot
// connect frees whatever it had opened and throws ENoConnection.
class TSimpleComponents {
public:
    static std::unique_ptr<TSimpleComponents> Create(TSimpleCompParts parts,
                                                     const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> CreateAsStation(
        const QString& stationName, TSimpleCompParts parts, const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> CreateDirararo(TSimpleCompParts parts,
                                                             const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> CreateRuzeZov(TSimpleCompParts parts,
                                                            const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> CreateOtherProfile(
        const QString& profileName, TSimpleCompParts parts, const StartUpEnvironment& environment);
    // Connects with the environment's settings as they are: no profile is read or written and no
    // language texts are made.
    static std::unique_ptr<TSimpleComponents> CreateWithoutProfiles(
        TSimpleCompParts parts, const StartUpEnvironment& environment);

    ~TSimpleComponents();
    TSimpleComponents(const TSimpleComponents&) = delete;
    TSimpleComponents& operator=(const TSimpleComponents&) = delete;

    // The instance that lives, or null; a later start-up takes over from an earlier one.
    static TSimpleComponents* current() { return s_current; }

    // Copies the main module's connection parameters into a second session.
    void AssignOraSessionParameters(TOraSession& session) const;
    // A line in the start log while one is shown; nothing otherwise.
    void ShowProgressInfo(const QString& text);

    // What was opened; null for the parts not asked for.
    TdmMainODAC* mainModule() const { return m_mainModule.get(); }
    TRegAccess* globalRegistry() const { return m_globalRegistry.get(); }
    TRegAccess* localRegistry() const { return m_localRegistry.get(); }
    TRegAccess* userRegistry() const { return m_userRegistry.get(); }
    TMultiLangManager* languageTexts() const { return m_languageTexts.get(); }
    const MainModuleSettings& settings() const { return m_settings; }

    TSimpleCompParts Parts;
    QString fProfileName;
    QString fStationName;

private:
    enum class Profile { Default, AsStation, Dirararo, RuzeZov, Other, None };

    TSimpleComponents(TSimpleCompParts parts, const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> build(Profile profile, const QString& name,
                                                    TSimpleCompParts parts,
                                                    const StartUpEnvironment& environment);
    Clock& clock() const;
    TProfileList& profiles();
    void open(Profile profile, const QString& name);
    void readProfile(Profile profile, const QString& name);
    QString profileNameOr(const QString& defaultName) const;
    void createMainModule();
    void showCompanyData();
    void openRegistries(bool languageBeforeUser);
    void createLanguageTexts();

    static inline TSimpleComponents* s_current = nullptr;

    const StartUpEnvironment m_environment;
    MainModuleSettings m_settings;
    StartLog* m_startLog = nullptr;
    // Declared in the order they are made; freed the other way round, the main module last.
    std::unique_ptr<TProfileList> m_profiles;
    std::unique_ptr<TdmMainODAC> m_mainModule;
    std::unique_ptr<TRegAccess> m_globalRegistry;
    std::unique_ptr<TRegAccess> m_localRegistry;
    std::unique_ptr<TRegAccess> m_userRegistry;
    std::unique_ptr<TMultiLangManager> m_languageTexts;
};

}  // namespace tallyport
