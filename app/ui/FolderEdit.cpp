/*
 * A line edit with a "..." button beside it. browse opens the folder dialog at the typed folder
 * and writes the chosen folder back; text and setText read and set the edit directly.
 */
#include "ui/FolderEdit.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace tallyport {

using namespace Qt::StringLiterals;

FolderEdit::FolderEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_browse(new QToolButton(this)) {
    m_browse->setText(u"..."_s);
    m_browse->setToolTip(u"Wybierz katalog"_s);
    connect(m_browse, &QToolButton::clicked, this, &FolderEdit::browse);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(m_browse);
}

QString FolderEdit::text() const {
    return m_edit->text();
}

void FolderEdit::setText(const QString& text) {
    m_edit->setText(text);
}

void FolderEdit::browse() {
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), m_edit->text());
    // A cancelled dialog returns an empty string, which leaves the typed folder unchanged.
    if (!chosen.isEmpty()) {
        // Converted to native separators, so the path reads as the system writes it, for example
        // with backslashes on Windows.
        m_edit->setText(QDir::toNativeSeparators(chosen));
    }
}

}  // namespace tallyport
