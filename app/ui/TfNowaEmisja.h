#pragma once

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tallyport {

class PeriodBoundBox;

// The issue dialog: a new issue's number and period, preset to the whole of yesterday. It
// stores nothing: every export uses the issue number "1".
class TfNowaEmisja final : public QDialog {
    Q_OBJECT

public:
    explicit TfNowaEmisja(QDate today = QDate::currentDate(), QWidget* parent = nullptr);

    QLineEdit* eNrEmisji() const { return m_nrEmisji; }
    PeriodBoundBox* gbOd() const { return m_od; }
    PeriodBoundBox* gbDo() const { return m_do; }
    QPushButton* bZatwierdz() const { return m_zatwierdz; }
    QPushButton* bAnuluj() const { return m_anuluj; }

private:
    QLineEdit* m_nrEmisji;
    PeriodBoundBox* m_od;
    PeriodBoundBox* m_do;
    QPushButton* m_zatwierdz;
    QPushButton* m_anuluj;
};

}  // namespace tallyport
