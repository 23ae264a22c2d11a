#include "app/DefaultPeriods.h"
#include "bench/SampleDatabase.h"
#include "profiles/TProfileList.h"
#include "registry/TRegAccess.h"
#include "sql/access/TOraSession.h"
#include "startup/ProcessComponents.h"
#include "startup/TdmMainODAC.h"
#include "tests/app_ui/RecordingMessageSink.h"
#include "tests/common/ClosingListener.h"
#include "tests/common/QtPrinters.h"
#include "tests/common/TempDir.h"
#include "tests/startup/FakeClock.h"
#include "ui/FolderEdit.h"
#include "ui/PeriodBoundBox.h"
#include "ui/TfExport.h"
#include "ui/TfWaiting.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The window on a program folder of its own: the embedded database xe.db made by the sample
// generator (its registry has "\GLOBAL"), the default profile written at start, the
// configuration file and the machine-wide settings.
class TfExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        templateDir = new test::TempDir;
        templateDir->write(u"xe.db"_s, {});
        TOraSession session;
        session.SetAliasFolder(templateDir->path());
        session.SetServer(u"xe"_s);
        session.Connect();
        createSampleDatabase(session, {200, 40});
    }
    static void TearDownTestSuite() {
        delete templateDir;
        templateDir = nullptr;
    }

    void SetUp() override {
        dir.write(u"machine.ini"_s, "[\\Software\\Orvel\\Log]\nLog=" +
                                        dir.filePath(u"log"_s).toUtf8() + "\nZapisLogow=1\n");
        qputenv("TALLYPORT_MACHINE_SETTINGS", dir.filePath(u"machine.ini"_s).toUtf8());
        ASSERT_TRUE(QFile::copy(templateDir->filePath(u"xe.db"_s), dir.filePath(u"xe.db"_s)));
        dir.write(u"tallyport.ini"_s, "[Zadania]\r\nRewizorFormat=4\r\n");
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"out"_s));
    }
    void TearDown() override { window.reset(); }

    TfExport& open(const StartUpOptions& options = {}) {
        window = std::make_unique<TfExport>(messages, options, ProgramFiles{dir.path(), iniPath()},
                                            &clock);
        window->show();
        return *window;
    }
    QString iniPath() const { return dir.filePath(u"tallyport.ini"_s); }

    void choosePeriod(const QDateTime& from, const QDateTime& to) const {
        window->gbOd()->setMoment(from);
        window->gbDo()->setMoment(to);
    }

    static QString storedFolder() {
        return GlobalReg()->ReadString(u"Rewizor"_s, u"OutputDir"_s, u"<none>"_s);
    }
    static QDateTime lastExport() {
        return GlobalReg()->ReadDateTime(u"Rewizor"_s, u"DataExportu"_s, DateTime()).toQDateTime();
    }

    static inline test::TempDir* templateDir = nullptr;
    test::TempDir dir;
    test::RecordingMessageSink messages;
    test::FakeClock clock;  // the connection retries pass in an instant
    std::unique_ptr<TfExport> window;
};

const QDateTime kMarchFrom(QDate(2024, 3, 1), QTime(8, 30));
const QDateTime kMarchTo(QDate(2024, 3, 31), QTime(23, 59, 59, 999));
const QDateTime kNeverExported(QDate(1980, 1, 1), QTime(0, 0), Qt::UTC);

TEST_F(TfExportTest, OpensWithCaptionsDefaultsAndAFirstStartInTheRegistry) {
    open();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
    // The tests carry no version, as a program file without one.
    EXPECT_EQ(window->windowTitle(), u"Tallyport "_s + QCoreApplication::applicationVersion());
    EXPECT_EQ(window->size(), QSize(496, 316));
    EXPECT_EQ(window->bExpDok()->text(), u"&Eksport");
    EXPECT_EQ(window->BitBtn1()->text(), u"&Konfiguracja");
    EXPECT_EQ(window->bZamknij()->text(), u"&Zamknij");
    EXPECT_EQ(window->gbOd()->title(), u"&Od ");
    EXPECT_EQ(window->gbDo()->title(), u"&Do");
    QStringList actions;
    for (const QAction* action : window->acEmisje()) {
        actions << action->text();
    }
    EXPECT_EQ(actions,
              QStringList({u"Eksportuj kont&rahentów"_s, u"Ek&sportuj emisję"_s, u"&Nowa emisja"_s,
                           u"&Usuń emisję"_s, u"&Zamknij"_s, u"&Konfiguracja"_s}));

    const Period period = defaultExportPeriod(QDate::currentDate());
    EXPECT_EQ(window->gbOd()->moment(), period.from);
    EXPECT_EQ(window->gbDo()->moment(), period.to);
    EXPECT_EQ(window->Dir()->text(), u".");
    EXPECT_EQ(lastExport(), kNeverExported);

    // The next start shows the stored folder.
    GlobalReg()->WriteString(u"Rewizor"_s, u"OutputDir"_s, u"/srv/eksport"_s);
    window.reset();
    open();
    EXPECT_EQ(window->Dir()->text(), u"/srv/eksport");
}

TEST_F(TfExportTest, ConfigurationButtonAndActionsOpenTheirDialogs) {
    open();
    QStringList opened;
    const auto closeWhenShown = [&opened] {
        QTimer::singleShot(0, [&opened] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            opened << QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        });
    };
    closeWhenShown();
    window->BitBtn1()->click();
    closeWhenShown();
    window->acEmisje()[5]->trigger();  // "&Konfiguracja"
    closeWhenShown();
    window->acEmisje()[2]->trigger();  // "&Nowa emisja"
    EXPECT_EQ(opened, QStringList({u"tallyport::TfKonfiguracja"_s, u"tallyport::TfKonfiguracja"_s,
                                   u"tallyport::TfNowaEmisja"_s}));
}

TEST_F(TfExportTest, ExportsThePeriodOfThePickersAndRemembersIt) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    // A time left in a date picker does not count: only its date is taken.
    window->gbOd()->dateEdit()->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(17, 45)));
    EXPECT_EQ(window->gbOd()->moment(), kMarchFrom);
    const QString out = dir.filePath(u"out"_s);
    window->Dir()->setText(out);

    window->bExpDok()->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(window->waitingWindow()->isVisible());
    QFile exported(dir.filePath(u"out/1.epp"_s));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_GT(exported.readAll().count("[NAGLOWEK]\r\n\"FS\""), 5);
    EXPECT_EQ(storedFolder(), out);
    EXPECT_EQ(lastExport(), QDateTime(kMarchTo.date(), kMarchTo.time(), Qt::UTC));
    // The last report counts every document of the period.
    const QString count = window->waitingWindow()->countLabel()->text();
    EXPECT_TRUE(count.startsWith(u"Dokumenty: "_s)) << count.toStdString();
    const QStringList numbers = count.mid(11).split(u" z "_s);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_EQ(numbers[0], numbers[1]);
    EXPECT_GT(numbers[0].toInt(), 5);
    // The window says where the file went and what it holds, without a message box.
    EXPECT_EQ(window->statusLine()->text(),
              u"Zapisano plik eksportu: %1 (dokumentów: %2)"_s.arg(
                  QDir::toNativeSeparators(exported.fileName()), numbers[0]));
}

TEST_F(TfExportTest, StoppedExportKeepsTheEarlierFileAndPeriod) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    window->bExpDok()->click();
    const QByteArray earlier = dir.read(u"out/1.epp"_s);
    ASSERT_FALSE(earlier.isEmpty());

    // "Przerwij" pressed as soon as the waiting window handles events.
    choosePeriod(kMarchFrom, QDateTime(QDate(2024, 4, 30), QTime(23, 59)));
    QTimer::singleShot(0, window->waitingWindow()->cancelButton(), &QPushButton::click);
    window->bExpDok()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, u"info");
    EXPECT_EQ(messages.shown[0].text, u"Eksport przerwany przez użytkownika");
    EXPECT_FALSE(window->waitingWindow()->isVisible());
    EXPECT_TRUE(window->statusLine()->text().isEmpty());
    EXPECT_EQ(dir.read(u"out/1.epp"_s), earlier);
    EXPECT_EQ(QDir(dir.filePath(u"out"_s)).entryList(QDir::Files).size(), 2);  // and its summary
    EXPECT_EQ(lastExport(), QDateTime(kMarchTo.date(), kMarchTo.time(), Qt::UTC));
}

// Clicks made during a run, handled at once or still queued when it ends, start nothing.
TEST_F(TfExportTest, ClicksDuringARunStartNothing) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    bool disabledWhileRunning = false;
    QTimer::singleShot(0, window.get(), [&] {
        disabledWhileRunning = window->exportRunning() && window->waitingWindow()->isVisible() &&
                               !window->bExpDok()->isEnabled() && !window->BitBtn1()->isEnabled() &&
                               !window->acEmisje()[5]->isEnabled();
        window->bExpDok()->click();
        window->BitBtn1()->click();  // would open the modal dialog in the middle of the run
        for (QPushButton* button : {window->bExpDok(), window->BitBtn1()}) {
            const QPointF centre = QRectF(button->rect()).center();
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QCoreApplication::postEvent(
                    button, new QMouseEvent(type, centre, button->mapToGlobal(centre),
                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            }
        }
    });
    window->bExpDok()->click();
    EXPECT_TRUE(disabledWhileRunning);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
    ASSERT_TRUE(QFile::remove(dir.filePath(u"out/1.epp"_s)));

    bool dialogOpened = false;
    QTimer::singleShot(0, [&dialogOpened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogOpened = true;
            dialog->close();
        }
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(dir.filePath(u"out/1.epp"_s)));
    EXPECT_FALSE(dialogOpened);
    EXPECT_TRUE(window->bExpDok()->isEnabled());
    EXPECT_TRUE(window->BitBtn1()->isEnabled());
    EXPECT_TRUE(window->acEmisje()[5]->isEnabled());
}

// Zamknij in the middle of a run asks first: No lets the run finish and the window stay, Yes
// stops the run and closes.
TEST_F(TfExportTest, ClosingDuringARunAsksThenStopsItAndCloses) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        QFile::remove(dir.filePath(u"out/1.epp"_s));
        messages.shown.clear();
        messages.answer = answer;
        QTimer::singleShot(0, window.get(), [&] { window->bZamknij()->click(); });
        window->bExpDok()->click();
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown[0].kind, u"question");
        EXPECT_EQ(messages.shown[0].text, u"Eksport jeszcze trwa. Przerwać go i zamknąć program?");
        EXPECT_EQ(window->isVisible(), !answer);
        EXPECT_EQ(QFile::exists(dir.filePath(u"out/1.epp"_s)), !answer);
    }
}

TEST_F(TfExportTest, ExportIntoAMissingFolderReportsAndStillStoresTheFolder) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    const QString missing = dir.filePath(u"no/such/folder"_s);
    window->Dir()->setText(missing);

    window->bExpDok()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, u"error");
    EXPECT_EQ(messages.shown[0].title, u"Błąd");
    EXPECT_TRUE(messages.shown[0].text.startsWith(u"Błąd podczas eksportu: "_s))
        << messages.shown[0].text.toStdString();
    EXPECT_FALSE(window->waitingWindow()->isVisible());
    EXPECT_EQ(storedFolder(), missing);
    EXPECT_EQ(lastExport(), kNeverExported);
}

// The file stands; the operator is told that the next default period will not follow it.
TEST_F(TfExportTest, ValuesThatCannotBeStoredAreReported) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    dmMainODAC()->GetSession().ExecSQL(u"DROP TABLE REJESTR"_s);

    window->bExpDok()->click();
    EXPECT_TRUE(QFile::exists(dir.filePath(u"out/1.epp"_s)));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, u"error");
    EXPECT_TRUE(messages.shown[0].text.contains(u"DataExportu"_s))
        << messages.shown[0].text.toStdString();
}

// A database file replaced while the window is open: the run reads the new file and remembers
// the period there; a deleted one is named instead of being read on unseen.
TEST_F(TfExportTest, ReplacedDatabaseFileIsReconnectedAndADeletedOneNamed) {
    open();
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    const QString database = dir.filePath(u"xe.db"_s);
    ASSERT_TRUE(QFile::copy(templateDir->filePath(u"xe.db"_s), dir.filePath(u"new.db"_s)));
    ASSERT_TRUE(QFile::remove(database));
    ASSERT_TRUE(QFile::rename(dir.filePath(u"new.db"_s), database));

    window->bExpDok()->click();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
    {
        TOraSession session;
        session.SetAliasFolder(dir.path());
        session.SetServer(u"xe"_s);
        session.Connect();
        TRegAccess global(&session);
        global.SetDefaultPath(u"\\GLOBAL"_s, false);
        EXPECT_EQ(global.ReadDateTime(u"Rewizor"_s, u"DataExportu"_s, DateTime()).toQDateTime(),
                  QDateTime(kMarchTo.date(), kMarchTo.time(), Qt::UTC));
    }

    ASSERT_TRUE(QFile::remove(database));
    window->bExpDok()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(database)) << messages.shown[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(database));  // never made empty
}

TEST_F(TfExportTest, FailedConnectionIsReportedAndTheWindowStillOpens) {
    // Port 1 on loopback: nothing listens there, and nothing would start a server there: the
    // first refusal is reported, without waiting for more.
    TProfileList profiles(dir.path());
    ASSERT_TRUE(profiles.WriteProfileNET2(
        u"Zdalny"_s,
        {u"SERV"_s, u"tallyport"_s, u"sekret-123"_s, u"central"_s, u"127.0.0.1"_s, u"1"_s, true}));
    const auto start = clock.now();
    open({.profileName = u"Zdalny"_s});
    EXPECT_EQ(clock.now(), start);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[0].text.contains(
        u"Nr błędu: 12541\n\rSerwer bazy danych nie przyjmuje połączeń"_s))
        << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[1].text, u"Brak połączenia z bazą danych");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Dir()->text(), u".");

    messages.shown.clear();
    window->bExpDok()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Błąd podczas eksportu: Brak połączenia z bazą danych");
    // The refused connections are logged in the log folder, never in the working folder (where
    // this test once left a MainODAC.Log that got committed).
    EXPECT_FALSE(QFile::exists(u"MainODAC.Log"_s));
}

// A server that takes each connection and drops it: while the window retries, the waiting window
// says why and for how long, "Przerwij" stops the retries, and the window opens all the same.
TEST_F(TfExportTest, WaitForTheDatabaseIsShownAndCanBeStopped) {
    const test::ClosingListener server;
    TProfileList profiles(dir.path());
    ASSERT_TRUE(profiles.WriteProfileNET2(
        u"Zdalny"_s, {u"SERV"_s, u"tallyport"_s, u"sekret-123"_s, u"central"_s, u"127.0.0.1"_s,
                      QString::number(server.port()), true}));
    struct Seen {
        QString stage;
        QString cause;
        bool stopOffered = false;
    };
    QList<Seen> seen;
    clock.whileSleeping = [&seen] {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            auto* waiting = qobject_cast<TfWaiting*>(shown);
            if (waiting == nullptr || !waiting->isVisible()) {
                continue;
            }
            seen.append({waiting->stageLabel()->text(), waiting->countLabel()->toolTip(),
                         waiting->cancelButton()->isEnabled()});
            if (seen.size() == 2) {
                waiting->cancelButton()->click();
            }
        }
    };
    open({.profileName = u"Zdalny"_s});
    clock.whileSleeping = nullptr;

    ASSERT_EQ(seen.size(), 2) << "no further attempt after Przerwij";
    EXPECT_EQ(seen[0].stage,
              u"Brak połączenia z bazą danych. Kolejne próby jeszcze przez 300 s."_s);
    EXPECT_EQ(seen[1].stage,
              u"Brak połączenia z bazą danych. Kolejne próby jeszcze przez 295 s."_s);
    for (const Seen& wait : seen) {
        EXPECT_TRUE(wait.cause.contains(u"server closed the connection"_s))
            << wait.cause.toStdString();
        EXPECT_TRUE(wait.cause.contains(u"Nr błędu: 3113"_s)) << wait.cause.toStdString();
        EXPECT_TRUE(wait.stopOffered);
    }
    EXPECT_FALSE(window->waitingWindow()->isVisible());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, u"Brak połączenia z bazą danych");
    EXPECT_TRUE(window->isVisible());
}

// The keyboard as on a Windows desktop: each field one Tab stop, the group accelerators on the
// date, Enter presses the focused button, typing edits the focused date.
class TfExportKeyboardTest : public TfExportTest {
protected:
    void SetUp() override {
        TfExportTest::SetUp();
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(TfExportKeyboardTest, TabVisitsEachFieldOnce) {
    window->gbOd()->dateEdit()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{QApplication::focusWidget()};
    for (press(Qt::Key_Tab); QApplication::focusWidget() != visited.front() && visited.size() < 30;
         press(Qt::Key_Tab)) {
        visited << QApplication::focusWidget();
    }
    ASSERT_GE(visited.size(), 5);
    EXPECT_EQ(visited.mid(0, 5),
              (QList<QWidget*>{window->gbOd()->dateEdit(), window->gbOd()->timeEdit(),
                               window->gbDo()->dateEdit(), window->gbDo()->timeEdit(),
                               window->Dir()->lineEdit()}));
    // Then the folder button and the three buttons, and round again.
    EXPECT_EQ(visited.size(), 9);
    EXPECT_EQ(visited.mid(6),
              (QList<QWidget*>{window->bExpDok(), window->BitBtn1(), window->bZamknij()}));
}

TEST_F(TfExportKeyboardTest, AcceleratorsLandOnTheDate) {
    for (const auto& [key, box] :
         {std::pair(Qt::Key_O, window->gbOd()), std::pair(Qt::Key_D, window->gbDo())}) {
        box->timeEdit()->setFocus();
        press(key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), box->dateEdit()) << box->title().toStdString();
    }
}

// A button's Alt key clicks it a moment later, as a mouse would. After a run the focus is back
// on Eksport, so the next Enter does not close the program.
TEST_F(TfExportKeyboardTest, AltKeysPressTheButtonsAndARunEndsOnEksport) {
    choosePeriod(kMarchFrom, kMarchTo);
    window->Dir()->setText(dir.filePath(u"out"_s));
    window->gbOd()->dateEdit()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return QFile::exists(dir.filePath(u"out/1.epp"_s)); }));
    EXPECT_FALSE(window->exportRunning());
    // The window takes the activation back from the waiting window.
    const auto windowActive = [this] { return QApplication::activeWindow() == window.get(); };
    EXPECT_TRUE(QTest::qWaitFor(windowActive));
    EXPECT_EQ(QApplication::focusWidget(), window->bExpDok());

    QString opened;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }
    });
    closer.start(10);
    press(Qt::Key_K, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, u"tallyport::TfKonfiguracja");

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(windowActive));

    press(Qt::Key_Z, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }));
}

TEST_F(TfExportKeyboardTest, TypingIntoAFocusedDateEditsIt) {
    window->gbOd()->dateEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(QApplication::focusWidget(), u"20240215"_s);
    EXPECT_EQ(window->gbOd()->moment().date(), QDate(2024, 2, 15));
}

// A date or a time typed with or without its separators sets that field alone, and Tab then
// leaves it: a separator moves to the next section of the same field, never into the next field.
TEST_F(TfExportKeyboardTest, TypedDatesAndTimesSetTheirBound) {
    const QDate day(2024, 3, 15);
    const QTime time(10, 20, 30, 400);
    const struct {
        QStringView bound;  // the group's caption
        bool timeField;
        const char* keys;
        QDateTime moment;
    } cases[] = {
        {u"Od", false, "2024-01-01", QDateTime(QDate(2024, 1, 1), time)},
        {u"Od", false, "20240101", QDateTime(QDate(2024, 1, 1), time)},
        {u"Od", false, "2024-1-5", QDateTime(QDate(2024, 1, 5), time)},
        {u"Do", false, "2024-12-31", QDateTime(QDate(2024, 12, 31), time)},
        {u"Do", false, "20241231", QDateTime(QDate(2024, 12, 31), time)},
        {u"Od", true, "08:30:00.000", QDateTime(day, QTime(8, 30))},
        {u"Od", true, "083000000", QDateTime(day, QTime(8, 30))},
        {u"Do", true, "23:59:59.999", QDateTime(day, QTime(23, 59, 59, 999))},
        {u"Do", true, "8:5", QDateTime(day, QTime(8, 5, 30, 400))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound.toString().toStdString() + (c.timeField ? " time " : " date ") +
                     c.keys);
        PeriodBoundBox* box = c.bound == u"Od" ? window->gbOd() : window->gbDo();
        QWidget* field = c.timeField ? static_cast<QWidget*>(box->timeEdit())
                                     : static_cast<QWidget*>(box->dateEdit());
        box->setMoment(QDateTime(day, time));
        window->bZamknij()->setFocus(Qt::TabFocusReason);
        field->setFocus(Qt::TabFocusReason);
        for (const char key : std::string_view(c.keys)) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(QApplication::focusWidget(), field);
        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(box->moment().toString(Qt::ISODateWithMs), c.moment.toString(Qt::ISODateWithMs));
    }
}

TEST_F(TfExportKeyboardTest, EnterPressesTheFocusedButton) {
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        window->show();
        window->bZamknij()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->bZamknij(), static_cast<Qt::Key>(key));
        EXPECT_FALSE(window->isVisible()) << key;
    }
}

}  // namespace
}  // namespace tallyport
