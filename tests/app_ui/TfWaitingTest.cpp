#include "ui/TfWaiting.h"

#include "tests/common/QtPrinters.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// A refused stop is said in place of the stage, and the news of publishing, which may come after
// it, does not hide it; the next run starts afresh.
TEST(TfWaitingTest, RefusedStopStaysInViewUntilTheNextRun) {
    TfWaiting waiting;
    waiting.start();
    EXPECT_EQ(waiting.stageLabel()->text(), u"Czytanie dokumentów...");
    waiting.requestCancel();
    waiting.showCancelRefused();
    waiting.showPhase(ExportPhase::Publishing);
    EXPECT_EQ(waiting.stageLabel()->text(),
              u"Plik eksportu jest już zapisany, eksportu nie można przerwać.");
    EXPECT_FALSE(waiting.cancelButton()->isEnabled());

    waiting.start();
    EXPECT_TRUE(waiting.cancelButton()->isEnabled());
    waiting.showPhase(ExportPhase::Publishing);
    EXPECT_EQ(waiting.stageLabel()->text(), u"Zapisywanie pliku eksportu...");
}

}  // namespace
}  // namespace tallyport
