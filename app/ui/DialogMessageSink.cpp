/*
 * Shows the start-up's messages as modal Qt message boxes over the parent. The application name
 * serves as the title when none is given, and ask returns true only for Yes.
 */
#include "ui/DialogMessageSink.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace tallyport {

namespace {

QString titleOrApplication(const QString& title) {
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

}  // namespace

void DialogMessageSink::showError(const QString& title, const QString& text) {
    QMessageBox::critical(m_parent, titleOrApplication(title), text);
}

void DialogMessageSink::showInfo(const QString& title, const QString& text) {
    QMessageBox::information(m_parent, titleOrApplication(title), text);
}

bool DialogMessageSink::ask(const QString& title, const QString& text) {
    return QMessageBox::question(m_parent, titleOrApplication(title), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace tallyport
