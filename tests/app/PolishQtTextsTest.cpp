#include "app/PolishQtTexts.h"

#include "tests/common/QtPrinters.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

namespace tallyport {
namespace {

using namespace Qt::StringLiterals;

// The set-up installs Qt's translations, so the Polish texts are there to be found.
TEST(PolishQtTextsTest, QtsOwnTextsSpeakPolishWhileInstalled) {
    {
        const PolishQtTexts texts;
        ASSERT_TRUE(texts.installed());
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Anuluj");
        QFile missing(u"/nonexistent-folder/file"_s);
        EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
        EXPECT_EQ(missing.errorString(), u"Brak pliku lub katalogu");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel");
}

}  // namespace
}  // namespace tallyport
