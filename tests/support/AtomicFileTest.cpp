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
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Runs `action` in a child process, which exits with what it returns (2 after an Error).
pid_t startChild(const std::function<int()>& action) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 2;
        try {
            code = action();
        } catch (const Error& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        ::_exit(code);
    }
    return child;
}

// Waits for a child; its exit code, or -1 when it did not exit.
int exitCodeOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Becomes an ordinary user of `group` with the usual umask; only root can.
void becomeUser(uid_t user, gid_t group) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0) {
        ::_exit(3);
    }
    ::umask(022);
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

// Where /proc is missing an anonymous temporary file could never be given a name: the file is
// written through a named one.
TEST(AtomicFileTest, SavesWithoutProc) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "hiding /proc needs root";
    }
    constexpr int kCannotHideProc = 77;
    const test::TempDir dir;
    const QString path = dir.filePath(u"1.epp"_s);
    const int exitCode = exitCodeOf(startChild([&] {
        // An empty file system over /proc, seen by this process only.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
            return kCannotHideProc;
        }
        AtomicFile::save(path, "export");
        return 0;
    }));
    if (exitCode == kCannotHideProc) {
        GTEST_SKIP() << "cannot hide /proc here";
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(dir.read(u"1.epp"_s), "export");
    EXPECT_EQ(entries(dir.path()), QStringList{u"1.epp"_s});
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

// Two users export into one group-writable folder. The first is killed while it holds the lock;
// the second still gets it, also when the file left behind lets only its owner write (as an
// earlier version made it), without anyone removing it by hand.
TEST(FolderLockTest, KilledHolderOfAnotherUserDoesNotBlockTheNext) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "acting as two users needs root";
    }
    constexpr gid_t kAccountants = 41000;
    constexpr uid_t kFirstUser = 41001;
    constexpr uid_t kSecondUser = 41002;
    for (const std::optional<mode_t> leftMode :
         {std::optional<mode_t>(), std::optional<mode_t>(0644)}) {
        SCOPED_TRACE(leftMode ? "a lock file only its owner may write" : "the lock file as made");
        const test::TempDir dir;
        const QString folder = dir.filePath(u"shared"_s);
        const QByteArray lockFile =
            QFile::encodeName(QDir(folder).filePath(FolderLock::kFileName.toString()));
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"shared"_s));
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kAccountants), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);

        int locked[2];
        ASSERT_EQ(::pipe(locked), 0);
        const pid_t first = startChild([&] {
            ::close(locked[0]);
            becomeUser(kFirstUser, kAccountants);
            const FolderLock lock(folder, 0ms);
            if (::write(locked[1], "1", 1) != 1) {
                return 1;
            }
            ::pause();
            return 0;
        });
        ::close(locked[1]);
        char said = 0;
        const bool firstLocked = ::read(locked[0], &said, 1) == 1;
        ::close(locked[0]);
        ::kill(first, SIGKILL);
        exitCodeOf(first);
        ASSERT_TRUE(firstLocked);
        if (leftMode) {
            ASSERT_EQ(::chmod(lockFile.constData(), *leftMode), 0);
        }

        EXPECT_EQ(exitCodeOf(startChild([&] {
                      becomeUser(kSecondUser, kAccountants);
                      const FolderLock lock(folder, 0ms);
                      return 0;
                  })),
                  0);
    }
}

}  // namespace
}  // namespace tallyport
