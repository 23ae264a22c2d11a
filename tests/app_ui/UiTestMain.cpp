#include <QApplication>

#include <gtest/gtest.h>

// The windows need a QApplication; this main takes the place of the common one. Without a
// display the windows are drawn off screen (also when the tests are listed at build time).
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
