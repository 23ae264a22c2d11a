/*
 * Runs runUpgradeCommand on parsed arguments against an embedded central database at 2.126 and
 * checks the command's output, exit code and what it leaves in the database. run() sends the
 * command's two streams to files in the program folder and reads them back once they are closed.
 * schemaMinor() and changeCounter() each open a fresh session after the command has finished, so
 * they see only what it committed. The cases cover a full walk and a second run that finds nothing
 * to do, a failing script, a stray step file, a schema newer than the program and a missing
 * scripts folder.
 */
#include "app/UpgradeCommand.h"
#include "registry/TRegAccess.h"
#include "schema/Schema.h"
#include "sql/access/TOraQuery.h"
#include "sql/access/TOraSession.h"
#include "tests/app/ProgramFolderTest.h"
#include "tests/common/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// `tallyport upgrade` on a program folder of its own: an embedded central database at 2.126 and
// an upgrade folder whose steps raise the version as the real ones do.
class UpgradeCommandTest : public test::ProgramFolderTest {
protected:
    // The base SetUp goes first: it writes machine.ini and the empty xe.db that connectEmbedded
    // opens here.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        TOraSession session;
        connectEmbedded(session);
        createCentralSchema(session);
        // One row: schemaMinor reads MINVERSION from it, and every step script updates the whole
        // table.
        session.ExecSQL(u"INSERT INTO TABLESVER (MAJVERSION, MINVERSION) VALUES (2, 126)"_s);
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"upgrade"_s));
        // Each name gives the version a step starts from and the one it reaches, and each script
        // only sets MINVERSION, so the printed "2.126 -> 2.127" lines and the final minor show
        // which steps ran.
        dir.write(u"upgrade/du_2126_2127.sql"_s, "UPDATE TABLESVER SET MINVERSION = 127;\n");
        dir.write(u"upgrade/du_2127_2128.sql"_s, "UPDATE TABLESVER SET MINVERSION = 128;\n");
    }

    // Output is split into lines with empty ones dropped; errors stay whole for substring checks.
    struct Run {
        int exitCode;
        QStringList out;
        QString err;
    };

    Run run(const QStringList& arguments) const {
        const QByteArray outPath = dir.filePath(u"out.txt"_s).toLocal8Bit();
        const QByteArray errPath = dir.filePath(u"err.txt"_s).toLocal8Bit();
        // Mode "w" truncates, so every run sees only its own output, including the second run in
        // the first test.
        std::FILE* out = std::fopen(outPath.constData(), "w");
        std::FILE* err = std::fopen(errPath.constData(), "w");
        const int exitCode =
            runUpgradeCommand(parseCommandLine(arguments), {dir.path(), QString()}, out, err);
        // Closing flushes the buffered text before dir.read takes the files back.
        std::fclose(out);
        std::fclose(err);
        return {exitCode,
                QString::fromLocal8Bit(dir.read(u"out.txt"_s)).split(u'\n', Qt::SkipEmptyParts),
                QString::fromLocal8Bit(dir.read(u"err.txt"_s))};
    }

    qint64 schemaMinor() const {
        TOraSession session;
        connectEmbedded(session);
        TOraQuery query(&session);
        query.SetSQL(u"SELECT MINVERSION FROM TABLESVER"_s);
        query.Open();
        return query.FieldByName(u"MINVERSION"_s).AsInteger();
    }

    int changeCounter() const {
        TOraSession session;
        connectEmbedded(session);
        // -1 when the value is absent, so a missing counter fails the comparison instead of
        // reading as zero.
        return TRegAccess(&session).ReadInteger(u"ORVEL"_s, u"AlterDBVer"_s, -1);
    }
};

TEST_F(UpgradeCommandTest, WalksTheStepsPrintingEachAndRunsTheNumberedChanges) {
    {
        TOraSession session;
        connectEmbedded(session);
        // A value the numbered changes are expected to drop, with KodyKrajow filled in its place.
        TRegAccess(&session).WriteString(u"GLOBAL\\Kontrahenci"_s, u"KodyKrajowUE"_s, u"DE"_s);
    }
    const Run result = run({u"upgrade"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
              QStringList({u"Aktualizacja oprogramowania: Vantora wymaga aktualizacji do wersji "
                           "(2.128) - wykonać  ? Tak"_s,
                           u"2.126 -> 2.127"_s, u"2.127 -> 2.128"_s,
                           u"Aktualizacja struktur danych: Aktualizacja struktur danych "
                           "przebiegła pomyślnie."_s}));
    EXPECT_EQ(schemaMinor(), 128);
    EXPECT_EQ(changeCounter(), 61);
    {
        TOraSession session;
        connectEmbedded(session);
        TRegAccess contractors(&session);
        EXPECT_FALSE(contractors.ValueExists(u"GLOBAL\\Kontrahenci"_s, u"KodyKrajowUE"_s));
        EXPECT_TRUE(contractors.ReadString(u"GLOBAL\\Kontrahenci"_s, u"KodyKrajow"_s, {})
                        .startsWith(u"AD\r\nAE\r\n"_s));
    }

    // Up to date: nothing to walk, nothing to say.
    const Run again = run({u"upgrade"_s});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.isEmpty()) << again.out.join(u'\n').toStdString();
}

TEST_F(UpgradeCommandTest, AFailingCommandEndsInTheWarningAndExitCodeOne) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"scripts"_s));
    // The script updates a table that does not exist, so this step fails.
    dir.write(u"scripts/du_2127_2128.sql"_s, "UPDATE NO_SUCH_TABLE SET X = 1;\n");
    const Run result = run({u"upgrade"_s, u"--scripts"_s, dir.filePath(u"scripts"_s)});
    EXPECT_EQ(result.exitCode, 1);
    // The failing step's log is expected in the program folder, and the error text gives it with
    // native separators.
    const QString log = QDir::toNativeSeparators(dir.filePath(u"du_2127_2128.log"_s));
    EXPECT_TRUE(result.err.contains(log)) << result.err.toStdString();
}

TEST_F(UpgradeCommandTest, AStepFileOfAnUnknownNameIsReportedBeforeAnyStep) {
    // This name does not continue the chain from 2.126. It must be refused before any step runs,
    // so the minor version stays 126.
    dir.write(u"upgrade/du_2096_2097.sql"_s, "UPDATE TABLESVER SET MINVERSION = 127;\n");
    const Run result = run({u"upgrade"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"du_2096_2097.sql"_s)) << result.err.toStdString();
    EXPECT_EQ(schemaMinor(), 126);
}

TEST_F(UpgradeCommandTest, ASchemaNewerThanTheProgramIsAnError) {
    TOraSession session;
    connectEmbedded(session);
    // One above 2.128, the newest version the step files reach.
    session.ExecSQL(u"UPDATE TABLESVER SET MINVERSION = 129"_s);
    const Run result = run({u"upgrade"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(
        result.err.contains(u"Uruchomiona wersja aplikacji (2.128) jest niewłaściwa dla "
                            "struktur danych. Wymagana jest wersja 2.129"_s))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(UpgradeCommandTest, AMissingScriptsFolderIsReported) {
    const Run result = run({u"upgrade"_s, u"--scripts"_s, dir.filePath(u"none"_s)});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(u"Brak katalogu skryptów aktualizacji"_s))
        << result.err.toStdString();
}

}  // namespace
}  // namespace tallyport
