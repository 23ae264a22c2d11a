/*
 * Runs the profile command in-process against a test program folder, with the password fed through
 * a temporary file as standard input. The tests check the stored profile, the printed summary, the
 * refusals, and what is left untouched. The helpers build the ProgramFiles pair, capture output
 * and exit code, read a stored profile back through TProfileList, and snapshot every non-log file
 * so a test can show nothing was written. The last test runs the built program as a separate
 * process to inspect its command line, its output and every file it leaves.
 */
#include "app/CommandLine.h"
#include "app/ProfileCommand.h"
#include "profiles/TProfileList.h"
#include "support/Text.h"
#include "tests/app/ProgramFolderTest.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// `tallyport profile` on a program folder of its own; the password arrives on standard input.
class ProfileCommandTest : public test::ProgramFolderTest {
protected:
    // The folder and its tallyport.ini. profileIn takes any ProgramFiles instead, such as the
    // installed layout used further down.
    ProgramFiles files() const { return {dir.path(), dir.filePath(u"tallyport.ini"_s)}; }

    CommandRun profile(const QStringList& arguments, const QByteArray& input = {}) const {
        return profileIn(files(), arguments, input);
    }

    static CommandRun profileIn(const ProgramFiles& where, const QStringList& arguments,
                                const QByteArray& input) {
        return capture([&](std::FILE* out, std::FILE* err) {
            // The input is written to an anonymous temporary file and rewound before the call, so
            // the command reads it from the start. An empty QByteArray gives empty input, which
            // the refusal cases use for a missing password.
            std::FILE* in = std::tmpfile();
            std::fwrite(input.constData(), 1, std::size_t(input.size()), in);
            std::rewind(in);
            const int exitCode =
                runProfileCommand(parseCommandLine(arguments), where, in, out, err);
            // Closed only after the command returns, inside the captured lambda, so the stream
            // outlives the whole run.
            std::fclose(in);
            return exitCode;
        });
    }

    // Reading back through TProfileList checks that the file can be read as a profile, not just
    // that it exists. A failed read is reported with the profile name, and the default record is
    // returned.
    TRecVantoraProfile stored(const QString& name) const {
        TRecVantoraProfile read;
        EXPECT_TRUE(TProfileList(dir.path()).ReadProfileNET2(name, read)) << name.toStdString();
        return read;
    }

    // The path as the command prints it, with native separators.
    QString profileFile(const QString& name) const {
        return QDir::toNativeSeparators(dir.filePath(u"Profile/%1.VantoraProfil"_s.arg(name)));
    }

    // Every file of the folder (the logs aside) with its bytes, to show that nothing changed.
    QMap<QString, QByteArray> folderContents() const {
        QMap<QString, QByteArray> contents;
        QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Files under log are skipped, as the comment above says, so log output does not count
            // as a change to the folder.
            if (!path.startsWith(dir.filePath(u"log"_s))) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                // Keyed by full path, so an added file, a removed one or changed bytes each make
                // two snapshots unequal.
                contents.insert(path, file.readAll());
            }
        }
        return contents;
    }
};

TEST_F(ProfileCommandTest, WritesTheProfileThatStartUpReadsAndShowsItWithoutThePassword) {
    const QString password = u"Tajne hasło-1"_s;
    // The password ends with a newline, as one typed line would. The stored record must hold it
    // without that newline.
    const CommandRun written = profile(
        {u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u"EKSPORT"_s, u"--alias"_s, u"central"_s},
        (password + u"\n"_s).toUtf8());
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(stored(u"Biuro"_s),
              (TRecVantoraProfile{u"SERV"_s, u"EKSPORT"_s, password, u"central"_s, u"127.0.0.1"_s,
                                  u"1521"_s, false}));
    // Only the owner may read or write the profile file.
    EXPECT_EQ(QFile::permissions(profileFile(u"Biuro"_s)),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QStringList shown{
        u"Profil: Biuro, plik %1"_s.arg(profileFile(u"Biuro"_s)),
        u"Użytkownik: EKSPORT"_s,
        u"Alias: central, plik aliasów %1 (nie istnieje)"_s.arg(
            QDir::toNativeSeparators(dir.filePath(u"aliases.ini"_s))),
        u"Połączenie (bez hasła): sqlite:%1 (plik nie istnieje)"_s.arg(
            QDir::toNativeSeparators(dir.filePath(u"central.db"_s))),
    };
    // With no alias file yet, the summary marks aliases.ini as absent and shows the connection as
    // an SQLite file named after the alias in the program folder, also absent.
    EXPECT_EQ(written.out, u"Zapisano profil połączenia.\n"_s + shown.join(u'\n'));

    // Through ODBC the connection string gains the user, never the password.
    dir.write(u"aliases.ini"_s, "[Aliases]\ncentral=odbc:DSN=central\n");
    // The alias file now exists, so --show takes the connection string from it and adds only the
    // user.
    const CommandRun show = profile({u"profile"_s, u"--show"_s, u"-P=Biuro"_s});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_TRUE(show.out.endsWith(u"Połączenie (bez hasła): odbc:DSN=central;UID=EKSPORT"_s))
        << show.out.toStdString();
    // Neither stream of either run may contain the password.
    for (const CommandRun& run : {written, show}) {
        EXPECT_FALSE(run.out.contains(password));
        EXPECT_FALSE(run.err.contains(password));
    }
}

// An existing profile keeps what is not given; the password is asked for every time.
TEST_F(ProfileCommandTest, UpdateKeepsTheValuesNotGiven) {
    ASSERT_EQ(
        profile({u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u"jan"_s, u"--alias"_s, u"central"_s},
                "pierwsze\n")
            .exitCode,
        0);
    // -P=biuro in lower case updates the Biuro profile rather than making a new one. The CRLF line
    // end is stripped just as a plain newline is.
    const CommandRun changed =
        profile({u"profile"_s, u"-P=biuro"_s, u"--alias"_s, u"xe"_s}, "drugie\r\n");
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    const TRecVantoraProfile read = stored(u"Biuro"_s);
    EXPECT_EQ(read.DBUserName, u"jan"_s);
    EXPECT_EQ(read.DBname, u"xe"_s);
    EXPECT_EQ(read.DBPassword, u"drugie"_s);
    // There is no second file for the lower-case name. The other three are the first-run profiles
    // that the first write put into the empty folder.
    EXPECT_EQ(QDir(dir.filePath(u"Profile"_s)).entryList({u"*.VantoraProfil"_s}),
              (QStringList{u"Biuro.VantoraProfil"_s, u"Default.VantoraProfil"_s,
                           u"Dirararo.VantoraProfil"_s, u"Install.VantoraProfil"_s}));
}

// A value the file would give back otherwise is refused: nothing is written, not even the
// first-run profiles of an empty folder.
TEST_F(ProfileCommandTest, RefusedValuesWriteNothing) {
    const QStringList biuro{u"profile"_s, u"-P=Biuro"_s, u"--user"_s,
                            u"jan"_s,     u"--alias"_s,  u"central"_s};
    // Each case must end with exit code 2, an error beginning with the given text, and nothing on
    // standard output. A new profile needs both --user and --alias, a name with a space is
    // refused, and a blank user is refused. Empty input and a lone newline both count as no
    // password. A password with a trailing space, one of 111 characters, and a user in Chinese
    // characters are refused because the profile would not keep them unchanged.
    const struct {
        QStringList arguments;
        QByteArray input;
        QString error;
    } cases[] = {
        {{u"profile"_s, u"-P=Nowy"_s, u"--user"_s, u"jan"_s},
         "haslo\n",
         u"Profilu Nowy jeszcze nie ma: podaj --user i --alias"_s},
        {{u"profile"_s, u"-P=Biuro 1"_s, u"--user"_s, u"jan"_s, u"--alias"_s, u"xe"_s},
         "h\n",
         u"Nazwa profilu może zawierać tylko cyfry i litery (bez Ś i ś): Biuro 1"_s},
        {{u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u" "_s, u"--alias"_s, u"xe"_s},
         "h\n",
         u"Użytkownik (--user) ani alias (--alias) nie mogą być puste"_s},
        {biuro, "", u"Nie podano hasła: program czyta je z wejścia standardowego (jeden wiersz)"_s},
        {biuro, "\n",
         u"Nie podano hasła: program czyta je z wejścia standardowego (jeden wiersz)"_s},
        {biuro, "tajne \n", u"Profil nie zachowa bez zmian: hasło"_s},
        {biuro, QByteArray(111, 'x') + '\n', u"Profil nie zachowa bez zmian: hasło"_s},
        {{u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u"用户"_s, u"--alias"_s, u"central"_s},
         "tajne\n",
         u"Profil nie zachowa bez zmian: użytkownik"_s},
    };
    // One snapshot taken before all cases. Because every case is refused, the folder must still
    // match it after the last, and no Profile folder may appear.
    const QMap<QString, QByteArray> before = folderContents();
    for (const auto& c : cases) {
        const CommandRun run = profile(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.error)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Profile"_s)));
}

// Shown before any start-up wrote it: the profile the first export writes, and nothing written.
TEST_F(ProfileCommandTest, ShowWritesNothing) {
    // The snapshot shows that --show writes nothing even when no profile exists yet.
    const QMap<QString, QByteArray> before = folderContents();
    const CommandRun show = profile({u"profile"_s, u"--show"_s});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    // With no profile file, the output names Dirararo with user dirararo and alias xe, and says
    // the file is not there yet.
    EXPECT_TRUE(show.out.startsWith(
        u"Profil: Dirararo, plik %1 (jeszcze go nie ma: pierwszy eksport zapisze go z "
        u"wartościami wbudowanymi)\nUżytkownik: dirararo\nAlias: xe, "_s.arg(
            profileFile(u"Dirararo"_s))))
        << show.out.toStdString();
    EXPECT_FALSE(show.out.contains(u"pondrivek"_s));
    EXPECT_EQ(folderContents(), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Profile"_s)));
}

// The installed program before its first use reads the profiles the administrator put in the
// machine's folder; --show finds them there and makes nothing in the user's folder.
TEST_F(ProfileCommandTest, ShowFindsTheMachinesProfilesBeforeTheFirstUse) {
    const QString machine = dir.filePath(u"etc"_s);
    // The profile is written into the machine folder etc with an empty host, and the alias file
    // there names a PostgreSQL server.
    ASSERT_TRUE(TProfileList(machine).WriteProfileNET2(
        u"Dirararo"_s, {u"SERV"_s, u"biuro"_s, u"haslo"_s, u"central"_s, {}, u"1521"_s, false}));
    dir.write(u"etc/aliases.ini"_s, "[Aliases]\ncentral=postgresql://db.example:5433/central\n");
    // The user's config and data folders under home are named but not created.
    const ProgramFiles installed = ProgramFiles::installed(dir.filePath(u"home/config"_s),
                                                           dir.filePath(u"home/data"_s), machine);

    const CommandRun show = profileIn(installed, {u"profile"_s, u"--show"_s}, {});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    // The connection line puts the user into the PostgreSQL URL, but not the password.
    EXPECT_EQ(show.out.split(u'\n'),
              (QStringList{
                  u"Profil: Dirararo, plik %1"_s.arg(QDir::toNativeSeparators(
                      dir.filePath(u"etc/Profile/Dirararo.VantoraProfil"_s))),
                  u"Użytkownik: biuro"_s,
                  u"Alias: central, plik aliasów %1"_s.arg(
                      QDir::toNativeSeparators(dir.filePath(u"etc/aliases.ini"_s))),
                  u"Połączenie (bez hasła): postgresql://biuro@db.example:5433/central"_s,
              }));
    // Reading the machine's files must not create anything under home.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"home"_s)));
}

// The program itself, as an administrator runs it: the password given on standard input reaches
// no file in plain text (the profile holds it scrambled) and no output, and the process's
// arguments never carry it.
TEST_F(ProfileCommandTest, PasswordStaysOutOfEveryFileAndTheArguments) {
    // The built program, located through TALLYPORT_PROGRAM, is copied into the test folder and run
    // from there. The file scan below skips this copy.
    const QString program = dir.filePath(u"tallyport"_s);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALLYPORT_PROGRAM), program));
    const QString password = u"Hasło-Przez-Wejście-7"_s;

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TALLYPORT_MACHINE_SETTINGS"_s, dir.filePath(u"machine.ini"_s));
    process.setProcessEnvironment(environment);
    process.start(program,
                  {u"profile"_s, u"-P=Biuro"_s, u"--user"_s, u"jan"_s, u"--alias"_s, u"central"_s});
    // Once started, the process waits for its input, so its /proc/<pid>/cmdline can be read before
    // the password is given. This step only works where /proc exists.
    ASSERT_TRUE(process.waitForStarted());
    // Waiting on its input, the password not yet given.
    QFile arguments(u"/proc/%1/cmdline"_s.arg(process.processId()));
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QByteArray commandLine = arguments.readAll();
    // Finding central shows the read got the real arguments, which gives weight to the later check
    // that the password is absent.
    EXPECT_TRUE(commandLine.contains("central")) << commandLine.toStdString();
    process.write((password + u"\n"_s).toUtf8());
    // Closing the write channel ends the input. The wait that follows allows up to 60 seconds.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_FALSE(commandLine.contains(password.toUtf8()));

    EXPECT_EQ(stored(u"Biuro"_s).DBPassword, password);
    const QByteArray output = process.readAllStandardOutput() + process.readAllStandardError();
    EXPECT_FALSE(output.contains(password.toUtf8())) << output.toStdString();
    bool logged = false;
    // Every file left in the folder, logs included, is searched for the password both as UTF-8 and
    // as the bytes toWindows1250 gives, so a copy in either encoding would be caught.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path == program) {
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        logged = logged || path.startsWith(dir.filePath(u"log"_s));
        for (const QByteArray& encoded : {password.toUtf8(), toWindows1250(password)}) {
            EXPECT_FALSE(bytes.contains(encoded)) << path.toStdString();
        }
    }
    // Shows that at least one file under log was searched, so the check above covered the log.
    EXPECT_TRUE(logged);  // the profile log was written, and searched
}

}  // namespace
}  // namespace tallyport
