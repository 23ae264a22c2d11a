#include "app/CommandLine.h"
#include "tests/common/QtPrinters.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;
using Command = CommandLine::Command;

TEST(CommandLineTest, ReadsTheExportCommand) {
    const CommandLine line = parseCommandLine(
        {u"-P=Biuro"_s, u"export"_s, u"--from"_s, u"2024-03-01 08:30"_s,
         u"--to=2024-03-31 23:59:59.999"_s, u"HIDESCREEN"_s, u"--dir"_s, u"/srv/eksport"_s});
    ASSERT_EQ(line.command, Command::Export) << line.error.toStdString();
    EXPECT_EQ(line.from, QDateTime(QDate(2024, 3, 1), QTime(8, 30)));
    EXPECT_EQ(line.to, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(line.directory, u"/srv/eksport"_s);

    const CommandLine withoutFolder = parseCommandLine(
        {u"export"_s, u"--from"_s, u"2024-03-01 00:00:00"_s, u"--to"_s, u"2024-03-02 00:00"_s});
    EXPECT_EQ(withoutFolder.command, Command::Export);
    EXPECT_FALSE(withoutFolder.directory.has_value());
}

TEST(CommandLineTest, ReadsTheUpgradeCommand) {
    const CommandLine line =
        parseCommandLine({u"upgrade"_s, u"-P=Biuro"_s, u"--scripts=/srv/aktualizacja"_s});
    ASSERT_EQ(line.command, Command::Upgrade) << line.error.toStdString();
    EXPECT_EQ(line.scripts, u"/srv/aktualizacja"_s);
    EXPECT_FALSE(parseCommandLine({u"upgrade"_s}).scripts.has_value());
}

TEST(CommandLineTest, OtherCommandsAndMistakes) {
    const struct {
        QStringList arguments;
        Command command;
    } cases[] = {
        {{}, Command::Window},
        {{u"-PROFILE=Biuro"_s, u"-hidescreen"_s}, Command::Window},
        {{u"--help"_s}, Command::Help},
        {{u"import"_s}, Command::Invalid},
        {{u"export"_s, u"--from"_s, u"2024-03-01 00:00"_s}, Command::Invalid},
        {{u"export"_s, u"--from"_s, u"1.03.2024"_s, u"--to"_s, u"2024-03-02 00:00"_s},
         Command::Invalid},
        {{u"export"_s, u"--from"_s, u"2024-03-01 00:00"_s, u"--to"_s, u"2024-03-02 00:00"_s,
          u"--format"_s, u"4"_s},
         Command::Invalid},
        {{u"export"_s, u"--from"_s}, Command::Invalid},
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
