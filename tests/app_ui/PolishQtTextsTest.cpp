#include "ui/PolishQtTexts.h"

#include "tests/common/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The set-up installs Qt's translations, so the Polish texts are there to be found.
TEST(PolishQtTextsTest, QtsOwnButtonsSpeakPolishWhileInstalled) {
    {
        const PolishQtTexts texts;
        ASSERT_TRUE(texts.installed());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Anuluj");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel");
}

}  // namespace
}  // namespace tallyport
