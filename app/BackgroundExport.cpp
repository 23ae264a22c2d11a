#include "app/BackgroundExport.h"

#include "sql/StatementCancel.h"
#include "sql/TOraSession.h"

#include <QThread>

namespace tallyport {

BackgroundExport::BackgroundExport(const TOraSession& connectLike, Work work)
    : m_connectLike(connectLike), m_work(std::move(work)) {}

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

bool BackgroundExport::cancel() {
    const std::lock_guard lock(m_lock);
    if (m_publishing) {
        return false;
    }
    m_cancelRequested = true;
    if (m_statement != nullptr) {
        m_statement->cancel();
    }
    return true;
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
        StatementCancel statement(session);
        {
            const std::lock_guard lock(m_lock);
            m_statement = &statement;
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
        m_statement = nullptr;
    } catch (...) {
        m_failure = std::current_exception();
    }
}

}  // namespace tallyport
