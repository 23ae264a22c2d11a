#include "ui/PeriodBoundBox.h"

#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QTimeEdit>

namespace tallyport {

using namespace Qt::StringLiterals;

namespace {

// A date or time field that Tab leaves as a whole, as a desktop user expects, instead of
// stepping through its sections; the arrow keys still move between them.
template <class Edit>
class OneTabStop final : public Edit {
public:
    using Edit::Edit;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace

PeriodBoundBox::PeriodBoundBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent),
      m_date(new OneTabStop<QDateEdit>(this)),
      m_time(new OneTabStop<QTimeEdit>(this)) {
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
