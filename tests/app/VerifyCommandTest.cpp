/*
 * Tests of the verify command through parseCommandLine and runVerifyCommand. run() gives the
 * command two temporary files and reads each back as lines once it returns. writeExport() puts an
 * export and its _INFO summary, both taken from the expected exports, into a temporary folder. The
 * cases are a clean file, a flood of findings that is capped, inputs that cannot be read, and
 * command lines that the parse rejects.
 */
#include "app/CommandLine.h"
#include "app/VerifyCommand.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <sys/stat.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

QByteArray expectedExport(const QString& name) {
    QFile file(QDir(QStringLiteral(TALLYPORT_EXPECTED_EXPORTS_DIR)).filePath(name));
    // An empty result when the file cannot be opened, so a missing sample fails through the
    // comparisons rather than a throw.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList readLines(std::FILE* stream) {
    // The command leaves the position at the end of what it wrote. The stream is closed here, so
    // each one is read once.
    std::rewind(stream);
    QByteArray bytes;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, stream)) {
        bytes.append(buffer, qsizetype(read));
    }
    std::fclose(stream);
    return QString::fromLocal8Bit(bytes).split(u'\n', Qt::SkipEmptyParts);
}

class VerifyCommandTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode;
        QStringList out;
        QStringList err;
    };

    static Run run(const QStringList& arguments) {
        const CommandLine command = parseCommandLine(arguments);
        // EXPECT, not ASSERT, so a wrong parse still runs and its output shows in the failure.
        EXPECT_EQ(command.command, CommandLine::Command::Verify);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int exitCode = runVerifyCommand(command, out, err);
        return {exitCode, readLines(out), readLines(err)};
    }

    // An export file without documents, its summary beside it.
    QString writeExport(QByteArray epp) const {
        dir.write(u"1.epp"_s, epp);
        dir.write(u"1.epp_INFO"_s,
                  expectedExport(u"empty-period.epp_INFO"_s).replace("<export file>", "1.epp"));
        return dir.filePath(u"1.epp"_s);
    }

    test::TempDir dir;
};

TEST_F(VerifyCommandTest, ACleanFileExitsZero) {
    const QString file = writeExport(expectedExport(u"empty-period.epp"_s));
    const Run result = run({u"verify"_s, file});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QStringList{u"Plik poprawny: %1 (dokumenty: 0, kontrahenci: 0; "
                                      u"podsumowanie %1_INFO zgodne)"_s.arg(file)});
}

// Every line of a file whose lines end with LF alone is a finding: the first hundred are
// printed, then how many more there are and the count.
TEST_F(VerifyCommandTest, FindingsArePrintedUpToAHundredThenCounted) {
    QByteArray epp = expectedExport(u"rev3-jpk.epp"_s);
    // Counted before CR LF becomes LF, so this is the number of lines that will each be a finding.
    const qsizetype lines = epp.count('\n');
    const QString file = writeExport(epp.replace("\r\n", "\n"));
    const Run result = run({u"verify"_s, u"--summary"_s, dir.filePath(u"1.epp_INFO"_s), file});
    EXPECT_EQ(result.exitCode, 1);
    // Only the detailed findings contain this prefix; exactly 100 of them means the rest were cut
    // off.
    ASSERT_EQ(result.out.filter(file + u", wiersz "_s).size(), 100);
    EXPECT_EQ(result.out.front(), file + u", wiersz 1: wiersz zakończony samym LF zamiast CR LF"_s);
    // out[100] is the line right after the hundred findings.
    EXPECT_TRUE(result.out[100].startsWith(u"… i dalsze: "_s)) << result.out[100].toStdString();
    EXPECT_TRUE(result.out.back().startsWith(u"Znalezione błędy: "_s));
    // The last word of the final line is the total; at least one finding for each LF-only line.
    EXPECT_GE(result.out.back().section(u' ', -1).toInt(), lines);
}

TEST_F(VerifyCommandTest, AFileThatCannotBeReadExitsTwo) {
    const QString pipe = dir.filePath(u"pipe.epp"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QStringList& arguments :
         {QStringList{u"verify"_s, dir.filePath(u"missing.epp"_s)}, QStringList{u"verify"_s, pipe},
          QStringList{u"verify"_s, u"/dev/zero"_s},
          QStringList{u"verify"_s, writeExport({}), u"--summary"_s, dir.path()}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Run result = run(arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
}

// A wrong command line is refused by the parse (exit 2, nothing checked).
TEST(VerifyCommandLineTest, NeedsExactlyOneFile) {
    for (const QStringList& arguments :
         {QStringList{u"verify"_s}, QStringList{u"verify"_s, u"a.epp"_s, u"b.epp"_s},
          QStringList{u"verify"_s, u"a.epp"_s, u"--summary"_s}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_EQ(parseCommandLine(arguments).command, CommandLine::Command::Invalid);
    }
    const CommandLine line =
        parseCommandLine({u"verify"_s, u"--summary=s_INFO"_s, u"a.epp"_s, u"-P=x"_s});
    EXPECT_EQ(line.exportFile, u"a.epp"_s);
    EXPECT_EQ(line.summary, u"s_INFO"_s);
}

}  // namespace
}  // namespace tallyport
