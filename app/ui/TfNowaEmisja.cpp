/*
 * Builds the "Nowa edycja" dialog: an issue-number field with a hint, two period bounds, and
 * buttons. "&Zatwierdź" accepts and "&Anuluj" rejects. The bounds start at yesterday's period,
 * derived from the date passed in. The "Auto&data" button is created but kept hidden.
 */
#include "ui/TfNowaEmisja.h"

#include "app/DefaultPeriods.h"
#include "ui/PeriodBoundBox.h"
#include "ui/WindowFont.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tallyport {

using namespace Qt::StringLiterals;

TfNowaEmisja::TfNowaEmisja(QDate today, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_nrEmisji(new QLineEdit(this)),
      m_od(new PeriodBoundBox(u"&Od "_s, this)),
      m_do(new PeriodBoundBox(u"&Do"_s, this)),
      m_zatwierdz(new QPushButton(u"&Zatwierdź"_s, this)),
      m_anuluj(new QPushButton(u"&Anuluj"_s, this)) {
    setWindowTitle(u"Nowa edycja"_s);
    setFont(dialogFont());
    // Fixed at 630x174; the fixed-size hint also keeps the window system from offering a resize.
    setFixedSize(630, 174);

    auto* nrLabel = new QLabel(u"Nr emisji"_s, this);
    nrLabel->setBuddy(m_nrEmisji);
    auto* hint = new QLabel(
        u"Program automatycznie wygeneruje\nkolejny numer pole \"Nr.emisji\"\nnie bedzie wypełnione"_s,
        this);
    auto* autoData = new QPushButton(u"Auto&data"_s, this);
    // Not connected to anything; as a hidden widget it takes no room in the button column.
    autoData->hide();

    connect(m_zatwierdz, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_anuluj, &QPushButton::clicked, this, &QDialog::reject);

    auto* number = new QVBoxLayout;
    number->addWidget(nrLabel);
    number->addWidget(m_nrEmisji);
    number->addWidget(hint);
    number->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_zatwierdz);
    buttons->addWidget(m_anuluj);
    buttons->addWidget(autoData);
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setHorizontalSpacing(4);
    layout->addLayout(number, 0, 0);
    layout->addWidget(m_od, 0, 1);
    layout->addWidget(m_do, 0, 2);
    layout->addLayout(buttons, 0, 3);
    layout->setColumnStretch(0, 1);  // the hint's lines in full

    // The date is an argument and not read from the clock, so the preset depends only on the
    // caller's `today`.
    const Period yesterday = yesterdayPeriod(today);
    m_od->setMoment(yesterday.from);
    m_do->setMoment(yesterday.to);
}

}  // namespace tallyport
