/*
 * Answers where the program's files live: either all beside the program, or split over the user's
 * configuration, data and machine-wide folders. The installed factories fill the folders from
 * QStandardPaths and the platform. aliasFiles and profilesHomeBeforePreparing fall back to the
 * machine-wide folder when the user has nothing yet, and prepareUserFolders makes that fallback
 * permanent by copying. An empty machine folder is what marks the beside-program layout
 * throughout.
 */
#include "startup/ProgramFiles.h"

#include "config/SettingsPath.h"
#include "profiles/TProfileList.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/LogDirectory.h"
#include "support/MachineSettings.h"
#include "support/TMultiLangManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

QString userFolder(QStandardPaths::StandardLocation location) {
#ifdef Q_OS_WIN
    Q_UNUSED(location);
    // On Windows the per-user folder is AppDataLocation, which already carries the application's
    // name, so the requested location is ignored.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    return QDir(QStandardPaths::writableLocation(location)).filePath(u"tallyport"_s);
#endif
}

QString machineFolder() {
#ifdef Q_OS_WIN
    // The ProgramData variable is turned to forward slashes so the path joins like the others.
    return QDir::fromNativeSeparators(qEnvironmentVariable("ProgramData", u"C:\\ProgramData"_s)) +
           u"/Tallyport"_s;
#else
    return u"/etc/tallyport"_s;
#endif
}

// A whole small file copied; profiles carry passwords, hence `mode`.
void copyFile(const QString& from, const QString& to, std::optional<unsigned> mode,
              QStringList& failures) {
    QFile source(from);
    try {
        if (!source.open(QIODevice::ReadOnly)) {
            throw Error(source.errorString());
        }
        const QByteArray bytes = source.readAll();
        // readAll reports no failure itself, so the device's error is checked after it.
        if (source.error() != QFileDevice::NoError) {
            throw Error(source.errorString());
        }
        AtomicFile::save(to, bytes, mode);
    } catch (const Error& error) {
        failures << u"Nie można skopiować \"%1\" do \"%2\": %3"_s.arg(from, to, error.message());
    }
}

}  // namespace

// Members are initialised in declaration order, so m_configFolder copies folder before
// m_dataFolder moves out of it.
ProgramFiles::ProgramFiles(QString folder, QString settingsFile)
    : m_configFolder(folder),
      m_dataFolder(std::move(folder)),
      m_settingsFile(std::move(settingsFile)),
      m_languageFileBase(TMultiLangManager::programBaseName()) {}

ProgramFiles ProgramFiles::besideProgram() {
    return ProgramFiles(QCoreApplication::applicationDirPath(), settingsPathFor());
}

ProgramFiles ProgramFiles::installed() {
    return installed(userFolder(QStandardPaths::GenericConfigLocation),
                     userFolder(QStandardPaths::GenericDataLocation), machineFolder());
}

ProgramFiles ProgramFiles::installed(const QString& configFolder, const QString& dataFolder,
                                     const QString& machineFolder) {
    ProgramFiles files;
    files.m_configFolder = configFolder;
    files.m_dataFolder = dataFolder;
    files.m_machineFolder = machineFolder;
    // The names stay the program's own ("tallyport.ini", "tallyport.PL").
    files.m_settingsFile = QDir(configFolder).filePath(QFileInfo(settingsPathFor()).fileName());
    files.m_languageFileBase =
        QDir(configFolder).filePath(QFileInfo(TMultiLangManager::programBaseName()).fileName());
    return files;
}

AliasFiles ProgramFiles::aliasFiles() const {
    // This is checked on every call, so an alias file the user adds later wins over the
    // machine-wide one.
    AliasFiles aliases = AliasFiles::inFolder(m_configFolder);
    aliases.databaseFolder = m_dataFolder;
    if (!m_machineFolder.isEmpty() && !QFileInfo::exists(aliases.aliasFile)) {
        aliases.aliasFile = AliasFiles::inFolder(m_machineFolder).aliasFile;
    }
    return aliases;
}

QString ProgramFiles::profilesHomeBeforePreparing() const {
    const bool copiedOnFirstUse =
        !m_machineFolder.isEmpty() &&
        !QFileInfo::exists(TProfileList::profileFolderIn(m_configFolder)) &&
        QFileInfo(TProfileList::profileFolderIn(m_machineFolder)).isDir();
    // This matches what prepareUserFolders will copy, so reading before preparing sees the same
    // profiles.
    return copiedOnFirstUse ? m_machineFolder : m_configFolder;
}

QString ProgramFiles::upgradeFolder() const {
    return QDir(m_dataFolder).filePath(u"upgrade"_s);
}

QStringList ProgramFiles::prepareUserFolders() const {
    if (m_machineFolder.isEmpty()) {
        return {};
    }
    QStringList failures;
    for (const QString& folder : {m_configFolder, m_dataFolder}) {
        if (!QDir().mkpath(folder)) {
            failures << u"Nie można utworzyć katalogu \"%1\""_s.arg(folder);
        }
    }
    const QString machineSettingsFile =
        QDir(m_machineFolder).filePath(QFileInfo(m_settingsFile).fileName());
    if (!QFileInfo::exists(m_settingsFile) && QFileInfo(machineSettingsFile).isFile()) {
        // A settings file the user already has is never replaced.
        copyFile(machineSettingsFile, m_settingsFile, std::nullopt, failures);
    }
    const QDir machineProfiles(TProfileList::profileFolderIn(m_machineFolder));
    const QString userProfiles = TProfileList::profileFolderIn(m_configFolder);
    // Only files, hidden ones included, are copied, and only when the user's profile folder does
    // not exist at all; an existing empty folder stops the copy.
    if (!QFileInfo::exists(userProfiles) && machineProfiles.exists()) {
        QDir().mkpath(userProfiles);
        for (const QString& name : machineProfiles.entryList(QDir::Files | QDir::Hidden)) {
            // 0600 leaves the copied profiles readable and writable by their owner only.
            copyFile(machineProfiles.filePath(name), userProfiles + name, 0600, failures);
        }
    }
    return failures;
}

QString ProgramFiles::describe() const {
    MachineSettings machineSettings;
    const AliasFiles aliases = aliasFiles();
    const QStringList lines{
        u"  konfiguracja:          "_s + m_settingsFile,
        u"  profile:               "_s + TProfileList::profileFolderIn(m_configFolder),
        u"  aliasy:                "_s + aliases.aliasFile,
        u"  bazy danych (xe.db):   "_s + aliases.databaseFolder,
        u"  aktualizacja:          "_s + upgradeFolder(),
        u"  ustawienia komputera:  "_s + machineSettings.filePath(),
        u"  dzienniki:             "_s + resolveLogSettings(machineSettings).directory,
    };
    // Separators are made native once, over the joined lines.
    return u"Pliki programu:\n"_s + QDir::toNativeSeparators(lines.join(u'\n')) + u'\n';
}

}  // namespace tallyport
