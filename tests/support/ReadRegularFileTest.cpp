/*
 * Tests readRegularFile, which returns a file's whole content within a byte limit, gives nullopt
 * when the file or its folder is missing, and throws an Error naming the path for a pipe, a link
 * to a device, a folder or a file over the limit.
 */
#include "support/Error.h"
#include "support/ReadRegularFile.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

TEST(ReadRegularFileTest, ReadsAFileWholeAndNothingWhenItIsMissing) {
    const test::TempDir dir;
    dir.write(u"f.txt"_s, "abc");
    EXPECT_EQ(readRegularFile(dir.filePath(u"f.txt"_s), 3), QByteArray("abc"));
    EXPECT_EQ(readRegularFile(dir.filePath(u"missing.txt"_s), 3), std::nullopt);
    // A missing parent folder is treated like a missing file: nullopt, not an error.
    EXPECT_EQ(readRegularFile(dir.filePath(u"missing/f.txt"_s), 3), std::nullopt);
}

// A pipe would hang the reader and a device never end; each is refused before it is read.
TEST(ReadRegularFileTest, RefusesWhatIsNotARegularFileOrTooLarge) {
    const test::TempDir dir;
    const QString fifo = dir.filePath(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = dir.filePath(u"zero"_s);
    // A symlink to a character device is refused with the same message as the pipe and the folder.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, zeroLink));
    // Four bytes against a limit of 3: a single byte over the limit is enough to be refused.
    dir.write(u"four"_s, "1234");
    const struct {
        QString path;
        const char16_t* why;
    } cases[] = {
        {fifo, u"nie jest zwykłym plikiem"},
        {zeroLink, u"nie jest zwykłym plikiem"},
        {dir.path(), u"nie jest zwykłym plikiem"},
        {dir.filePath(u"four"_s), u"jest za duży (więcej niż 3 bajtów)"},
    };
    for (const auto& c : cases) {
        try {
            readRegularFile(c.path, 3);
            // Reached only when nothing was thrown, so each case must fail with an Error.
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), u"Plik \"%1\" %2"_s.arg(c.path, QStringView(c.why)));
        }
    }
}

}  // namespace
}  // namespace tallyport
