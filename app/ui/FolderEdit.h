#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tallyport {

// A folder name to type, with a button that picks one in the folder dialog.
class FolderEdit : public QWidget {
    Q_OBJECT

public:
    explicit FolderEdit(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    QLineEdit* lineEdit() const { return m_edit; }

private:
    void browse();

    QLineEdit* m_edit;
    QToolButton* m_browse;
};

}  // namespace tallyport
