// Entry of the editor's tests: the editor's application object over the
// offscreen platform, with settings and logs in a scratch data folder.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "gui/orvanth_app.hpp"
#include "support/run_all_tests.hpp"

int main(int argc, char** argv)
{
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    orvanth::gui::OrvanthApp app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return orvanth::test::run_all_tests();
}
