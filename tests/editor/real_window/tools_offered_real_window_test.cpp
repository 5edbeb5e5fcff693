// The tools the window offers, counted on screenshots of the program itself: the tools
// register themselves from files that nothing else refers to, which a link can leave out
// while every test that names the tool classes still passes.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "real_window_support.hpp"

using namespace orvanth;

namespace {

TEST(RealWindow, TheToolBoxToolbarAndToolsMenuOfferAllTenTools)
{
    if ( const char* missing = test::square_tools_missing() )
        GTEST_SKIP() << missing;
    if ( QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty() )
        GTEST_SKIP() << "xwininfo, which finds the menu on screen, is not installed (scripts/setup.sh installs it); skipping";

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    test::ScriptRun run = test::run_script("tools_offered.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("tools_offered")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"CLOSED 0"}));

    // Select, edit, pen, freehand, rectangle, ellipse, star, text, colour picker and fill,
    // in rows of three: four in the first column, three in the others.
    EXPECT_EQ(test::tagged_numbers(run.output, QStringLiteral("TOOLBOX")), (QList<double>{4, 3, 3})) << output;
    EXPECT_EQ(test::tagged_numbers(run.output, QStringLiteral("TOOLBAR")), QList<double>{10}) << output;
    EXPECT_EQ(test::tagged_numbers(run.output, QStringLiteral("MENU")), QList<double>{10}) << output;
}

} // namespace
