#include "app/CommandLine.h"
#include "support/Log.h"
#include "support/Text.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "tests/common/Values.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;
using Command = CommandLine::Command;
using test::at;

TEST(CommandLineTest, ReadsTheExportCommand) {
    const CommandLine line = parseCommandLine(
        {u"-P=Biuro"_s, u"export"_s, u"--from"_s, u"2024-03-01 08:30"_s,
         u"--to=2024-03-31 23:59:59.999"_s, u"HIDESCREEN"_s, u"--dir"_s, u"/srv/eksport"_s});
    ASSERT_EQ(line.command, Command::Export) << line.error.toStdString();
    EXPECT_EQ(line.from, at(2024, 3, 1, 8, 30));
    EXPECT_EQ(line.to, at(2024, 3, 31, 23, 59, 59, 999));
    EXPECT_EQ(line.directory, u"/srv/eksport"_s);
    EXPECT_EQ(line.startUp.profileName, u"Biuro"_s);

    const CommandLine withoutFolder = parseCommandLine(
        {u"export"_s, u"--from"_s, u"2024-03-01 00:00:00"_s, u"--to"_s, u"2024-03-02 00:00"_s});
    EXPECT_EQ(withoutFolder.command, Command::Export);
    EXPECT_FALSE(withoutFolder.directory.has_value());
    EXPECT_FALSE(withoutFolder.startUp.profileName.has_value());
    EXPECT_FALSE(withoutFolder.startUp.hideStartLog);
}

// The window takes the start-up's switches from the same reading; HIDESCREEN counts among the
// first four parameters only, as the family's programs have it.
TEST(CommandLineTest, StartUpSwitchesWithoutACommand) {
    const CommandLine window = parseCommandLine({u"-PROFILE=Biuro"_s, u"-hidescreen"_s});
    ASSERT_EQ(window.command, Command::Window) << window.error.toStdString();
    EXPECT_EQ(window.startUp.profileName, u"Biuro"_s);
    EXPECT_TRUE(window.startUp.hideStartLog);

    const CommandLine late = parseCommandLine(
        {u"export"_s, u"--month"_s, u"2024-03"_s, u"--dir"_s, u"/tmp"_s, u"HIDESCREEN"_s});
    ASSERT_EQ(late.command, Command::Export) << late.error.toStdString();
    EXPECT_FALSE(late.startUp.hideStartLog);
}

// The window, as the family's programs have it, takes the first profile given and ignores every
// other argument, noting it in the program's log: a desktop shortcut with a parameter too many
// still opens it. Only a command is read strictly.
TEST(CommandLineTest, TheWindowTakesTheFirstProfileAndIgnoresTheRest) {
    const struct {
        QStringList arguments;
        std::optional<QString> profile;
        QStringList ignored;
    } cases[] = {
        {{}, std::nullopt, {}},
        {{u"foo"_s}, std::nullopt, {u"foo"_s}},
        {{u"import"_s, u"--month"_s, u"2024-03"_s},
         std::nullopt,
         {u"import"_s, u"--month"_s, u"2024-03"_s}},
        {{u"-P=A"_s, u"-PROFILE=B"_s}, u"A"_s, {u"-PROFILE=B"_s}},
        {{u"-profile=B"_s, u"-p=A"_s}, u"B"_s, {u"-p=A"_s}},
        {{u"-P=A"_s, u"-P=A"_s}, u"A"_s, {u"-P=A"_s}},
        {{u"/nologo"_s, u"-P=Biuro"_s, u"HIDESCREEN"_s, u"--dir"_s, u"/tmp"_s},
         u"Biuro"_s,
         {u"/nologo"_s, u"--dir"_s, u"/tmp"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, Command::Window) << line.error.toStdString();
        EXPECT_EQ(line.startUp.profileName, c.profile);
        EXPECT_EQ(line.ignored, c.ignored);
    }

    test::TempDir dir;
    dir.write(u"machine.ini"_s, "[\\Software\\Orvel\\Log]\nLog=" + dir.path().toUtf8() + "\n");
    DiagnosticLog log{MachineSettings(dir.filePath(u"machine.ini"_s))};
    logIgnoredArguments(parseCommandLine({u"-P=A"_s, u"foo"_s, u"-PROFILE=B"_s}), log);
    const QStringList files = QDir(dir.path()).entryList({u"Tallyport*.log"_s});
    ASSERT_EQ(files.size(), 1);
    const QString text = fromWindows1250(dir.read(files.front()));
    EXPECT_TRUE(text.contains(u"Pominięto parametr, którego okno nie używa: foo"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"Pominięto parametr -PROFILE=B: wybrano już profil A"_s))
        << text.toStdString();

    // A command keeps its strict reading.
    EXPECT_EQ(parseCommandLine({u"-P=A"_s, u"-PROFILE=B"_s, u"check"_s}).command, Command::Invalid);
    EXPECT_EQ(parseCommandLine({u"check"_s, u"foo"_s}).command, Command::Invalid);
}

// Each mistake is named as what it is, and nothing given twice is silently overridden.
TEST(CommandLineTest, MistakesSayWhatIsWrong) {
    const QStringList period{u"--month"_s, u"2024-03"_s};
    const struct {
        QStringList arguments;
        QString error;
    } cases[] = {
        {QStringList{u"export"_s} + period + QStringList{u"--format"_s},
         u"Nieznana opcja: --format"_s},
        {QStringList{u"export"_s} + period + QStringList{u"--format=4"_s},
         u"Nieznana opcja: --format"_s},
        {QStringList{u"export"_s} + period + QStringList{u"marzec"_s},
         u"Nieoczekiwany argument: marzec"_s},
        {{u"export"_s, u"--dir"_s}, u"Brak wartości opcji --dir"_s},
        {QStringList{u"export"_s} + period + QStringList{u"--month=2024-04"_s},
         u"Opcja --month podana więcej niż raz"_s},
        {QStringList{u"export"_s, u"--dir"_s, u"/a"_s} + period + QStringList{u"--dir"_s, u"/b"_s},
         u"Opcja --dir podana więcej niż raz"_s},
        {QStringList{u"-P=Biuro"_s, u"export"_s} + period + QStringList{u"-profile=Stacja"_s},
         u"Profil podany więcej niż raz: -profile=Stacja"_s},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, Command::Invalid) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.error, c.error) << c.arguments.join(u' ').toStdString();
    }
}

// Dates alone and whole months, as scheduled runs give them.
TEST(CommandLineTest, PeriodsOfWholeDaysAndMonths) {
    const QDate today(2025, 1, 15);
    const struct {
        QStringList options;
        DateTime from;
        DateTime to;
    } cases[] = {
        {{u"--from"_s, u"2024-03-01"_s, u"--to"_s, u"2024-03-31"_s},
         at(2024, 3, 1),
         at(2024, 3, 31, 23, 59, 59, 999)},
        {{u"--month"_s, u"2024-02"_s}, at(2024, 2, 1), at(2024, 2, 29, 23, 59, 59, 999)},
        {{u"--month=previous"_s}, at(2024, 12, 1), at(2024, 12, 31, 23, 59, 59, 999)},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(QStringList{u"export"_s} + c.options, today);
        ASSERT_EQ(line.command, Command::Export) << line.error.toStdString();
        EXPECT_EQ(line.from, c.from) << c.options.join(u' ').toStdString();
        EXPECT_EQ(line.to, c.to) << c.options.join(u' ').toStdString();
    }
}

// A period is a wall-clock reading without a zone: a time that the local zone skips when the
// clocks go forward is still a time the operator may mean.
TEST(CommandLineTest, TimesInADaylightSavingGapAreTakenAsWritten) {
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Warsaw");
    tzset();
    const CommandLine line = parseCommandLine(
        {u"export"_s, u"--from"_s, u"2024-03-31 02:30"_s, u"--to"_s, u"2024-10-27 02:30"_s});
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
    ASSERT_EQ(line.command, Command::Export) << line.error.toStdString();
    EXPECT_EQ(line.from, at(2024, 3, 31, 2, 30));
    EXPECT_EQ(line.to, at(2024, 10, 27, 2, 30));
}

TEST(CommandLineTest, ReadsTheUpgradeCommand) {
    const CommandLine line =
        parseCommandLine({u"upgrade"_s, u"-P=Biuro"_s, u"--scripts=/srv/aktualizacja"_s});
    ASSERT_EQ(line.command, Command::Upgrade) << line.error.toStdString();
    EXPECT_EQ(line.scripts, u"/srv/aktualizacja"_s);
    EXPECT_FALSE(parseCommandLine({u"upgrade"_s}).scripts.has_value());
}

// The profile's values come from the line, its password never: no option takes one.
TEST(CommandLineTest, ReadsTheProfileCommand) {
    const CommandLine write = parseCommandLine(
        {u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u"EKSPORT"_s, u"--alias=central"_s});
    ASSERT_EQ(write.command, Command::Profile) << write.error.toStdString();
    EXPECT_EQ(write.startUp.profileName, u"Biuro"_s);
    EXPECT_EQ(write.user, u"EKSPORT"_s);
    EXPECT_EQ(write.alias, u"central"_s);
    EXPECT_FALSE(write.showProfile);

    const CommandLine show = parseCommandLine({u"profile"_s, u"--show"_s});
    ASSERT_EQ(show.command, Command::Profile) << show.error.toStdString();
    EXPECT_TRUE(show.showProfile);
    EXPECT_FALSE(show.user.has_value());

    const struct {
        QStringList arguments;
        QString error;
    } mistakes[] = {
        {{u"profile"_s, u"--password"_s, u"tajne"_s}, u"Nieznana opcja: --password"_s},
        {{u"profile"_s, u"--user"_s, u"jan"_s, u"tajne"_s}, u"Nieoczekiwany argument: tajne"_s},
        {{u"profile"_s, u"--show=tak"_s}, u"Opcja --show nie przyjmuje wartości"_s},
        {{u"profile"_s, u"--show"_s, u"--show"_s}, u"Opcja --show podana więcej niż raz"_s},
        {{u"profile"_s, u"--show"_s, u"--alias"_s, u"xe"_s},
         u"Opcja --show nie zmienia profilu: podaj ją bez --user i --alias"_s},
    };
    for (const auto& c : mistakes) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, Command::Invalid) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.error, c.error) << c.arguments.join(u' ').toStdString();
    }
}

TEST(CommandLineTest, OtherCommandsAndMistakes) {
    const struct {
        QStringList arguments;
        Command command;
    } cases[] = {
        {{}, Command::Window},
        {{u"-PROFILE=Biuro"_s, u"-hidescreen"_s}, Command::Window},
        {{u"--help"_s}, Command::Help},
        {{u"export"_s, u"--help"_s}, Command::Help},
        {{u"--version"_s}, Command::Version},
        {{u"check"_s, u"-P=Biuro"_s}, Command::Check},
        {{u"check"_s, u"--dir"_s, u"/tmp"_s}, Command::Invalid},
        {{u"export"_s, u"--from"_s, u"2024-03-01 00:00"_s}, Command::Invalid},
        {{u"export"_s, u"--from"_s, u"1.03.2024"_s, u"--to"_s, u"2024-03-02 00:00"_s},
         Command::Invalid},
        {{u"export"_s, u"--from"_s, u"2024-03-01 25:00"_s, u"--to"_s, u"2024-03-02"_s},
         Command::Invalid},
        {{u"export"_s, u"--from"_s, u"2024-03-01 00:00"_s, u"--to"_s, u"2024-03-02 00:00"_s,
          u"--format"_s, u"4"_s},
         Command::Invalid},
        {{u"export"_s, u"--from"_s}, Command::Invalid},
        // A reversed period would replace a good file with an empty one.
        {{u"export"_s, u"--from"_s, u"2024-04-01"_s, u"--to"_s, u"2024-03-31"_s}, Command::Invalid},
        {{u"export"_s, u"--month"_s, u"2024-13"_s}, Command::Invalid},
        {{u"export"_s, u"--month"_s, u"2024-03"_s, u"--from"_s, u"2024-03-01"_s}, Command::Invalid},
        {{u"upgrade"_s, u"--help"_s}, Command::Help},
        {{u"upgrade"_s, u"--scripts"_s}, Command::Invalid},
        {{u"upgrade"_s, u"--dir"_s, u"/tmp"_s}, Command::Invalid},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.command, c.command) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.error.isEmpty(), c.command != Command::Invalid);
    }
}

}  // namespace
}  // namespace tallyport
