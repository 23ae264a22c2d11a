#pragma once

#include "export/ExportObserver.h"

#include <QWidget>

#include <chrono>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tallyport {

// The waiting window of an export: modeless, centred, titled "VANTORA", with "Proszę czekać...",
// the stage the run is in, an activity indicator that turns into a count of the documents written
// once the total is known, and "Przerwij", which asks the run to stop. At start-up it shows the
// waits between connection attempts the same way.
class TfWaiting final : public QWidget {
    Q_OBJECT

public:
    explicit TfWaiting(QWidget* parent = nullptr);

    // Shows the window in front, busy, with no stop asked for.
    void start();
    void showPhase(ExportPhase phase);
    void showProgress(qsizetype written, qsizetype total);
    // The run is past the point where it could stop: says that the file is written.
    void showCancelRefused();
    // Between connection attempts: that the database is waited for, how long the attempts may
    // still go on and why the last one failed (the whole text as a tooltip). Shown in front when
    // it was not shown, with "Przerwij" to stop the attempts.
    void showConnectionRetry(const QString& diagnosis, std::chrono::milliseconds left);
    // What "Przerwij" does.
    void requestCancel();

    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* stageLabel() const { return m_stage; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* countLabel() const { return m_count; }

signals:
    // Emitted by requestCancel, for the operation to stop at once.
    void stopRequested();

protected:
    // The close box stops the operation as "Przerwij" does; the window goes when it ends.
    void closeEvent(QCloseEvent* event) override;

private:
    void showInFront();

    QLabel* m_stage;
    QLabel* m_count;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    bool m_cancelRefused = false;
};

}  // namespace tallyport
