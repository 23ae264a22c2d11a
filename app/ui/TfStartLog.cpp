#include "ui/TfStartLog.h"

#include "ui/WindowFont.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// A black bar with a text on the left and one on the right.
QWidget* blackBar(QLabel* left, QLabel* right, QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    bar->setPalette(palette);
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(left);
    layout->addWidget(right, 1);
    return bar;
}

}  // namespace

TfStartLog::TfStartLog(bool hidden, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_hidden(hidden),
      m_lines(new QPlainTextEdit(this)),
      m_station(new QLabel(u"Stanowisko: "_s, this)),
      m_version(new QLabel(u"Wersja: "_s, this)) {
    setWindowTitle(u"Start aplikacji"_s);
    setFont(windowFont());
    resize(kDesignedSize);

    auto* product = new QLabel(u"VANTORA"_s, this);
    product->setFont(windowFont(true));
    auto* title = new QLabel(QCoreApplication::applicationName(), this);
    title->setFont(windowFont(true));

    // Fixed pitch, so that the pieces that Write pads line up.
    m_lines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_lines->setReadOnly(true);
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(blackBar(product, title, this));
    layout->addWidget(m_lines, 1);
    layout->addWidget(blackBar(m_station, m_version, this));
    hideWhenAsked();
}

void TfStartLog::Close() {
    hide();
}

void TfStartLog::SetVersion(const QString& version) {
    m_version->setText(u"Wersja: "_s + version);
}

void TfStartLog::SetStanowisko(const QString& stationName) {
    m_station->setText(u"Stanowisko: "_s + stationName);
}

QString TfStartLog::text() const {
    return m_lines->toPlainText();
}

void TfStartLog::open(StartLogHeight height) {
    const int designedHeight = kDesignedSize.height();
    resize(kDesignedSize.width(),
           height == StartLogHeight::ThreeQuarters ? designedHeight * 3 / 4 : designedHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    if (!m_hidden) {
        show();
        raise();
    }
}

void TfStartLog::append(const QString& text) {
    hideWhenAsked();
    m_lines->moveCursor(QTextCursor::End);
    m_lines->insertPlainText(text);
}

void TfStartLog::endLine() {
    m_lines->moveCursor(QTextCursor::End);
    m_lines->insertPlainText(u"\n"_s);
    m_lines->ensureCursorVisible();
    repaint();
}

void TfStartLog::hideWhenAsked() {
    if (m_hidden) {
        hide();
    }
}

}  // namespace tallyport
