#include "ui/TfWaiting.h"

#include "ui/CountText.h"
#include "ui/WindowFont.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tallyport {

using namespace Qt::StringLiterals;

TfWaiting::TfWaiting(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowCloseButtonHint),
      m_stage(new QLabel(this)),
      m_count(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_cancel(new QPushButton(u"Przerwij"_s, this)) {
    setWindowTitle(u"VANTORA"_s);
    setFont(windowFont());
    setFixedSize(320, 170);

    auto* text = new QLabel(u"Proszę czekać..."_s, this);
    text->setFont(windowFont(true));
    text->setAlignment(Qt::AlignCenter);
    m_stage->setAlignment(Qt::AlignCenter);
    m_stage->setWordWrap(true);
    m_count->setAlignment(Qt::AlignCenter);
    m_progress->setTextVisible(false);
    m_cancel->setAutoDefault(true);  // Enter presses it, as in a dialog
    connect(m_cancel, &QPushButton::clicked, this, &TfWaiting::requestCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_stage);
    layout->addWidget(m_progress);
    layout->addWidget(m_count);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
}

void TfWaiting::start() {
    m_cancelRefused = false;
    m_cancel->setEnabled(true);
    m_progress->setRange(0, 0);  // no total yet: the bar runs as an activity indicator
    m_count->clear();
    m_count->setToolTip({});
    // Shown before the run has said anything: connecting counts as reading.
    showPhase(ExportPhase::Reading);
    showInFront();
}

void TfWaiting::showConnectionRetry(const QString& diagnosis, std::chrono::milliseconds left) {
    if (!isVisible()) {
        m_cancelRefused = false;
        m_cancel->setEnabled(true);
        m_progress->setRange(0, 0);
        showInFront();
    }
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
    m_stage->setText(u"Brak połączenia z bazą danych. Kolejne próby jeszcze przez %1 s."_s.arg(
        std::max<qint64>(seconds, 0)));
    // One line of the cause; its whole text, the Polish hint included, on the tooltip.
    m_count->setText(m_count->fontMetrics().elidedText(diagnosis.simplified(), Qt::ElideRight,
                                                       m_count->contentsRect().width()));
    m_count->setToolTip(diagnosis);
}

void TfWaiting::showInFront() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TfWaiting::showProgress(qsizetype written, qsizetype total) {
    if (total <= 0) {
        return;
    }
    // The bar counts in int; large totals are scaled to per mille.
    constexpr int kScale = 1000;
    m_progress->setRange(0, kScale);
    m_progress->setValue(static_cast<int>(written * kScale / total));
    m_count->setText(u"Dokumenty: %1 z %2"_s.arg(countText(written), countText(total)));
}

void TfWaiting::showPhase(ExportPhase phase) {
    // The news of publishing may come after a refused cancel; the refusal stays in view.
    if (m_cancelRefused) {
        return;
    }
    switch (phase) {
        case ExportPhase::Reading:
            m_stage->setText(u"Czytanie dokumentów..."_s);
            break;
        case ExportPhase::Documents:
            m_stage->setText(u"Zapisywanie dokumentów..."_s);
            break;
        case ExportPhase::Lists:
            m_stage->setText(u"Zapisywanie kontrahentów i list..."_s);
            break;
        case ExportPhase::Publishing:
            m_stage->setText(u"Zapisywanie pliku eksportu..."_s);
            break;
    }
}

void TfWaiting::showCancelRefused() {
    m_cancelRefused = true;
    m_cancel->setEnabled(false);
    m_stage->setText(u"Plik eksportu jest już zapisany, eksportu nie można przerwać."_s);
}

void TfWaiting::closeEvent(QCloseEvent* event) {
    requestCancel();
    event->ignore();
}

void TfWaiting::requestCancel() {
    m_cancel->setEnabled(false);
    emit stopRequested();
}

}  // namespace tallyport
