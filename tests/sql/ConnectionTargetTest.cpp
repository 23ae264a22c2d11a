#include "sql/ConnectionTarget.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

class ConnectionTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write(u"aliases.ini"_s,
                  "; shared aliases\n"
                  "[Other]\nxe=sqlite:wrong.db\n"
                  "[Aliases]\n"
                  "XE = sqlite:central.db\n"
                  "abs=sqlite:/srv/data/c.db\n"
                  "net=postgresql://db.example:5433/central\n"
                  "noport=postgresql://db.example/central\n"
                  "secret=postgresql://u:p@db.example:5433/central\n"
                  "odd=mysql://db.example/central\n"
                  "ora=odbc:Driver={Oracle 19 ODBC driver};Dbq=db.example:1521/CENTRAL\n"
                  "dsn=ODBC: DSN=central \n"
                  "oracreds=odbc:DSN=central;Pwd=p@ss\n"
                  "orauser=odbc:Driver={X};uid=scott\n"
                  "oraempty=odbc:\n");
    }
    ConnectionTarget resolve(const QString& server, bool direct = false) const {
        return resolveConnectionTarget(server, direct, AliasFiles::inFolder(dir.path()));
    }
    int errorOf(const QString& server, bool direct = false) const {
        try {
            resolve(server, direct);
        } catch (const EOraError& error) {
            EXPECT_FALSE(error.message().contains(u"p@"_s));
            return error.ErrorCode();
        }
        return 0;
    }
    test::TempDir dir;
};

TEST_F(ConnectionTargetTest, AliasesNameSqliteFilesPostgresDatabasesOrOdbcConnections) {
    EXPECT_EQ(resolve(u"xe"_s).sqliteFile, dir.filePath(u"central.db"_s));  // any case
    EXPECT_EQ(resolve(u"abs"_s).sqliteFile, u"/srv/data/c.db"_s);
    EXPECT_EQ(resolve(u"vantora"_s).sqliteFile, dir.filePath(u"vantora.db"_s));  // not listed

    const ConnectionTarget net = resolve(u"net"_s);
    EXPECT_EQ(net.way, ConnectionWay::PostgresServer);
    EXPECT_EQ(net.host, u"db.example"_s);
    EXPECT_EQ(net.port, 5433);
    EXPECT_EQ(net.databaseName, u"central"_s);
    EXPECT_EQ(resolve(u"noport"_s).port, 5432);

    const ConnectionTarget ora = resolve(u"ora"_s);
    EXPECT_EQ(ora.way, ConnectionWay::Odbc);
    EXPECT_EQ(ora.odbcConnectionString,
              u"Driver={Oracle 19 ODBC driver};Dbq=db.example:1521/CENTRAL"_s);
    EXPECT_EQ(resolve(u"dsn"_s).odbcConnectionString, u"DSN=central"_s);
}

TEST_F(ConnectionTargetTest, NoAliasFileMeansAliasDotDbBesideTheProgram) {
    test::TempDir empty;
    EXPECT_EQ(
        resolveConnectionTarget(u"xe"_s, false, AliasFiles::inFolder(empty.path())).sqliteFile,
        empty.filePath(u"xe.db"_s));
}

// The installed program reads a machine-wide alias file; the files it names are the user's.
TEST_F(ConnectionTargetTest, AliasFileApartFromTheDatabasesNamesFilesInTheDatabaseFolder) {
    test::TempDir data;
    const AliasFiles aliases{dir.filePath(u"aliases.ini"_s), data.path()};
    EXPECT_EQ(resolveConnectionTarget(u"xe"_s, false, aliases).sqliteFile,
              data.filePath(u"central.db"_s));
    EXPECT_EQ(resolveConnectionTarget(u"vantora"_s, false, aliases).sqliteFile,
              data.filePath(u"vantora.db"_s));
    EXPECT_EQ(resolveConnectionTarget(u"net"_s, false, aliases).way, ConnectionWay::PostgresServer);
}

TEST_F(ConnectionTargetTest, DirectModeNamesHostPortAndDatabase) {
    const ConnectionTarget target = resolve(u"10.0.0.5:5444/vantora"_s, true);
    EXPECT_EQ(target.way, ConnectionWay::PostgresServer);
    EXPECT_EQ(target.host, u"10.0.0.5"_s);
    EXPECT_EQ(target.port, 5444);
    EXPECT_EQ(target.databaseName, u"vantora"_s);
}

TEST_F(ConnectionTargetTest, UnusableTextsAreUnknownServices) {
    EXPECT_EQ(errorOf(u"secret"_s), oraerr::kUnknownService);  // credentials never in the file
    EXPECT_EQ(errorOf(u"oracreds"_s), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u"orauser"_s), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u"oraempty"_s), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u"odd"_s), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u""_s), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u"host:port/db"_s, true), oraerr::kUnknownService);
    EXPECT_EQ(errorOf(u"host:5432"_s, true), oraerr::kUnknownService);
}

TEST_F(ConnectionTargetTest, AliasFileThatIsNotARegularFileIsRefusedByName) {
    QFile::remove(dir.filePath(u"aliases.ini"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"aliases.ini"_s)).constData(), 0600), 0);
    try {
        resolve(u"xe"_s);
        FAIL() << "no error";
    } catch (const EOraError& error) {
        EXPECT_EQ(error.ErrorCode(), 12154);
        EXPECT_EQ(error.message(),
                  u"Plik \"%1\" nie jest zwykłym plikiem"_s.arg(dir.filePath(u"aliases.ini"_s)));
    }
}

}  // namespace
}  // namespace tallyport
