#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Painting needs a GUI application; the tests run on the offscreen platform, also when the test
// list is read at build time.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
