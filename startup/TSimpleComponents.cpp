/*
 * Builds one start-up's components in a fixed order: the start log, the connection profile, the
 * main module and its connection, the registries on its session, and the language texts. The
 * newest instance registers itself as current, which is how process-wide accessors such as
 * GlobalReg find its parts. Its destruction frees them in reverse with errors swallowed. A failed
 * connection ends the build with ENoConnection and frees what was already opened.
 */
#include "startup/TSimpleComponents.h"

#include "profiles/DefaultProfiles.h"
#include "profiles/TProfileList.h"
#include "registry/TRegAccess.h"
#include "startup/Clock.h"
#include "startup/ProcessComponents.h"
#include "startup/StartLog.h"
#include "startup/TdmMainODAC.h"
#include "support/TMultiLangManager.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

template <typename Part>
void freeQuietly(std::unique_ptr<Part>& part) noexcept {
    try {
        part.reset();
    } catch (...) {  // a failing disconnect or close must not stop the shutdown
    }
}

// A part of the start-up that lives, or null.
template <typename Part>
Part* ofCurrentStartUp(Part* (TSimpleComponents::*part)() const) {
    // A pointer to a const member accessor lets all five accessors share this null check.
    const TSimpleComponents* owner = TSimpleComponents::current();
    return owner != nullptr ? (owner->*part)() : nullptr;
}

}  // namespace

// The message is fixed; what went wrong travels separately as the diagnosis, which is empty when
// there was no main module.
ENoConnection::ENoConnection(QString diagnosis)
    : Error(u"Brak połączenia z bazą danych"_s), m_diagnosis(std::move(diagnosis)) {}

TdmMainODAC* dmMainODAC() {
    return ofCurrentStartUp(&TSimpleComponents::mainModule);
}

TRegAccess* GlobalReg() {
    return ofCurrentStartUp(&TSimpleComponents::globalRegistry);
}

TRegAccess* LocalReg() {
    return ofCurrentStartUp(&TSimpleComponents::localRegistry);
}

TRegAccess* UserReg() {
    return ofCurrentStartUp(&TSimpleComponents::userRegistry);
}

TMultiLangManager* MultiLangManager() {
    return ofCurrentStartUp(&TSimpleComponents::languageTexts);
}

TSimpleComponents::TSimpleComponents(TSimpleCompParts parts, const StartUpEnvironment& environment)
    : Parts(parts), m_environment(environment), m_settings(environment.settings) {
    // Registries need the main module's session, so asking for any of them adds the main module.
    if (Parts & (scpGlobalReg | scpLocalReg | scpUserReg)) {
        Parts |= scpMainOdac;
    }
    // The last instance built becomes current; the destructor clears this only while it still is,
    // so freeing an older instance leaves a newer one in place.
    s_current = this;
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::build(Profile profile, const QString& name,
                                                            TSimpleCompParts parts,
                                                            const StartUpEnvironment& environment) {
    std::unique_ptr<TSimpleComponents> components(new TSimpleComponents(parts, environment));
    try {
        components->open(profile, name);
    } catch (...) {
        components.reset();  // frees whatever the failed start opened, as destruction does
        throw;
    }
    return components;
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::Create(
    TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::Default, {}, parts, environment);
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::CreateAsStation(
    const QString& stationName, TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::AsStation, stationName, parts, environment);
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::CreateDirararo(
    TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::Dirararo, {}, parts, environment);
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::CreateRuzeZov(
    TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::RuzeZov, {}, parts, environment);
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::CreateOtherProfile(
    const QString& profileName, TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::Other, profileName, parts, environment);
}

std::unique_ptr<TSimpleComponents> TSimpleComponents::CreateWithoutProfiles(
    TSimpleCompParts parts, const StartUpEnvironment& environment) {
    return build(Profile::None, {}, parts, environment);
}

void TSimpleComponents::open(Profile profile, const QString& name) {
    // The log is shown first so the operator sees the progress of everything that follows.
    if (Parts & scpLogForm) {
        m_startLog = m_environment.startLog;
        if (m_startLog != nullptr) {
            m_startLog->Show();
        }
    }
    readProfile(profile, name);
    ShowProgressInfo(u"Łączenie z serwerem bazy danych"_s);
    if (Parts & scpMainOdac) {
        // Only the default start switches the version check off, in the shared settings it then
        // passes to the main module.
        if (profile == Profile::Default) {
            m_settings.switches.CheckVersionOn = false;
        }
        createMainModule();
    }
    // Without the main module part nothing connects, so such a start always ends here with an
    // empty diagnosis.
    if (m_mainModule == nullptr || !m_mainModule->GetSession().Connected()) {
        throw ENoConnection(m_mainModule != nullptr ? m_mainModule->LastConnectFailure()
                                                    : QString());
    }
    // The default start makes the language texts between the local and user registries, once the
    // global registry's flag for them is available. Other starts with a profile make them
    // afterwards, and createLanguageTexts ignores a second call.
    openRegistries(profile == Profile::Default);
    if (profile != Profile::None) {
        createLanguageTexts();
    }
    if (m_startLog != nullptr) {
        m_startLog->Close();
        // Clearing the pointer makes later ShowProgressInfo calls do nothing.
        m_startLog = nullptr;
    }
}

Clock& TSimpleComponents::clock() const {
    return m_environment.clock != nullptr ? *m_environment.clock : systemClock();
}

// Made on first use, once per start-up: making the list may convert or write profiles.
TProfileList& TSimpleComponents::profiles() {
    if (!m_profiles) {
        const ProgramFiles& files = m_environment.files;
        const ProfileWrites writes = m_environment.profileWrites;
        // Writing to files uses the user's own profile folder; otherwise the folder is found
        // without preparing anything, which on first use may be the machine-wide one.
        m_profiles = std::make_unique<TProfileList>(
            writes == ProfileWrites::ToFiles ? files.profilesHome()
                                             : files.profilesHomeBeforePreparing(),
            MachineSettings(), DiagnosticLog::process(), writes);
    }
    return *m_profiles;
}

void TSimpleComponents::readProfile(Profile profile, const QString& name) {
    // Without profiles the names are fixed, and only the station name reaches the connection
    // settings.
    if (profile == Profile::None) {
        fProfileName = u"DEFAULT"_s;
        fStationName = u"SERV"_s;
        m_settings.connection.profile.StationName = fStationName;
        return;
    }
    ConnectionSettings settings;
    // The command line's profile name replaces the defaults of the default, station and Dirararo
    // starts only; RuzeZov and Other always use their own names. For example,
    // CreateAsStation("ST2") with "-P=Main" reads profile "Main" and then names the station "ST2".
    switch (profile) {
        case Profile::Default:
        case Profile::AsStation:
            settings.profileName = profileNameOr(u"Default"_s);
            profiles().ReadProfileNET(settings.profileName, settings.profile);
            break;
        case Profile::Dirararo:
            settings =
                profiles().CreateOtherProfile(profileNameOr(kDirararoProfileName.toString()));
            break;
        case Profile::RuzeZov:
            settings = profiles().CreateOtherProfile(u"RuzeZov"_s);
            break;
        case Profile::Other:
            settings = profiles().CreateOtherProfile(name);
            break;
        case Profile::None:
            break;
    }
    if (profile == Profile::AsStation) {
        settings.profile.StationName = name;
    }
    fProfileName = settings.profileName;
    fStationName = settings.profile.StationName;
    m_settings.connection = settings;
}

// The profile the command line names, else the start's own.
QString TSimpleComponents::profileNameOr(const QString& defaultName) const {
    return m_environment.options.profileName.value_or(defaultName);
}

void TSimpleComponents::createMainModule() {
    MainModuleServices services{m_environment.messages, m_settings, clock()};
    services.wait = m_environment.connectionWait;
    if (m_environment.startLocalDatabase) {
        // The local database start is offered only when the environment supplies one, and it makes
        // the profile list on demand.
        services.startLocalDatabase = [this] { m_environment.startLocalDatabase(profiles()); };
    }
    // The files are captured by value and the alias files are looked up at each connection, so an
    // alias file added meanwhile is used.
    services.connect = [files = m_environment.files](TOraSession& session) {
        session.SetAliasFiles(files.aliasFiles());
        session.Connect();
    };
    m_mainModule = std::make_unique<TdmMainODAC>(std::move(services));
    showCompanyData();
}

// The company's data in the start log, for the operator to see which database this is.
void TSimpleComponents::showCompanyData() {
    if (m_globalRegistry == nullptr || m_startLog == nullptr) {
        return;
    }
    try {
        // Blank lines frame the five values, and the one-second pause on the clock leaves them on
        // screen before the start goes on.
        ShowProgressInfo(QString());
        for (const QString& value :
             {u"Nazwa"_s, u"Adres"_s, u"NIP"_s, u"Telefon"_s, u"BankKonto"_s}) {
            ShowProgressInfo(m_globalRegistry->ReadString(u"Ajent"_s, value, u" - "_s, true));
        }
        ShowProgressInfo(QString());
        clock().sleep(std::chrono::seconds(1));
    } catch (...) {  // informative only
    }
}

void TSimpleComponents::openRegistries(bool languageBeforeUser) {
    // All three registries work on the main module's session, which open has already checked is
    // connected.
    TOraSession* session = &m_mainModule->GetSession();
    // A missing path is no failure: the registry then addresses the tree from its root.
    if (Parts & scpGlobalReg) {
        m_globalRegistry = std::make_unique<TRegAccess>(session);
        m_globalRegistry->SetDefaultPath(u"\\GLOBAL"_s, true);
    }
    if (Parts & scpLocalReg) {
        m_localRegistry = std::make_unique<TRegAccess>(session);
        m_localRegistry->SetDefaultPath(u"\\WORKSTATIONS\\"_s + fStationName, true);
    }
    if (languageBeforeUser) {
        createLanguageTexts();
    }
    if (Parts & scpUserReg) {
        m_userRegistry = std::make_unique<TRegAccess>(session);
        // Unlike the other two, the user's path is not checked.
        m_userRegistry->SetDefaultPath(u"\\USERS\\."_s, false);
        m_userRegistry->SetSerwisLevel();
    }
}

void TSimpleComponents::createLanguageTexts() {
    // Making the texts at most once lets open reach this both through openRegistries and
    // afterwards.
    if (!(Parts & scpMultiLang) || m_languageTexts != nullptr) {
        return;
    }
    // New language entries are written back only when the global registry is open and its
    // "ZapiszNoweZmienneLang" value is true.
    const bool writeMissing =
        m_globalRegistry != nullptr &&
        m_globalRegistry->ReadBool(u"Siec\\StacjaKonf"_s, u"ZapiszNoweZmienneLang"_s, false);
    m_languageTexts = std::make_unique<TMultiLangManager>(m_environment.files.languageFileBase(),
                                                          profiles().GeLangCode(), writeMissing);
}

TSimpleComponents::~TSimpleComponents() {
    if (s_current == this) {
        s_current = nullptr;
    }
    // Registries go before the main module whose session they use, and the main module goes last.
    freeQuietly(m_userRegistry);
    freeQuietly(m_localRegistry);
    freeQuietly(m_globalRegistry);
    freeQuietly(m_languageTexts);
    freeQuietly(m_mainModule);
}

void TSimpleComponents::AssignOraSessionParameters(TOraSession& session) const {
    // Without a main module the session is left untouched.
    if (m_mainModule != nullptr) {
        m_mainModule->GetConnectParams(session);
    }
}

void TSimpleComponents::ShowProgressInfo(const QString& text) {
    // The log is held only while open runs, so progress written later goes nowhere.
    if (m_startLog != nullptr) {
        m_startLog->WriteLn(text);
    }
}

}  // namespace tallyport
