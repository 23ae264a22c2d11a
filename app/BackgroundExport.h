#pragma once

#include "app/CancelSender.h"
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

class TOraSession;

// An export on a thread of its own with a session of its own, connected like the given one
// (a connection belongs to the thread that opened it), so that the thread that starts it stays
// free to repaint and to stop the run while a statement waits on the database server.
class BackgroundExport final : public QObject {
    Q_OBJECT

public:
    // The run itself, given the thread's own session: returns the export file's path.
    using Work = std::function<QString(TOraSession& session, const ExportObserver& observer)>;
    // Made on the run's thread once its session is connected: what stops the statement that
    // session runs. It goes before the session does.
    using CancelTargetOf = std::function<StatementCancelTarget(TOraSession& session)>;

    // `connectLike` must stay as it is until the run has finished.
    BackgroundExport(const TOraSession& connectLike, Work work,
                     CancelTargetOf cancelTargetOf = statementCancelOf);
    // Waits for a run that is still going.
    ~BackgroundExport() override;
    BackgroundExport(const BackgroundExport&) = delete;
    BackgroundExport& operator=(const BackgroundExport&) = delete;

    void start();

    enum class CancelAnswer {
        Stopping,  // the run stops at the next document; the statement it waits in is cancelled
        Refused,   // it has begun publishing: the file is written whatever is asked
        RunOver,   // it has ended already: there is nothing to stop
    };
    // Never waits: the statement's cancel is sent from a thread of its own, as a server that does
    // not answer may hold it for long. The run ends once that cancel has returned.
    CancelAnswer cancel();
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
    void runConnected(TOraSession& session);
    bool beginPhase(ExportPhase phase);

    const TOraSession& m_connectLike;
    const Work m_work;
    const CancelTargetOf m_cancelTargetOf;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_cancelRequested = false;
    // Guards m_sender, which lives while the run's session does, and makes a cancel, the start of
    // publishing and the end of the run exclude each other.
    std::mutex m_lock;
    CancelSender* m_sender = nullptr;
    bool m_publishing = false;
    bool m_over = false;
    QString m_exportFile;
    std::atomic<qsizetype> m_documentsWritten = 0;
    std::exception_ptr m_failure;
};

}  // namespace tallyport
