#pragma once

#include <QDateTime>
#include <QGroupBox>

class QDateEdit;
class QTimeEdit;

namespace tallyport {

// One end of a period: a group with a date picker labelled "Data" and an up-down time picker
// labelled "Czas". The moment takes the date of the one and the time of day of the other. Each
// field is one Tab stop and takes its value typed with or without separators; the caption's
// accelerator focuses the date.
class PeriodBoundBox : public QGroupBox {
    Q_OBJECT

public:
    PeriodBoundBox(const QString& caption, QWidget* parent = nullptr);

    QDateTime moment() const;
    void setMoment(const QDateTime& moment);

    QDateEdit* dateEdit() const { return m_date; }
    QTimeEdit* timeEdit() const { return m_time; }

protected:
    bool event(QEvent* event) override;

private:
    QDateEdit* m_date;
    QTimeEdit* m_time;
};

}  // namespace tallyport
