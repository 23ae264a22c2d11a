#include "ui/PeriodBoundBox.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QTimeEdit>

namespace tallyport {

using namespace Qt::StringLiterals;

PeriodBoundBox::PeriodBoundBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_date(new QDateEdit(this)), m_time(new QTimeEdit(this)) {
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

}  // namespace tallyport
