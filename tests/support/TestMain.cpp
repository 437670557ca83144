// The main of every test program: a headless application, configuration and
// state folders of the test's own, and a scripted answerer, so no test ever
// touches the developer's settings or blocks on a window.

#include "TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::TestEnvironment environment;
    return RUN_ALL_TESTS();
}
