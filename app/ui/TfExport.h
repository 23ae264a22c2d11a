#pragma once

#include "app/ExportAction.h"
#include "startup/ProgramFiles.h"
#include "startup/TSimpleComponents.h"
#include "ui/EventLoopClock.h"

#include <QList>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace tallyport {

class ConnectionWaitInWindow;
class FolderEdit;
class MessageSink;
class PeriodBoundBox;
class Clock;
class TfStartLog;
class TfWaiting;

// The export window, the program's one window: the period and the output folder, Export,
// Konfiguracja and Zamknij. Creating it opens the database environment (profile "Dirararo",
// connection, registries) and reads the remembered folder; while the connection is retried the
// waiting window says why and "Przerwij" stops the retries; a failed start is reported and the
// window opens all the same. Export runs on a thread of its own, with the waiting window in
// front showing its progress, so the window stays alive and "Przerwij" can stop it, also while a
// statement waits on the server. Export and Konfiguracja are disabled while a run is on; after a
// successful one a status line names the file and its number of documents.
class TfExport final : public QWidget {
    Q_OBJECT

public:
    // `options`: the command line's start-up switches; `clock` times the connection retries (the
    // machine's when null, waiting with this thread's event loop running).
    TfExport(MessageSink& messages, const StartUpOptions& options, const ProgramFiles& files,
             Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TfExport() override;

    PeriodBoundBox* gbOd() const { return m_od; }
    PeriodBoundBox* gbDo() const { return m_do; }
    FolderEdit* Dir() const { return m_dir; }
    QPushButton* bExpDok() const { return m_export; }
    QPushButton* BitBtn1() const { return m_configuration; }
    QPushButton* bZamknij() const { return m_close; }
    TfWaiting* waitingWindow() const { return m_waiting; }
    QLabel* statusLine() const { return m_status; }
    // The action list: only "&Nowa emisja" and "&Konfiguracja" do something, and no control
    // triggers any of them.
    const QList<QAction*>& acEmisje() const { return m_actions; }
    bool exportRunning() const { return m_exportRunning; }

    void bExpDokClick();
    void BitBtn1Click();
    void acNowaEmisjaExecute();

protected:
    // While an export runs, closing asks it to stop and closes when it has.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void createActions();
    void FormCreate();
    void openDatabaseEnvironment();
    struct WrittenExport {
        QString file;
        qsizetype documents = 0;
    };
    WrittenExport runInBackground(const ExportRequest& request);
    void setExportRunning(bool running);

    MessageSink& m_messages;
    ProgramFiles m_files;
    TfStartLog* m_startLog;
    EventLoopClock m_eventLoopClock;
    std::unique_ptr<ConnectionWaitInWindow> m_connectionWait;
    StartUpEnvironment m_environment;  // outlives SC, which refers to it
    std::unique_ptr<TSimpleComponents> SC;

    QString appDefaultVersion;
    QString appDefaultName;
    QString appDefaultFullName;

    QLabel* imBackground = nullptr;
    PeriodBoundBox* m_od = nullptr;
    PeriodBoundBox* m_do = nullptr;
    FolderEdit* m_dir = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_configuration = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
    TfWaiting* m_waiting = nullptr;
    QList<QAction*> m_actions;
    QAction* m_configurationAction = nullptr;

    bool m_exportRunning = false;
    bool m_closeAfterExport = false;
};

}  // namespace tallyport
