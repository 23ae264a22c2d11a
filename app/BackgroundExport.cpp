#include "app/BackgroundExport.h"

#include "sql/StatementCancel.h"
#include "sql/TOraSession.h"

#include <QThread>

namespace tallyport {

BackgroundExport::BackgroundExport(const TOraSession& connectLike, QString iniPath,
                                   ExportRequest request)
    : m_connectLike(connectLike), m_iniPath(std::move(iniPath)), m_request(std::move(request)) {}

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

void BackgroundExport::cancel() {
    m_cancelRequested = true;
    const std::lock_guard lock(m_statementLock);
    if (m_statement != nullptr) {
        m_statement->cancel();
    }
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
            const std::lock_guard lock(m_statementLock);
            m_statement = &statement;
        }
        ExportObserver observer;
        observer.progress = [this](qsizetype written, qsizetype total) {
            emit progress(written, total);
        };
        observer.cancelRequested = [this] { return m_cancelRequested.load(); };
        try {
            m_exportFile = runExport(m_iniPath, session, m_request, observer);
        } catch (...) {
            m_failure = std::current_exception();
        }
        const std::lock_guard lock(m_statementLock);
        m_statement = nullptr;
    } catch (...) {
        m_failure = std::current_exception();
    }
}

}  // namespace tallyport
