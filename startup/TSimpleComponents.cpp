#include "startup/TSimpleComponents.h"

#include "profiles/TProfileList.h"
#include "registry/TRegAccess.h"
#include "startup/MainModuleSettings.h"
#include "startup/ProcessRegistries.h"
#include "startup/StartLog.h"
#include "startup/TdmMainODAC.h"
#include "support/Error.h"
#include "support/TMultiLangManager.h"

#include <QCoreApplication>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// The module and the language texts belong to the process, not to one start-up object.
std::unique_ptr<TdmMainODAC>& mainModule() {
    static std::unique_ptr<TdmMainODAC> module;
    return module;
}

std::unique_ptr<TMultiLangManager>& languageTexts() {
    static std::unique_ptr<TMultiLangManager> manager;
    return manager;
}

void freeMainModule() {
    setDmMainODAC(nullptr);
    try {
        mainModule().reset();
    } catch (...) {  // a failing disconnect must not stop the shutdown
    }
}

}  // namespace

TMultiLangManager* MultiLangManager() {
    return languageTexts().get();
}

TSimpleComponents::TSimpleComponents(TSimpleCompParts parts, const StartUpEnvironment& environment)
    : Parts(parts), m_environment(environment) {
    if (Parts & (scpGlobalReg | scpLocalReg | scpUserReg)) {
        Parts |= scpMainOdac;
    }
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
    if (Parts & scpLogForm) {
        m_startLog = m_environment.startLog;
        if (m_startLog != nullptr) {
            m_startLog->Show();
        }
    }
    readProfile(profile, name);
    ShowProgressInfo(u"Łączenie z serwerem bazy danych"_s);
    if (Parts & scpMainOdac) {
        createMainModule(profile != Profile::Default);
    }
    if (dmMainODAC() == nullptr || !dmMainODAC()->GetSession().Connected()) {
        throw Error(u"Brak połączenia z bazą danych"_s);
    }
    openRegistries(profile == Profile::Default);
    if (m_startLog != nullptr) {
        m_startLog->Close();
        m_startLog = nullptr;
    }
}

QString TSimpleComponents::programFolder() const {
    return m_environment.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : m_environment.programFolder;
}

void TSimpleComponents::readProfile(Profile profile, const QString& name) {
    if (profile == Profile::None) {
        fProfileName = u"DEFAULT"_s;
        fStationName = u"SERV"_s;
        mainModuleSettings().connection.profile.StationName = fStationName;
        return;
    }
    TProfileList profiles(programFolder());
    ConnectionSettings settings;
    switch (profile) {
        case Profile::Default:
        case Profile::AsStation:
            settings.profileName =
                profiles.GetCheckProfileParam(u"Default"_s, m_environment.arguments);
            profiles.ReadProfileNET(settings.profileName, settings.profile);
            break;
        case Profile::Dirararo:
            settings = profiles.CreateDirararo(m_environment.arguments);
            break;
        case Profile::RuzeZov:
            settings = profiles.CreateOtherProfile(u"RuzeZov"_s);
            break;
        case Profile::Other:
            settings = profiles.CreateOtherProfile(name);
            break;
        case Profile::None:
            break;
    }
    if (profile == Profile::AsStation) {
        settings.profile.StationName = name;
    }
    fProfileName = settings.profileName;
    fStationName = settings.profile.StationName;
    mainModuleSettings().connection = settings;
}

void TSimpleComponents::createMainModule(bool checkVersion) {
    if (!checkVersion) {
        mainModuleSettings().switches.CheckVersionOn = false;
    }
    MainModuleServices services{m_environment.messages, m_environment.clock != nullptr
                                                            ? *m_environment.clock
                                                            : systemClock()};
    services.startLocalDatabase = m_environment.startLocalDatabase;
    // Aliases and the embedded database live beside the program.
    services.connect = [folder = programFolder()](TOraSession& session) {
        session.SetAliasFolder(folder);
        session.Connect();
    };
    mainModule() = std::make_unique<TdmMainODAC>(std::move(services));
    setDmMainODAC(mainModule().get());
    showCompanyData();
}

// The company's data in the start log, for the operator to see which database this is.
void TSimpleComponents::showCompanyData() {
    if (GlobalReg() == nullptr || m_startLog == nullptr) {
        return;
    }
    try {
        ShowProgressInfo(QString());
        for (const QString& value :
             {u"Nazwa"_s, u"Adres"_s, u"NIP"_s, u"Telefon"_s, u"BankKonto"_s}) {
            ShowProgressInfo(GlobalReg()->ReadString(u"Ajent"_s, value, u" - "_s, true));
        }
        ShowProgressInfo(QString());
        (m_environment.clock != nullptr ? *m_environment.clock : systemClock())
            .sleep(std::chrono::seconds(1));
    } catch (...) {  // informative only
    }
}

void TSimpleComponents::openRegistries(bool languageBeforeUser) {
    TOraSession* session = &dmMainODAC()->GetSession();
    // A missing path is no failure: the registry then addresses the tree from its root.
    if (Parts & scpGlobalReg) {
        OpenGlobalReg(true, session);
    }
    if (Parts & scpLocalReg) {
        OpenLocalReg(fStationName, true, session);
    }
    if (languageBeforeUser) {
        createLanguageTexts();
    }
    if (Parts & scpUserReg) {
        OpenUserReg(u"."_s, false, session);
    }
    if (!languageBeforeUser) {
        createLanguageTexts();
    }
}

void TSimpleComponents::createLanguageTexts() {
    if (!(Parts & scpMultiLang) || languageTexts() != nullptr) {
        return;
    }
    TProfileList profiles(programFolder());
    const bool writeMissing =
        GlobalReg() != nullptr &&
        GlobalReg()->ReadBool(u"Siec\\StacjaKonf"_s, u"ZapiszNoweZmienneLang"_s, false);
    languageTexts() = std::make_unique<TMultiLangManager>(TMultiLangManager::programBaseName(),
                                                          profiles.GeLangCode(), writeMissing);
}

TSimpleComponents::~TSimpleComponents() {
    try {
        CloseRegs();
    } catch (...) {  // the references are gone either way
    }
    try {
        languageTexts().reset();
    } catch (...) {
    }
    freeMainModule();
}

void TSimpleComponents::AssignOraSessionParameters(TOraSession& session) const {
    if (dmMainODAC() != nullptr) {
        dmMainODAC()->GetConnectParams(session);
    }
}

void TSimpleComponents::ShowProgressInfo(const QString& text) {
    if (m_startLog != nullptr) {
        m_startLog->WriteLn(text);
    }
}

}  // namespace tallyport
