#include "ui/TfExport.h"

#include "app/BackgroundExport.h"
#include "app/DefaultPeriods.h"
#include "app/ExportAction.h"
#include "app/ExportSettings.h"
#include "app/FirstRunHint.h"
#include "export/ExportCancelled.h"
#include "startup/MessageSink.h"
#include "startup/TdmMainODAC.h"
#include "startup/TdmStartORA.h"
#include "support/Error.h"
#include "ui/ConnectionWaitInWindow.h"
#include "ui/CountText.h"
#include "ui/FolderEdit.h"
#include "ui/PeriodBoundBox.h"
#include "ui/TfKonfiguracja.h"
#include "ui/TfNowaEmisja.h"
#include "ui/TfStartLog.h"
#include "ui/TfWaiting.h"
#include "ui/WindowFont.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kClientSize{496, 316};

QLabel* boldLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setFont(windowFont(true));
    return label;
}

QPushButton* boldButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(windowFont(true));
    // Enter presses the focused button; outside a dialog Qt does that only when told.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TfExport::TfExport(MessageSink& messages, const StartUpOptions& options, const ProgramFiles& files,
                   Clock* clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_messages(messages),
      m_files(files),
      m_startLog(new TfStartLog(options.hideStartLog, this)),
      m_environment{messages, options, m_startLog, files,
                    clock != nullptr ? clock : &m_eventLoopClock} {
    // After many failed connections the local database server is started, its lines in the
    // start log window.
    m_environment.startLocalDatabase = [this](TProfileList& profiles) {
        StartLocalDatabase({*m_startLog, profiles, m_files.aliasFiles()});
    };
    buildControls();
    createActions();
    m_connectionWait = std::make_unique<ConnectionWaitInWindow>(
        *m_waiting, clock != nullptr ? nullptr : &m_eventLoopClock);
    m_environment.connectionWait = m_connectionWait.get();
    FormCreate();
}

TfExport::~TfExport() = default;  // SC closes the database environment

void TfExport::buildControls() {
    setFont(windowFont());
    setFixedSize(kClientSize);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(grey);

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    imBackground = new QLabel(panel);
    imBackground->hide();

    m_od = new PeriodBoundBox(u"&Od "_s, panel);
    m_do = new PeriodBoundBox(u"&Do"_s, panel);
    m_dir = new FolderEdit(panel);
    m_dir->setText(u"."_s);
    auto* period = new QHBoxLayout;
    period->addWidget(m_od);
    period->addWidget(m_do);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(boldLabel(u"Dane za okres:"_s, panel));
    panelLayout->addLayout(period);
    panelLayout->addWidget(boldLabel(u"Nazwa katalogu:"_s, panel));
    panelLayout->addWidget(m_dir);

    // Alt+E, Alt+K, Alt+Z beside the period's Alt+O and Alt+D.
    m_export = boldButton(u"&Eksport"_s, this);
    m_export->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_configuration = boldButton(u"&Konfiguracja"_s, this);
    m_close = boldButton(u"&Zamknij"_s, this);
    m_close->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(m_export, &QPushButton::clicked, this, &TfExport::bExpDokClick);
    connect(m_configuration, &QPushButton::clicked, this, &TfExport::BitBtn1Click);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_configuration);
    buttons->addWidget(m_close);

    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    m_waiting = new TfWaiting(this);
}

void TfExport::createActions() {
    const auto action = [this](const QString& caption) {
        m_actions.append(new QAction(caption, this));
        return m_actions.back();
    };
    action(u"Eksportuj kont&rahentów"_s);
    action(u"Ek&sportuj emisję"_s);
    connect(action(u"&Nowa emisja"_s), &QAction::triggered, this, &TfExport::acNowaEmisjaExecute);
    action(u"&Usuń emisję"_s);
    action(u"&Zamknij"_s);
    m_configurationAction = action(u"&Konfiguracja"_s);
    connect(m_configurationAction, &QAction::triggered, this, &TfExport::BitBtn1Click);
}

void TfExport::FormCreate() {
    // The empty background image covers the top panel, behind its controls.
    layout()->activate();
    QWidget* panel = imBackground->parentWidget();
    imBackground->setGeometry(1, 1, panel->width() - 2, panel->height() - 2);
    imBackground->lower();
    imBackground->show();

    appDefaultVersion = QCoreApplication::applicationVersion();
    appDefaultName = u"Tallyport"_s;
    appDefaultFullName = appDefaultName + u' ' + appDefaultVersion;
    QCoreApplication::setApplicationName(appDefaultName);
    setWindowTitle(appDefaultFullName);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    const Period period = defaultExportPeriod(QDate::currentDate());
    m_od->setMoment(period.from);
    m_do->setMoment(period.to);

    try {
        openDatabaseEnvironment();
    } catch (const Error& error) {
        // Without a database the window still opens; Export then reports the missing connection.
        const QString hint = firstRunHint(m_files);
        m_messages.showError(QString(),
                             hint.isEmpty() ? error.message() : error.message() + u"\n\n"_s + hint);
    }
}

void TfExport::openDatabaseEnvironment() {
    SC = TSimpleComponents::CreateDirararo(scpMainOdac | scpGlobalReg | scpLocalReg | scpUserReg,
                                           m_environment);
    if (TRegAccess* global = SC->globalRegistry()) {
        rewizor::ensureLastExportDate(*global);
        m_dir->setText(rewizor::outputDir(*global));
    }
}

void TfExport::bExpDokClick() {
    // The button is disabled while a run is on; this guards the calls that bypass it.
    if (m_exportRunning) {
        return;
    }
    setExportRunning(true);
    m_status->clear();
    m_waiting->start();

    const ExportRequest request{m_dir->text(), DateTime::fromQDateTime(m_od->moment()),
                                DateTime::fromQDateTime(m_do->moment())};
    TRegAccess* globalRegistry = SC ? SC->globalRegistry() : nullptr;
    // Shown once the run has ended and the waiting window is gone.
    QString message;
    bool cancelled = false;
    try {
        const WrittenExport written = runInBackground(request);
        m_status->setText(u"Zapisano plik eksportu: %1 (dokumentów: %2)"_s.arg(
            QDir::toNativeSeparators(written.file), countText(written.documents)));
        if (!rememberExport(globalRegistry, request, true)) {
            message = notRememberedMessage(written.file);
        }
    } catch (const ExportCancelled& stopped) {
        // The operator asked for it: said plainly, not as an error.
        cancelled = true;
        message = stopped.message();
        rememberExport(globalRegistry, request, false);
    } catch (const Error& error) {
        message = exportFailureMessage(error.message());
        rememberExport(globalRegistry, request, false);
    }
    m_waiting->hide();
    setExportRunning(false);
    // The waiting window had the activation: take it back, with the focus on Eksport, so that
    // the next Enter exports again rather than closing the program.
    activateWindow();
    m_export->setFocus();
    if (cancelled) {
        m_messages.showInfo(appDefaultName, message);
    } else if (!message.isEmpty()) {
        m_messages.showError(u"Błąd"_s, message);
    }
    if (m_closeAfterExport) {
        close();
    }
}

void TfExport::setExportRunning(bool running) {
    m_exportRunning = running;
    m_export->setEnabled(!running);
    m_configuration->setEnabled(!running);
    m_configurationAction->setEnabled(!running);
}

// The run has a thread and a session of its own, so that this thread goes on handling the
// window's events, "Przerwij" included, while a statement waits on the server; the registry
// stays with this thread's session.
TfExport::WrittenExport TfExport::runInBackground(const ExportRequest& request) {
    TdmMainODAC* mainModule = SC ? SC->mainModule() : nullptr;
    if (mainModule == nullptr) {
        throw Error(u"Brak połączenia z bazą danych"_s);
    }
    mainModule->ReconnectIfDatabaseFileReplaced();
    BackgroundExport run(mainModule->GetSession(),
                         [iniPath = m_files.settingsFile(), request](
                             TOraSession& session, const ExportObserver& observer) {
                             return runExport(iniPath, session, request, observer);
                         });
    connect(&run, &BackgroundExport::phaseBegins, m_waiting, &TfWaiting::showPhase);
    connect(&run, &BackgroundExport::progress, m_waiting, &TfWaiting::showProgress);
    // A "Przerwij" still queued when the run has ended finds it over: nothing to refuse.
    connect(m_waiting, &TfWaiting::stopRequested, &run, [this, &run] {
        if (run.cancel() == BackgroundExport::CancelAnswer::Refused) {
            m_waiting->showCancelRefused();
        }
    });
    QEventLoop untilFinished;
    connect(&run, &BackgroundExport::finished, &untilFinished, &QEventLoop::quit);
    run.start();
    untilFinished.exec();
    // Clicks made during the run that are still queued meet the disabled buttons now, rather
    // than start something once the run is over.
    QCoreApplication::processEvents();
    return {run.result(), run.documentsWritten()};
}

void TfExport::BitBtn1Click() {
    // The run reads the categories document by document: no save may come between them. The
    // button and the action are disabled meanwhile; this guards direct calls.
    if (m_exportRunning) {
        return;
    }
    TfKonfiguracja dialog(m_files.settingsFile(), m_messages, this);
    dialog.exec();
}

void TfExport::acNowaEmisjaExecute() {
    TfNowaEmisja dialog;
    dialog.exec();
}

void TfExport::closeEvent(QCloseEvent* event) {
    if (m_exportRunning) {
        event->ignore();
        // A slip of the hand must not cost a long run: the operator says so first.
        if (m_closeAfterExport ||
            !m_messages.ask(appDefaultName,
                            u"Eksport jeszcze trwa. Przerwać go i zamknąć program?"_s)) {
            return;
        }
        m_closeAfterExport = true;
        if (m_exportRunning) {
            m_waiting->requestCancel();
        } else {
            close();  // the run ended while the question was open
        }
        return;
    }
    QWidget::closeEvent(event);
}

}  // namespace tallyport
