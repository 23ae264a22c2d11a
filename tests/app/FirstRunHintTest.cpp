#include "app/FirstRunHint.h"

#include "startup/ProgramFiles.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The hint names the file to create and the commands by their real paths, and is silent once an
// alias file names a database, the user's own or the machine-wide one, or the embedded database
// exists. The package's machine-wide file of commented examples names none.
TEST(FirstRunHintTest, OnlyWithoutAnyAliasFileOrEmbeddedDatabase) {
    const test::TempDir dir;
    for (const char* folder : {"config", "data", "etc"}) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    }
    const ProgramFiles installed = ProgramFiles::installed(
        dir.filePath(u"config"_s), dir.filePath(u"data"_s), dir.filePath(u"etc"_s));

    const QString hint = firstRunHint(installed);
    EXPECT_TRUE(hint.contains(dir.filePath(u"etc/aliases.ini"_s))) << hint.toStdString();
    EXPECT_TRUE(hint.contains(u"tallyport-sample-db sqlite:"_s + dir.filePath(u"data/xe.db"_s)))
        << hint.toStdString();
    EXPECT_TRUE(hint.contains(u"tallyport check"_s));

    dir.write(u"etc/aliases.ini"_s, "[Aliases]\n; xe=postgresql://SERWER:5432/BAZA\n");
    EXPECT_TRUE(
        firstRunHint(installed).startsWith(u"Plik aliasów %1 nie podaje jeszcze żadnej bazy"_s.arg(
            dir.filePath(u"etc/aliases.ini"_s))));
    ASSERT_TRUE(QFile::remove(dir.filePath(u"etc/aliases.ini"_s)));

    for (const QString& file : {u"etc/aliases.ini"_s, u"config/aliases.ini"_s, u"data/xe.db"_s}) {
        dir.write(file, "[Aliases]\nxe=sqlite:central.db\n");
        EXPECT_TRUE(firstRunHint(installed).isEmpty()) << file.toStdString();
        ASSERT_TRUE(QFile::remove(dir.filePath(file)));
    }
}

}  // namespace
}  // namespace tallyport
