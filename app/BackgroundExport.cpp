#include "app/BackgroundExport.h"

#include "sql/access/TOraSession.h"

#include <QThread>

namespace tallyport {

BackgroundExport::BackgroundExport(const TOraSession& connectLike, Work work,
                                   CancelTargetOf cancelTargetOf)
    : m_connectLike(connectLike),
      m_work(std::move(work)),
      m_cancelTargetOf(std::move(cancelTargetOf)) {}

BackgroundExport::~BackgroundExport() {
    if (m_thread) {
        cancel();
        m_thread->wait();
    }
}

void BackgroundExport::start() {
    m_thread.reset(QThread::create([this] { run(); }));
    connect(m_thread.get(), &QThread::finished, this, &BackgroundExport::finished);
    m_thread->start();
}

BackgroundExport::CancelAnswer BackgroundExport::cancel() {
    const std::lock_guard lock(m_lock);
    if (m_over) {
        return CancelAnswer::RunOver;
    }
    if (m_publishing) {
        return CancelAnswer::Refused;
    }
    m_cancelRequested = true;
    if (m_sender != nullptr) {
        m_sender->send();  // returns at once: the cancel goes out on the sender's thread
    }
    return CancelAnswer::Stopping;
}

bool BackgroundExport::beginPhase(ExportPhase phase) {
    if (phase == ExportPhase::Publishing) {
        const std::lock_guard lock(m_lock);
        if (m_cancelRequested) {
            return false;
        }
        m_publishing = true;
    }
    emit phaseBegins(phase);
    return true;
}

QString BackgroundExport::result() const {
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
    return m_exportFile;
}

void BackgroundExport::run() {
    try {
        TOraSession session;
        session.AssignConnectParams(m_connectLike);
        session.Connect();
        runConnected(session);
    } catch (...) {
        m_failure = std::current_exception();
    }
    const std::lock_guard lock(m_lock);
    m_over = true;
}

void BackgroundExport::runConnected(TOraSession& session) {
    // Declared in this order so that the sender, which may be waiting for the target to return,
    // goes first and the target goes before the session.
    const StatementCancelTarget target = m_cancelTargetOf(session);
    CancelSender sender(target);
    {
        const std::lock_guard lock(m_lock);
        m_sender = &sender;
        if (m_cancelRequested) {
            sender.send();  // asked while connecting
        }
    }
    ExportObserver observer;
    observer.progress = [this](qsizetype written, qsizetype total) {
        m_documentsWritten = written;
        emit progress(written, total);
    };
    observer.cancelRequested = [this] { return m_cancelRequested.load(); };
    observer.phaseBegins = [this](ExportPhase phase) { return beginPhase(phase); };
    try {
        m_exportFile = m_work(session, observer);
    } catch (...) {
        m_failure = std::current_exception();
    }
    const std::lock_guard lock(m_lock);
    m_sender = nullptr;
}

}  // namespace tallyport
