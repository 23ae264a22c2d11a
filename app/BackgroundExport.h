#pragma once

#include "app/ExportAction.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>

class QThread;

namespace tallyport {

class StatementCancel;
class TOraSession;

// An export on a thread of its own with a session of its own, connected like the given one
// (a connection belongs to the thread that opened it), so that the thread that starts it stays
// free to repaint and to stop the run while a statement waits on the database server.
class BackgroundExport final : public QObject {
    Q_OBJECT

public:
    // `connectLike` must stay as it is until the run has finished.
    BackgroundExport(const TOraSession& connectLike, QString iniPath, ExportRequest request);
    // Waits for a run that is still going.
    ~BackgroundExport() override;
    BackgroundExport(const BackgroundExport&) = delete;
    BackgroundExport& operator=(const BackgroundExport&) = delete;

    void start();
    // Stops the run at the next document and cancels the statement it waits in.
    void cancel();
    // After finished(): the export file's path; throws the run's Error (ExportCancelled after a
    // cancel).
    QString result() const;

signals:
    // Reported on the run's thread; a receiver of the starting thread hears them queued.
    void progress(qsizetype written, qsizetype total);
    void finished();

private:
    void run();

    const TOraSession& m_connectLike;
    const QString m_iniPath;
    const ExportRequest m_request;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelRequested = false;
    std::mutex m_statementLock;  // guards m_statement, which lives while the run's session does
    StatementCancel* m_statement = nullptr;
    QString m_exportFile;
    std::exception_ptr m_failure;
};

}  // namespace tallyport
