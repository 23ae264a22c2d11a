#include "tests/common/QtPrinters.h"
#include "ui/PeriodBoundBox.h"
#include "ui/TfNowaEmisja.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(TfNowaEmisjaTest, PresetsTheWholeOfYesterdayAndClosesWithTheButtons) {
    TfNowaEmisja dialog(QDate(2026, 3, 1));
    EXPECT_EQ(dialog.windowTitle(), u"Nowa edycja");
    EXPECT_EQ(dialog.size(), QSize(630, 174));
    EXPECT_TRUE(dialog.eNrEmisji()->text().isEmpty());
    EXPECT_EQ(dialog.gbOd()->moment(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
    EXPECT_EQ(dialog.gbDo()->moment(), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 999)));
    EXPECT_EQ(dialog.gbOd()->title(), u"&Od ");
    EXPECT_EQ(dialog.gbDo()->title(), u"&Do");

    dialog.open();
    dialog.bZatwierdz()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.open();
    dialog.bAnuluj()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace tallyport
