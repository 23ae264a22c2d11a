#include "tests/common/QtPrinters.h"
#include "ui/TfStartLog.h"

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

TEST(TfStartLogTest, WritesLinesAndPaddedPieces) {
    TfStartLog log(false);
    EXPECT_EQ(log.windowTitle(), u"Start aplikacji");
    EXPECT_TRUE(log.windowFlags().testFlag(Qt::FramelessWindowHint));
    log.Show();
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(log.size(), QSize(900, 297));

    log.Write(u"Startuje 1 ... "_s);
    log.WriteLn(u"OK"_s);
    log.WriteLn(u"Koniec"_s);
    EXPECT_EQ(log.text(), u"Startuje 1 ... "_s.leftJustified(66) + u"OK\nKoniec\n"_s);

    log.Close();
    EXPECT_FALSE(log.isVisible());
    log.Show(StartLogHeight::ThreeQuarters);
    EXPECT_EQ(log.height(), 297 * 3 / 4);
}

TEST(TfStartLogTest, HiddenStaysOutOfSightButKeepsTheLines) {
    TfStartLog log(true);
    log.Show();
    log.WriteLn(u"Łączenie z serwerem bazy danych"_s);
    EXPECT_FALSE(log.isVisible());
    EXPECT_TRUE(log.text().startsWith(u"Łączenie"));
}

}  // namespace
}  // namespace tallyport
