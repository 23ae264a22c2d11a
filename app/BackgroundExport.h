#pragma once

#include "export/ExportObserver.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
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
    // The run itself, given the thread's own session: returns the export file's path.
    using Work = std::function<QString(TOraSession& session, const ExportObserver& observer)>;

    // `connectLike` must stay as it is until the run has finished.
    BackgroundExport(const TOraSession& connectLike, Work work);
    // Waits for a run that is still going.
    ~BackgroundExport() override;
    BackgroundExport(const BackgroundExport&) = delete;
    BackgroundExport& operator=(const BackgroundExport&) = delete;

    void start();
    // Stops the run at the next document and cancels the statement it waits in. False, and the
    // run goes on, once it has begun publishing: the file is then written whatever is asked.
    bool cancel();
    // After finished(): the export file's path; throws the run's Error (ExportCancelled after a
    // cancel).
    QString result() const;
    // After finished(): the documents the file holds.
    qsizetype documentsWritten() const { return m_documentsWritten; }

signals:
    // Reported on the run's thread; a receiver of the starting thread hears them queued.
    void phaseBegins(tallyport::ExportPhase phase);
    void progress(qsizetype written, qsizetype total);
    void finished();

private:
    void run();
    bool beginPhase(ExportPhase phase);

    const TOraSession& m_connectLike;
    const Work m_work;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelRequested = false;
    // Guards m_statement, which lives while the run's session does, and makes a cancel and the
    // start of publishing exclude each other.
    std::mutex m_lock;
    StatementCancel* m_statement = nullptr;
    bool m_publishing = false;
    QString m_exportFile;
    std::atomic<qsizetype> m_documentsWritten = 0;
    std::exception_ptr m_failure;
};

}  // namespace tallyport
