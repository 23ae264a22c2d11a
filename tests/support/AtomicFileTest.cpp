#include "support/AtomicFile.h"
#include "support/Error.h"
#include "support/FolderLock.h"

#include "tests/common/QtPrinters.h"
#include "tests/common/SmallFileSystem.h"
#include "tests/common/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace tallyport {
namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.message();
    }
    return u"<no error>"_s;
}

TEST(AtomicFileTest, PublishesWholeAndLeavesNothingWhenAbandoned) {
    const test::TempDir dir;
    dir.write(u"f.txt"_s, "earlier");
    {
        AtomicFile file(dir.filePath(u"f.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("half");
        EXPECT_EQ(dir.read(u"f.txt"_s), "earlier");
    }
    {
        AtomicFile file(dir.filePath(u"f.txt"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cancelled");
        file.cancelWriting();
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(dir.read(u"f.txt"_s), "earlier");
    EXPECT_EQ(entries(dir.path()), QStringList{u"f.txt"_s});

    AtomicFile::save(dir.filePath(u"f.txt"_s), "whole");
    EXPECT_EQ(dir.read(u"f.txt"_s), "whole");
    EXPECT_EQ(entries(dir.path()), QStringList{u"f.txt"_s});
}

TEST(AtomicFileTest, KeepsTheModeOfTheFileItReplacesOrTakesTheGivenOne) {
    const test::TempDir dir;
    const QString path = dir.filePath(u"f.txt"_s);
    dir.write(u"f.txt"_s, "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    AtomicFile::save(path, "new");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    AtomicFile::save(path, "secret", 0600);
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A link planted at the final name is replaced; what it points to stays untouched.
TEST(AtomicFileTest, ReplacesASymbolicLinkInsteadOfWritingThroughIt) {
    const test::TempDir dir;
    dir.write(u"precious"_s, "keep me");
    ASSERT_TRUE(QFile::link(dir.filePath(u"precious"_s), dir.filePath(u"1.epp"_s)));

    AtomicFile::save(dir.filePath(u"1.epp"_s), "export");

    EXPECT_EQ(dir.read(u"precious"_s), "keep me");
    EXPECT_FALSE(QFileInfo(dir.filePath(u"1.epp"_s)).isSymLink());
    EXPECT_EQ(dir.read(u"1.epp"_s), "export");
}

// Where no anonymous file can be made, a killed run leaves "<name>.tallyport-tmp-XXXXXX"; the
// next writer of that name removes it, but not one a live writer holds, nor anything without
// that exact mark.
TEST(AtomicFileTest, RemovesOnlyItsOwnStaleLeftovers) {
    const test::TempDir dir;
    for (const char* name : {"1.epp.tallyport-tmp-Ab12Cd", "1.epp.tallyport-tmp-Live00",
                             "1.epp.Ab12Cd", "1.epp.tallyport-tmp-Ab12Cd.x",
                             "1.epp.tallyport-tmp-Ab12C", "2.epp.tallyport-tmp-Ab12Cd"}) {
        dir.write(QString::fromLatin1(name), "x");
    }
    const int live =
        ::open(QFile::encodeName(dir.filePath(u"1.epp.tallyport-tmp-Live00"_s)).constData(),
               O_RDWR | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    AtomicFile::save(dir.filePath(u"1.epp"_s), "export");
    ::close(live);

    EXPECT_EQ(entries(dir.path()),
              (QStringList{u"1.epp"_s, u"1.epp.Ab12Cd"_s, u"1.epp.tallyport-tmp-Ab12C"_s,
                           u"1.epp.tallyport-tmp-Ab12Cd.x"_s, u"1.epp.tallyport-tmp-Live00"_s,
                           u"2.epp.tallyport-tmp-Ab12Cd"_s}));
}

// Copies a user keeps beside the files the program writes look like temporary names of other
// programs; none of them is ever removed.
TEST(AtomicFileTest, UsersCopiesBesideWrittenFilesSurvive) {
    const QStringList copies = {u"1.epp.backup"_s,         u"marzec.epp.kopia1"_s,
                                u"1.epp_INFO.stare1"_s,    u"tallyport.ini.backup"_s,
                                u"tallyport.ini.Ab12Cd"_s, u"1.epp.Ab12Cd"_s};
    for (const QString& written :
         {u"1.epp"_s, u"1.epp_INFO"_s, u"marzec.epp"_s, u"tallyport.ini"_s}) {
        SCOPED_TRACE(written.toStdString());
        const test::TempDir dir;
        for (const QString& copy : copies) {
            dir.write(copy, "user's copy");
        }
        AtomicFile::save(dir.filePath(written), "new");
        QStringList expected = copies + QStringList{written};
        expected.sort();
        EXPECT_EQ(entries(dir.path()), expected);
    }
}

TEST(AtomicFileTest, FailuresNameTheFileAndTheSystemsReason) {
    const test::TempDir dir;
    const QString missing = dir.filePath(u"no/such/f.txt"_s);
    EXPECT_EQ(messageOf([&] { AtomicFile::save(missing, "x"); }),
              u"Nie można utworzyć pliku \"%1\": No such file or directory"_s.arg(missing));
    // A folder holds the final name: the rename is refused and nothing is left.
    ASSERT_TRUE(QDir(dir.path()).mkpath(u"taken/inside"_s));
    EXPECT_EQ(messageOf([&] { AtomicFile::save(dir.filePath(u"taken"_s), "x"); }),
              u"Błąd zapisu pliku \"%1\": Is a directory"_s.arg(dir.filePath(u"taken"_s)));
    EXPECT_EQ(entries(dir.path()), QStringList{u"taken"_s});
}

// Replacing a file needs only the folder's permission, but a file made read-only stays as it is,
// for root too, as a write in place would be refused.
TEST(AtomicFileTest, ReadOnlyFileIsNeverReplaced) {
    const test::TempDir dir;
    const QString path = dir.filePath(u"tallyport.ini"_s);
    dir.write(u"tallyport.ini"_s, "read-only");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);

    EXPECT_EQ(messageOf([&] { AtomicFile::save(path, "new"); }),
              u"Nie można utworzyć pliku \"%1\": Permission denied"_s.arg(path));
    EXPECT_EQ(dir.read(u"tallyport.ini"_s), "read-only");
    EXPECT_EQ(entries(dir.path()), QStringList{u"tallyport.ini"_s});
}

// Only the last block does not fit: the earlier file stays and the error says why.
TEST(AtomicFileTest, FullDiskFailsAndKeepsTheEarlierFile) {
    const test::SmallFileSystem disk(64 * 1024);
    if (!disk.available()) {
        GTEST_SKIP() << disk.reason().toStdString();
    }
    const QString path = disk.filePath(u"1.epp"_s);
    AtomicFile::save(path, "good export");
    disk.leaveFree(32 * 1024);

    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(QByteArray(28 * 1024, 'a')), 28 * 1024);
        EXPECT_EQ(file.write(QByteArray(8 * 1024, 'b')), -1);
        // The first failure stays the reason; nothing is published.
        EXPECT_EQ(file.write("c"), -1);
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorString(),
                  u"Błąd zapisu pliku \"%1\": No space left on device"_s.arg(path));
    }
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "good export");
    EXPECT_EQ(entries(disk.path()), (QStringList{u"1.epp"_s, u"filler"_s}));
}

TEST(FolderLockTest, ASecondHolderWaitsForTheFirstOrFailsNamingTheFolder) {
    const test::TempDir dir;
    auto first = std::make_unique<FolderLock>(dir.path(), 0ms);
    EXPECT_EQ(
        messageOf([&] { FolderLock second(dir.path(), 100ms); }),
        u"Folder \"%1\" jest zajęty przez inny zapis; spróbuj ponownie później"_s.arg(dir.path()));

    std::atomic<bool> locked = false;
    std::thread waiter([&] {
        const FolderLock second(dir.path(), 10s);
        locked = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(locked);
    first.reset();
    waiter.join();
    EXPECT_TRUE(locked);
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

}  // namespace
}  // namespace tallyport
