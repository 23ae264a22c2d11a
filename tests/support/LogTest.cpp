/*
 * Drives DiagnosticLog against a temporary folder whose machine settings file and clock belong to
 * the test, then reads the written files back and compares their exact text. Each LogTest case
 * first calls setLogKey to put the log folder and switch into the settings file, then writes
 * through log, moving now between writes to set the timestamps. Two-argument writes append to one
 * named file, writes with a third argument go to dated day files that purge old ones, and
 * logException goes to a dated trace file. The last two tests cover where the main module log lies
 * and the form of its lines.
 */
#include "support/DayLogFile.h"
#include "support/Error.h"
#include "support/Log.h"
#include "support/MainModuleLog.h"
#include "support/Text.h"

#include "tests/common/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tallyport {
namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnvironment {
public:
    // qgetenv gives a null array when the variable is unset, which the destructor uses to tell
    // unset from set.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_saved(qgetenv(name)) {
        qputenv(name, value);
    }
    ~ScopedEnvironment() {
        if (m_saved.isNull()) {
            qunsetenv(m_name);
        } else {
            qputenv(m_name, m_saved);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    QByteArray m_saved;
};

// A log whose machine settings, folder and clock belong to the test.
class LogTest : public ::testing::Test {
protected:
    void setLogKey(const QString& values) {
        // Writes the settings file with just the log key section followed by the given lines, so a
        // case states its whole log configuration in one string.
        dir.write(u"machine.ini"_s, "[\\Software\\Orvel\\Log]\n" + values.toUtf8());
    }
    QString logsFolder() const { return dir.filePath(u"logs"_s); }
    // Log files are in the Windows-1250 code page, so they are decoded before comparing.
    QString logText(const QString& name) const {
        return fromWindows1250(dir.read(u"logs/"_s + name));
    }
    QStringList logFiles() const { return QDir(logsFolder()).entryList(QDir::Files, QDir::Name); }

    test::TempDir dir;
    // The start time has nonzero milliseconds, so each format shows how it pads them.
    QDateTime now{QDate(2026, 2, 11), QTime(9, 5, 3, 42)};
    // The lambda captures this and returns the member, so changing now between writes moves the
    // next timestamp.
    DiagnosticLog log{MachineSettings(dir.filePath(u"machine.ini"_s)), [this] { return now; }};
};

// An error wrapped by the operation that met it, as std::throw_with_nested would do.
struct RegistryFailure : std::runtime_error, std::nested_exception {
    using std::runtime_error::runtime_error;
};

// Fifty dashes: the line under the date that opens each day file.
const QString kDayHeaderRule = QString(50, u'-');

TEST_F(LogTest, PlainLineIsTimeStampThenText) {
    setLogKey(u"Log="_s + logsFolder() + u"\nZapisLogow=1\n"_s);
    // Only the file name counts: the folder part and the trailing blanks are dropped, so this line
    // lands in the same file as the next write.
    log.write(u"C:\\vantora\\log\\vantoraReg.log  ", u"Błąd zapisu rejestru");
    // One hour plus 958 ms moves 09:05:03.042 to 10:05:04.000, so the milliseconds carry into the
    // seconds and print as 000.
    now = now.addMSecs(3600'000 + 958);
    log.write(u"vantoraReg.log", u"drugi");

    // The date follows the system locale's short format, so the expectation is built the same way;
    // the time is hh:mm:ss:zzz and the text follows it with no blank.
    const QString date = QLocale::system().toString(QDate(2026, 2, 11), QLocale::ShortFormat);
    EXPECT_EQ(logText(u"vantoraReg.log"_s), date + u",09:05:03:042Błąd zapisu rejestru\r\n"_s +
                                                date + u",10:05:04:000drugi\r\n"_s);
}

TEST_F(LogTest, DayLogStartsEachDayInANewFileWithAHeader) {
    setLogKey(u"Log="_s + logsFolder());
    // A third argument sends the line to a day file, with the date put into the name before the
    // extension.
    log.write(u"vantoraProfil_.log", u"Tallyport  :  Start", 3);
    now.setTime(QTime(14, 30, 0, 0));
    log.write(u"vantoraProfil_.log", u"Tallyport  :  Profil", 3);
    // Half a second past midnight on the next day, so this line opens a new file with its own
    // header.
    now = QDateTime(QDate(2026, 2, 12), QTime(0, 0, 0, 500));
    log.write(u"vantoraProfil_.log", u"Tallyport  :  Koniec", 3);

    // Times in day files are padded with blanks, not zeros, so 09:05:03.042 prints as " 9: 5: 3.
    // 42".
    EXPECT_EQ(logText(u"vantoraProfil_2026-02-11.log"_s),
              u"11-02-2026\r\n"_s + kDayHeaderRule +
                  u"\r\n 9: 5: 3. 42 Tallyport  :  Start\r\n"
                  u"14:30: 0.  0 Tallyport  :  Profil\r\n"_s);
    EXPECT_EQ(
        logText(u"vantoraProfil_2026-02-12.log"_s),
        u"12-02-2026\r\n"_s + kDayHeaderRule + u"\r\n 0: 0: 0.500 Tallyport  :  Koniec\r\n"_s);
}

TEST_F(LogTest, DayFileNameKeepsTheExtensionAfterTheDate) {
    setLogKey(u"Log="_s + logsFolder());
    // No extension and .log both end as .log after the date, .txt is kept, and a two-character
    // suffix such as .ab stays in the name with .log added; a folder in the given name is dropped.
    const struct {
        QStringView given;
        QString written;
    } cases[] = {
        {u"RegAccessTimers", u"RegAccessTimers2026-02-11.log"_s},
        {u"RegAccessTimers.log", u"RegAccessTimers2026-02-11.log"_s},
        {u"trace.txt", u"trace2026-02-11.txt"_s},
        {u"short.ab", u"short.ab2026-02-11.log"_s},
        {u"d:\\elsewhere\\vantoraProfil_.log", u"vantoraProfil_2026-02-11.log"_s},
    };
    for (const auto& c : cases) {
        log.write(c.given, u"x", 5);
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"logs/"_s + c.written)))
            << c.given.toString().toStdString() << " -> " << logFiles().join(u' ').toStdString();
    }
}

// The first line of a day purges the day files that lie between the retention (at least 21
// days) and 30 days beyond it; younger and older ones stay.
TEST_F(LogTest, FirstLineOfADayPurgesOldDayFiles) {
    setLogKey(u"Log="_s + logsFolder());
    const QDate today = now.date();
    QDir().mkpath(logsFolder());
    for (const int fileCount : {5, 30}) {
        // DayLogFile computes day file paths the same way the log does, so the test can plant and
        // check files of any age.
        const DayLogFile dayLog(dir.filePath(u"logs/RegAccessTimers.log"_s), fileCount);
        for (int age = 1; age <= 70; ++age) {
            // On the second pass this also restores the files the first pass purged.
            dir.write(u"logs/"_s + QFileInfo(dayLog.pathFor(today.addDays(-age))).fileName(), "");
        }
        // Removing today's file, which the first pass created, makes the next write the first line
        // of the day.
        QFile::remove(dayLog.pathFor(today));

        log.write(u"RegAccessTimers.log", u"first", fileCount);

        // For 5 files the retention is 21, purging ages 21 to 51; for 30 it is 30, purging ages 30
        // to 60.
        const int retained = std::max(fileCount, 21);
        for (int age = 1; age <= 70; ++age) {
            const bool purged = age >= retained && age <= retained + 30;
            EXPECT_EQ(QFileInfo::exists(dayLog.pathFor(today.addDays(-age))), !purged)
                << "file count " << fileCount << ", " << age << " days old";
        }

        // Later lines of the day leave old files alone.
        dir.write(u"logs/"_s + QFileInfo(dayLog.pathFor(today.addDays(-retained))).fileName(), "");
        // Today's file now exists, so this write is not the first of the day and the recreated
        // file at the retention age survives.
        log.write(u"RegAccessTimers.log", u"second", fileCount);
        EXPECT_TRUE(QFileInfo::exists(dayLog.pathFor(today.addDays(-retained))));
    }
}

TEST_F(LogTest, SwitchOffSilencesTheWriterButNotTheStackTrace) {
    // With ZapisLogow=0 the trace file from logException is the only one created.
    setLogKey(u"Log="_s + logsFolder() + u"\nZapisLogow=0\n"_s);
    log.write(u"vantoraReg.log", u"plain");
    log.write(u"RegAccessTimers.log", u"rotating", 5);
    log.logException(u"TRegAccess", nullptr, u"info");
    EXPECT_EQ(logFiles(), QStringList(u"SprzTransactionTrace_2026_02_11.log"_s));
}

TEST_F(LogTest, UnwritableDirectoryLosesLinesQuietly) {
    // A regular file sits where the log folder's parent should be, so no folder can be made under
    // it.
    dir.write(u"blocker"_s, "a file where the log folder should be");
    setLogKey(u"Log="_s + dir.filePath(u"blocker/logs"_s));
    log.write(u"vantoraReg.log", u"plain");
    log.write(u"RegAccessTimers.log", u"rotating", 5);
    log.logException(u"TRegAccess", nullptr, u"info");
    // The configured folder is still reported, with a separator added, although nothing could be
    // written there.
    EXPECT_EQ(log.settings().directory, dir.filePath(u"blocker/logs/"_s));
    EXPECT_EQ(dir.read(u"blocker"_s), "a file where the log folder should be");
}

TEST_F(LogTest, DirectoryAndSwitchComeFromTheMachineSettings) {
    // Points the per-user state folder into the temporary one so the built-in log folder is
    // predictable outside Windows.
    const ScopedEnvironment stateHome("XDG_STATE_HOME", dir.filePath(u"state"_s).toUtf8());
#ifndef Q_OS_WIN
    EXPECT_EQ(builtInLogDirectory(), dir.filePath(u"state/tallyport/log/"_s));
#endif
    const QString custom = dir.filePath(u"custom"_s);
    // An empty Log value stays empty instead of falling back to the built-in folder, and a switch
    // that is not a readable boolean leaves the log on.
    const struct {
        const char* name;
        std::optional<QString> logKey;  // none: no settings file
        QString directory;
        bool enabled;
    } cases[] = {
        {"no settings file", std::nullopt, builtInLogDirectory(), true},
        {"key without values", u""_s, builtInLogDirectory(), true},
        {"folder without separator", u"Log="_s + custom, custom + u'/', true},
        {"folder with separator", u"Log="_s + custom + u"/\nZapisLogow=1"_s, custom + u'/', true},
        {"empty folder, switch off", u"Log=\nZapisLogow=0"_s, QString(), false},
        {"switch unreadable", u"Log="_s + custom + u"\nZapisLogow=tak"_s, custom + u'/', true},
    };
    for (const auto& c : cases) {
        QFile::remove(dir.filePath(u"machine.ini"_s));
        if (c.logKey) {
            setLogKey(*c.logKey);
        }
        // A fresh log per case, since an instance keeps what its first settings call resolved.
        DiagnosticLog fresh(MachineSettings(dir.filePath(u"machine.ini"_s)));
        const LogSettings resolved = fresh.settings();
        EXPECT_EQ(resolved.directory, c.directory) << c.name;
        EXPECT_EQ(resolved.enabled, c.enabled) << c.name;
        // Resolving creates the chosen folder, so every non-empty directory exists afterwards.
        EXPECT_TRUE(c.directory.isEmpty() || QFileInfo(c.directory).isDir()) << c.name;
    }

    // A first run stores the built-in folder for the administrator to edit only where it is one
    // folder for all users; a per-user folder stored machine-wide would catch everyone's lines.
    const MachineSettings written(dir.filePath(u"machine.ini"_s));
    QFile::remove(written.filePath());
    DiagnosticLog(written).settings();
#ifdef Q_OS_WIN
    EXPECT_EQ(written.readString(u"\\Software\\Orvel\\Log", u"Log"), builtInLogDirectory());
    EXPECT_EQ(written.readBool(u"\\Software\\Orvel\\Log", u"ZapisLogow"), true);
#else
    // Outside Windows no key is stored, so each user's own state folder keeps applying, as the
    // inner block shows.
    EXPECT_FALSE(written.keyExists(u"\\Software\\Orvel\\Log"));
    {
        const ScopedEnvironment otherUser("XDG_STATE_HOME", dir.filePath(u"other"_s).toUtf8());
        EXPECT_EQ(DiagnosticLog(written).settings().directory,
                  dir.filePath(u"other/tallyport/log/"_s));
    }
#endif

    // Read once per process: a later change of the settings is not seen.
    DiagnosticLog resolvedOnce(written);
    // This first call fixes the values for this object; the rewrite of the key afterwards is not
    // picked up.
    resolvedOnce.settings();
    setLogKey(u"Log="_s + custom);
    EXPECT_EQ(resolvedOnce.settings().directory, builtInLogDirectory());
}

TEST_F(LogTest, StackTraceEntryNamesWhereAndWhenceTheExceptionCame) {
    setLogKey(u"Log="_s + logsFolder());
    try {
        try {
            // Thrown inside the catch, RegistryFailure's nested_exception base captures the
            // current Error, so the entry has an outer and an inner exception.
            throw Error(u"Brak połączenia z bazą"_s);
        } catch (...) {
            throw RegistryFailure("Zapis rejestru");
        }
    } catch (const std::exception& e) {
        log.logException(u"TRegAccess.WriteString", &e, u"Rewizor\\OutputDir");
    }
    // 61 seconds on from 09:05:03 gives the 09:06:04 of the second entry; the trace header shows
    // only hh:mm:ss.
    now = now.addSecs(61);
    log.logException(u"TdmAccRejestr", nullptr, u"bez wyjątku");

    const QString separator = u"\r\n\r\n------------------------\r\n\r\n\r\n"_s;
    // The trace file name joins the date with underscores; Gdzie holds the outer exception's type
    // and message, Skąd the nested one, and with no exception a " - " line stands in for both.
    EXPECT_EQ(logText(u"SprzTransactionTrace_2026_02_11.log"_s),
              separator +
                  u"09:05:03 | TRegAccess.WriteString\r\n"
                  u"Rewizor\\OutputDir\r\n"
                  u"Gdzie: tallyport::(anonymous namespace)::RegistryFailure Zapis rejestru\r\n"
                  u"Skąd: tallyport::Error Brak połączenia z bazą\r\n"
                  u"Stack Trace: \r\n"_s +
                  separator + u"09:06:04 | TdmAccRejestr\r\nbez wyjątku\r\n - \r\n"_s);
}

TEST(MainModuleLogTest, LiesInTheLogDirectoryNotTheCurrentOne) {
    const test::TempDir dir;
    dir.write(u"machine.ini"_s,
              "[\\Software\\Orvel\\Log]\nLog=" + dir.filePath(u"logs"_s).toUtf8());
    // The settings file is chosen through this variable, and mainModuleLogPath reads the log
    // folder from it.
    const ScopedEnvironment settings("TALLYPORT_MACHINE_SETTINGS",
                                     dir.filePath(u"machine.ini"_s).toUtf8());
    EXPECT_EQ(mainModuleLogPath(), dir.filePath(u"logs/MainODAC.Log"_s));
}

TEST(MainModuleLogTest, LineHasDateMinuteCodeAndText) {
    const test::TempDir dir;
    const QString path = dir.filePath(u"MainODAC.Log"_s);
    const QDateTime at(QDate(2026, 2, 11), QTime(14, 5, 59, 999));
    // Each call appends a line of date, two blanks, hh:mm with seconds dropped (14:05:59.999
    // prints 14:05), two blanks, then code and text, in Windows-1250.
    writeMainModuleLog(1017, u"ORA-01017: błędne hasło", at, path);
    writeMainModuleLog(0, u"CheckConnection brak sieci", at.addDays(1), path);
    EXPECT_EQ(fromWindows1250(dir.read(u"MainODAC.Log"_s)),
              u"2026-02-11  14:05  Błąd : 1017 - ORA-01017: błędne hasło\r\n"
              u"2026-02-12  14:05  Błąd : 0 - CheckConnection brak sieci\r\n"_s);
}

}  // namespace
}  // namespace tallyport
