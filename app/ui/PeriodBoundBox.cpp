#include "ui/PeriodBoundBox.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTimeEdit>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

bool isSeparator(const QKeyEvent& key) {
    const QString text = key.text();
    return text.size() == 1 && text[0].isPrint() && !text[0].isLetterOrNumber();
}

// A date or time field that takes the keyboard as a desktop user expects. Tab leaves it as a
// whole instead of stepping through its sections. A date or time is typed with or without its
// separators: the field moves on by itself when a section is full ("2024" to the month), and
// a separator typed right after that is taken as the one already passed. Other separators move
// between the sections through the field's own handling, as the arrow keys do.
template <class Edit>
class DesktopField final : public Edit {
public:
    using Edit::Edit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                const bool forward =
                    key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                // The window's focus chain, past the field's own sections.
                QWidget::focusNextPrevChild(forward);
                return true;
            }
        }
        return Edit::event(event);
    }

    void keyPressEvent(QKeyEvent* key) override {
        const int section = this->currentSectionIndex();
        const bool separatorAlreadyPassed =
            isSeparator(*key) && section == m_sectionReachedByTyping;
        m_sectionReachedByTyping = -1;
        if (separatorAlreadyPassed) {
            key->accept();
            return;
        }
        Edit::keyPressEvent(key);
        if (!key->text().isEmpty() && key->text()[0].isDigit() &&
            this->currentSectionIndex() != section) {
            m_sectionReachedByTyping = this->currentSectionIndex();
        }
    }

    void focusInEvent(QFocusEvent* event) override {
        m_sectionReachedByTyping = -1;
        Edit::focusInEvent(event);
    }

private:
    int m_sectionReachedByTyping = -1;  // the section a typed digit moved on to, until the next key
};

}  // namespace

PeriodBoundBox::PeriodBoundBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent),
      m_date(new DesktopField<QDateEdit>(this)),
      m_time(new DesktopField<QTimeEdit>(this)) {
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    // Milliseconds shown, so that the end of a day reads 23:59:59.999 and stays so.
    m_time->setDisplayFormat(u"HH:mm:ss.zzz"_s);

    auto* layout = new QFormLayout(this);
    layout->addRow(u"Data"_s, m_date);
    layout->addRow(u"Czas"_s, m_time);
}

QDateTime PeriodBoundBox::moment() const {
    return QDateTime(m_date->date(), m_time->time());
}

void PeriodBoundBox::setMoment(const QDateTime& moment) {
    m_date->setDate(moment.date());
    m_time->setTime(moment.time());
}

bool PeriodBoundBox::event(QEvent* event) {
    // The group's accelerator lands on its date, whichever field had the focus last.
    if (event->type() == QEvent::Shortcut) {
        m_date->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QGroupBox::event(event);
}

}  // namespace tallyport
