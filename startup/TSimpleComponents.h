#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace tallyport {

class Clock;
class MessageSink;
class StartLog;
class TMultiLangManager;
class TOraSession;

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
    QStringList arguments;         // the command line: profile switches, HIDESCREEN
    StartLog* startLog = nullptr;  // shown while starting when scpLogForm is asked for
    QString programFolder;         // profiles and the embedded database; empty: the program's
    Clock* clock = nullptr;        // waits and the connection deadline; null: the machine's
    std::function<void()> startLocalDatabase = nullptr;
};

// Opens the program's database environment in one step (profile, main database module and
// connection, registries, language texts) and closes it again when destroyed. One at a time per
// process: what it opens hangs on the process-wide references (dmMainODAC(), GlobalReg(), ...).
// Every constructor throws Error "Brak połączenia z bazą danych" when no connection could be
// made, after freeing whatever it had opened.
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
    static std::unique_ptr<TSimpleComponents> CreateWithoutProfiles(
        TSimpleCompParts parts, const StartUpEnvironment& environment);

    ~TSimpleComponents();
    TSimpleComponents(const TSimpleComponents&) = delete;
    TSimpleComponents& operator=(const TSimpleComponents&) = delete;

    // Copies the main module's connection parameters into a second session.
    void AssignOraSessionParameters(TOraSession& session) const;
    // A line in the start log while one is shown; nothing otherwise.
    void ShowProgressInfo(const QString& text);

    TSimpleCompParts Parts;
    QString fProfileName;
    QString fStationName;

private:
    enum class Profile { Default, AsStation, Dirararo, RuzeZov, Other, None };

    TSimpleComponents(TSimpleCompParts parts, const StartUpEnvironment& environment);
    static std::unique_ptr<TSimpleComponents> build(Profile profile, const QString& name,
                                                    TSimpleCompParts parts,
                                                    const StartUpEnvironment& environment);
    QString programFolder() const;
    void open(Profile profile, const QString& name);
    void readProfile(Profile profile, const QString& name);
    void createMainModule(bool checkVersion);
    void showCompanyData();
    void openRegistries(bool languageBeforeUser);
    void createLanguageTexts();

    const StartUpEnvironment& m_environment;
    StartLog* m_startLog = nullptr;
};

// The process's language texts, when a start-up asked for them; null otherwise.
TMultiLangManager* MultiLangManager();

}  // namespace tallyport
