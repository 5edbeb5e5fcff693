// The window's layouts on real X screens: a fresh settings file chooses wide, medium or
// compact by the screen's size and stores the automatic choice; an arrangement changed
// before quitting comes back at the next start; the wide layout on a smaller screen
// keeps the window, and the dialogs it opens, on that screen.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "io/registration.hpp"
#include "real_window_support.hpp"

using namespace orvanth;

namespace {

QString settings_path(const QTemporaryDir& scratch)
{
    return scratch.filePath(QStringLiteral("home/data/orvanth/orvanth/settings.ini"));
}

/// A fresh settings file: no layout chosen yet, and no start-up dialog.
constexpr const char* fresh_settings = "[ui]\nlayout=0\nstartup_dialog=false\n";

struct ScreenCase
{
    const char* name;
    const char* screen;
    /// The size the chosen layout gives the window.
    QSize window;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class WindowLayoutOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowLayoutOnScreen, AFreshStartChoosesByTheScreenAndStoresAutomatic)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    const ScreenCase& screen = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(test::write_settings(scratch.path(), fresh_settings));

    test::ScriptRun run = test::run_script_on_screen(QString::fromLatin1(screen.screen), "window_layouts.sh",
        scratch.path(), test::screenshot_dir(QStringLiteral("window_layouts")), {QString::fromLatin1(screen.name)});
    std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"CLOSED 0"}));
    QList<double> size = test::tagged_numbers(run.output, QStringLiteral("GEOMETRY"));
    ASSERT_EQ(size.size(), 2) << output;
    EXPECT_EQ(QSize(int(size[0]), int(size[1])), screen.window) << output;

    QSettings settings(settings_path(scratch), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("ui/layout")).toInt(), 2) << output;
}

// Wide is 1920 x 1080, medium 1440 x 900, compact 1366 x 768.
INSTANTIATE_TEST_SUITE_P(Screens, WindowLayoutOnScreen, ::testing::Values(
    ScreenCase{"full_hd_wide", "1920x1080", {1920, 1080}},
    ScreenCase{"too_low_for_wide_medium", "1920x1050", {1440, 900}},
    ScreenCase{"just_medium", "1600x900", {1440, 900}},
    ScreenCase{"too_narrow_for_medium_compact", "1439x1200", {1366, 768}},
    ScreenCase{"too_low_for_medium_compact", "2560x899", {1366, 768}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(RealWindow, TheWideLayoutAndTheFontDialogFitASmallerScreen)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    if ( QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty() )
        GTEST_SKIP() << "python3, which finds the timeline's header on the screenshots, is not installed; skipping";
    io::register_builtin_formats();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // Wide chosen before, as View > Layout > Wide stores it.
    ASSERT_TRUE(test::write_settings(scratch.path(), "[ui]\nlayout=3\nstartup_dialog=false\n"));
    ASSERT_TRUE(test::write_red_square(scratch.filePath(QStringLiteral("box.rawr")), QPointF(256, 256), 100,
                                       QStringLiteral("Box"), QColor(255, 0, 0)));

    test::ScriptRun run = test::run_script("wide_timeline.sh", scratch.path(),
                                           test::screenshot_dir(QStringLiteral("wide_timeline")));
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(run, {"TREE", "CLOSED 0"}));
    const QRect screen(0, 0, 1600, 1000);
    QList<double> size = test::tagged_numbers(run.output, QStringLiteral("GEOMETRY"));
    ASSERT_EQ(size.size(), 2) << output;
    EXPECT_LE(size[0], screen.width()) << output;
    EXPECT_LE(size[1], screen.height()) << output;
    QList<double> font = test::tagged_numbers(run.output, QStringLiteral("FONT"));
    ASSERT_EQ(font.size(), 4) << output;
    EXPECT_TRUE(screen.contains(QRect(int(font[0]), int(font[1]), int(font[2]), int(font[3])))) << output;
    QSettings settings(settings_path(scratch), QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("ui/layout")).toInt(), 3) << output;
}

TEST(RealWindow, AnArrangementChangedBeforeQuittingComesBackAtTheNextStart)
{
    if ( test::x_tools_missing() )
        GTEST_SKIP() << test::x_tools_skip_message;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    ASSERT_TRUE(test::write_settings(scratch.path(), fresh_settings));
    const QString shots = test::screenshot_dir(QStringLiteral("window_layouts"));
    // What the first close saves: the docks, the geometry and the timeline's splitter.
    const QStringList keys{QStringLiteral("ui/window_state"), QStringLiteral("ui/window_geometry"),
                           QStringLiteral("ui/timeline_splitter")};
    const QString docks = QStringLiteral("ui/window_state");

    test::ScriptRun first = test::run_script_on_screen(QStringLiteral("1600x900"), "window_layouts.sh",
        scratch.path(), shots, {QStringLiteral("restore_first"), QStringLiteral("change")});
    std::string output = first.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(first, {"CLOSED 0"}));
    QList<double> changed = test::tagged_numbers(first.output, QStringLiteral("CHANGED"));
    ASSERT_EQ(changed.size(), 2) << output;
    std::map<QString, QByteArray> saved;
    {
        QSettings settings(settings_path(scratch), QSettings::IniFormat);
        for ( const QString& key : keys )
        {
            saved[key] = settings.value(key).toByteArray();
            EXPECT_FALSE(saved[key].isEmpty()) << key.toStdString() << "\n" << output;
        }
    }

    test::ScriptRun second = test::run_script_on_screen(QStringLiteral("1600x900"), "window_layouts.sh",
        scratch.path(), shots, {QStringLiteral("restore_second")});
    output += second.output.toStdString();
    ASSERT_TRUE(test::ran_and_printed(second));
    // The saved geometry wins over the medium layout's 1440 x 900.
    QList<double> size = test::tagged_numbers(second.output, QStringLiteral("GEOMETRY"));
    ASSERT_EQ(size.size(), 2) << output;
    EXPECT_EQ(QSize(int(size[0]), int(size[1])), QSize(int(changed[0]), int(changed[1]))) << output;

    // The docks came back as the first run left them, so the restart saved them again
    // unchanged. The geometry's bytes are not compared: without a window manager the
    // restored window moves down by a guessed frame; its size is what must come back.
    QSettings settings(settings_path(scratch), QSettings::IniFormat);
    EXPECT_EQ(settings.value(docks).toByteArray(), saved[docks]) << output;
    EXPECT_EQ(settings.value(QStringLiteral("ui/layout")).toInt(), 2) << output;
}

} // namespace
