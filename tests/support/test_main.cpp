// Common entry of every test executable: a headless QApplication, then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/run_all_tests.hpp"

int main(int argc, char** argv)
{
    // Test discovery runs the executables outside CTest's environment: never need a display.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return orvanth::test::run_all_tests();
}
