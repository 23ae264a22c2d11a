/*
 * Handles the profile command. With --show it prints the profile in use. Otherwise writeProfile
 * checks the name, user and alias, reads the password from input, checks that the values survive
 * the profile file's format, and only then writes the file. Each refusal returns 2 before anything
 * is written; a failed write returns 1, and success returns 0 after printing the profile.
 */
#include "app/ProfileCommand.h"

#include "app/CommandOutput.h"
#include "app/PasswordInput.h"
#include "app/ProfileInUse.h"
#include "profiles/DefaultProfiles.h"
#include "profiles/ProfileFile.h"
#include "profiles/TProfileList.h"
#include "support/Text.h"

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// Exit code of a refused command line; a failed write returns 1 instead.
constexpr int kWrongCommandLine = 2;

void printProfile(const ProgramFiles& files, const StartUpOptions& options, std::FILE* out) {
    for (const QString& line : ProfileInUse::find(files, options).describe(files.aliasFiles())) {
        printLine(out, line);
    }
}

// The values a profile file would not give back as they are (over 110 characters, blanks at the
// end, characters outside Windows-1250): a profile that reads back otherwise would connect as
// someone else, or not at all.
QStringList valuesNotKept(const QString& name, const TRecVantoraProfile& profile) {
    // Round-trips the profile through its file text, building the content and parsing it back,
    // then compares user, password and alias one by one.
    const TRecVantoraProfile kept = parseProfileFile(profileFileContent(name, profile)).profile;
    QStringList lost;
    if (kept.DBUserName != profile.DBUserName) {
        lost << u"użytkownik"_s;
    }
    if (kept.DBPassword != profile.DBPassword) {
        lost << u"hasło"_s;
    }
    if (kept.DBname != profile.DBname) {
        lost << u"alias"_s;
    }
    return lost;
}

int writeProfile(const CommandLine& command, const ProgramFiles& files, std::FILE* in,
                 std::FILE* out, std::FILE* err) {
    // With no profile named, kDirararoProfileName is used; blanks around the name are trimmed
    // first.
    const QString name =
        trimmedText(command.startUp.profileName.value_or(kDirararoProfileName.toString()));
    // A name the file cannot carry would be written under another and never found again.
    if (filteredProfileName(name) != name) {
        printLine(err,
                  u"Nazwa profilu może zawierać tylko cyfry i litery (bez Ś i ś): %1"_s.arg(name));
        return kWrongCommandLine;
    }
    // Looked at in memory: a refused command writes nothing, not even the first-run profiles.
    TProfileList current(files.profilesHome(), MachineSettings(), DiagnosticLog::process(),
                         ProfileWrites::InMemory);
    TRecVantoraProfile stored;
    // Counts as an update only when the profile exists and reads back; one that exists but fails
    // to read is treated as new, so it needs --user and --alias.
    const bool updating = current.ProfileExist(name) && current.ReadProfileNET2(name, stored);
    if (!updating && (!command.user || !command.alias)) {
        printLine(err, u"Profilu %1 jeszcze nie ma: podaj --user i --alias"_s.arg(name));
        return kWrongCommandLine;
    }
    // A new profile starts from dirararoProfile's values, then takes the user, alias and password
    // given here.
    TRecVantoraProfile profile = updating ? stored : dirararoProfile(MachineSettings());
    profile.DBUserName = command.user.value_or(profile.DBUserName);
    profile.DBname = command.alias.value_or(profile.DBname);
    // Rejects values that are blank after trimming; only the check trims, so the stored value
    // keeps its blanks and valuesNotKept then refuses trailing ones.
    if (trimmedText(profile.DBUserName).isEmpty() || trimmedText(profile.DBname).isEmpty()) {
        printLine(err, u"Użytkownik (--user) ani alias (--alias) nie mogą być puste"_s);
        return kWrongCommandLine;
    }

    const std::optional<QString> password = readSecretLine(
        in, err, u"Hasło użytkownika %1 (profil %2): "_s.arg(profile.DBUserName, name));
    // An empty line counts as no password, as does input that ends before any character.
    if (!password || password->isEmpty()) {
        printLine(err,
                  u"Nie podano hasła: program czyta je z wejścia standardowego (jeden "
                  u"wiersz)"_s);
        return kWrongCommandLine;
    }
    profile.DBPassword = *password;
    // Runs after the password is set, so the password is checked along with the user and alias.
    if (const QStringList lost = valuesNotKept(name, profile); !lost.isEmpty()) {
        printLine(err,
                  u"Profil nie zachowa bez zmian: %1 (wartość może mieć najwyżej 110 znaków "
                  u"z kodowania Windows-1250 i nie może kończyć się spacją). Nic nie "
                  u"zapisano."_s.arg(lost.join(u", "_s)));
        return kWrongCommandLine;
    }

    // A second list for the write itself; current was opened in memory only.
    TProfileList profiles(files.profilesHome());
    if (!profiles.WriteProfileNET(name, profile)) {
        printLine(err,
                  u"Nie udało się zapisać profilu %1 (%2); przyczyna w dzienniku "
                  u"vantoraProfil_.log"_s.arg(name, profiles.LastFileName()));
        return 1;
    }
    printLine(out, u"Zapisano profil połączenia."_s);
    // Prints the profile in use after the write, the same output as --show.
    printProfile(files, command.startUp, out);
    return 0;
}

}  // namespace

int runProfileCommand(const CommandLine& command, const ProgramFiles& files, std::FILE* in,
                      std::FILE* out, std::FILE* err) {
    if (command.showProfile) {
        printProfile(files, command.startUp, out);
        return 0;
    }
    return writeProfile(command, files, in, out, err);
}

}  // namespace tallyport
