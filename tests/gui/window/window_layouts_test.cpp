// The window's dock layouts: which one a screen size gets, what each one shows, and
// what is stored.

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QToolBar>

#include "gui/window/window_layouts.hpp"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// One free screen area and the layout it should get. The name labels the case in the test's name
// and in failure output.
struct ScreenCase
{
    const char* name;
    QSize available;
    gui::WindowLayout layout;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class LayoutForScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(LayoutForScreen, PicksByTheFreeArea)
{
    // Compared as integers so that a mismatch prints as plain numbers.
    EXPECT_EQ(int(gui::layout_for_screen(GetParam().available)), int(GetParam().layout));
}

// The cases sit close to the limits: 1920 wide is Wide at a height of 1080 but Medium at 1050, and
// a width of 1439 or a height of 899 is enough for Compact, however large the other side is.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutForScreen, ::testing::Values(
    ScreenCase{"full_hd", {1920, 1080}, gui::WindowLayout::Wide},
    ScreenCase{"full_hd_less_a_task_bar", {1920, 1050}, gui::WindowLayout::Medium},
    ScreenCase{"wide_enough_for_medium", {1600, 900}, gui::WindowLayout::Medium},
    ScreenCase{"one_pixel_too_narrow", {1439, 1200}, gui::WindowLayout::Compact},
    ScreenCase{"one_pixel_too_low", {2560, 899}, gui::WindowLayout::Compact}
), [](const auto& info) { return std::string(info.param.name); });

class WindowLayouts : public test::WindowFixture
{
protected:
    // isHidden tells whether the dock itself was hidden. isVisible would be false throughout, as
    // these tests don't show the window.
    bool shown(const char* dock) const { return !child<QDockWidget>(dock)->isHidden(); }
    int stored() const { return app::settings::get<int>(QStringLiteral("ui"), QStringLiteral("layout"), 0); }

    void TearDown() override
    {
        // Settings outlive the window, so the choice a test has stored is put back to 0, the value
        // for no choice yet.
        app::settings::set(QStringLiteral("ui"), QStringLiteral("layout"), 0);
        WindowFixture::TearDown();
    }
};

TEST_F(WindowLayouts, WideShowsTheTimelineLayersStylesAndToolOptionsAndIsStored)
{
    action("action_layout_wide")->trigger();
    EXPECT_EQ(stored(), 3);
    EXPECT_TRUE(action("action_layout_wide")->isChecked());
    for ( const char* dock : {"dock_timeline", "dock_properties", "dock_layers", "dock_gradients", "dock_colors",
                              "dock_stroke", "dock_undo", "dock_tool_options", "dock_align"} )
        EXPECT_TRUE(shown(dock)) << dock;
    // These seven and the nine above account for the window's sixteen docks, so a new dock needs a
    // place in one of the two lists.
    for ( const char* dock : {"dock_time_slider", "dock_assets", "dock_swatches", "dock_script_console", "dock_logs",
                              "dock_tools", "dock_snippets"} )
        EXPECT_FALSE(shown(dock)) << dock;
    EXPECT_EQ(window->dockWidgetArea(child<QDockWidget>("dock_colors")), Qt::RightDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(child<QDockWidget>("dock_layers")), Qt::BottomDockWidgetArea);
    // Tool options above the alignment, not tabbed with it.
    EXPECT_TRUE(window->tabifiedDockWidgets(child<QDockWidget>("dock_align")).isEmpty());
}

// Compact swaps the full timeline for the time slider and moves the four panels below to the
// right. The alignment dock, alone in its place in the wide layout, shares tabs here.
TEST_F(WindowLayouts, CompactShowsTheCompactTimelineAndOneRightHandGroup)
{
    action("action_layout_compact")->trigger();
    EXPECT_EQ(stored(), 5);
    EXPECT_TRUE(shown("dock_time_slider"));
    EXPECT_FALSE(shown("dock_timeline"));
    for ( const char* dock : {"dock_colors", "dock_stroke", "dock_layers", "dock_properties"} )
    {
        EXPECT_TRUE(shown(dock)) << dock;
        EXPECT_EQ(window->dockWidgetArea(child<QDockWidget>(dock)), Qt::RightDockWidgetArea) << dock;
    }
    EXPECT_FALSE(window->tabifiedDockWidgets(child<QDockWidget>("dock_align")).isEmpty());
}

// What is stored is the automatic choice itself, not the layout it picked for this screen.
TEST_F(WindowLayouts, AutomaticStoresTwoWithItsActionChecked)
{
    action("action_layout_automatic")->trigger();
    EXPECT_EQ(stored(), 2);
    EXPECT_TRUE(action("action_layout_automatic")->isChecked());
}

TEST_F(WindowLayouts, AStoredChoiceIsAppliedAtTheNextStart)
{
    action("action_layout_compact")->trigger();
    // The constructor reads the stored choice, so a second window made while the first still
    // exists stands in for the next start.
    gui::OrvanthWindow next(false, false);
    EXPECT_TRUE(next.findChild<QAction*>("action_layout_compact")->isChecked());
    EXPECT_FALSE(next.findChild<QDockWidget*>("dock_time_slider")->isHidden());
    // TearDown only looks after the fixture's own window, so this one's document is marked clean
    // by hand.
    next.document()->undo_stack().setClean();
}

TEST_F(WindowLayouts, AFreshSettingsFileGetsTheAutomaticChoiceAndStoresTwo)
{
    // The shared set-up stores -1, which means no layout at all. Only 0 stands for a settings file
    // without a choice.
    app::settings::set(QStringLiteral("ui"), QStringLiteral("layout"), 0);
    gui::OrvanthWindow next(false, false);
    EXPECT_TRUE(next.findChild<QAction*>("action_layout_automatic")->isChecked());
    EXPECT_EQ(stored(), 2);
    // The size of the test screen is not fixed, so the expected timeline is worked out with the
    // same function the automatic choice is tested against.
    QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    const char* shown_timeline = gui::layout_for_screen(available) == gui::WindowLayout::Compact
        ? "dock_time_slider" : "dock_timeline";
    EXPECT_FALSE(next.findChild<QDockWidget*>(shown_timeline)->isHidden());
    next.document()->undo_stack().setClean();
}

TEST_F(WindowLayouts, AnUnknownStoredValueAppliesNothingAndChecksNothing)
{
    app::settings::set(QStringLiteral("ui"), QStringLiteral("layout"), 7);
    gui::OrvanthWindow next(false, false);
    for ( auto layout : next.findChild<QMenu*>("menu_layout")->actions() )
        EXPECT_FALSE(layout->isChecked()) << layout->objectName().toStdString();
    // The unknown value stays as it was and is not replaced by the automatic choice.
    EXPECT_EQ(stored(), 7);
}

// The logs dock is hidden in the wide layout and shown by hand before closing, so its return
// proves that the saved state came back and not a built-in layout.
TEST_F(WindowLayouts, CustomBringsBackTheStateSavedAtClose)
{
    action("action_layout_wide")->trigger();
    child<QDockWidget>("dock_logs")->show();
    window->close();
    // No layout at the next start: the docks stay as the form puts them.
    app::settings::set(QStringLiteral("ui"), QStringLiteral("layout"), -1);
    // The new window is constructed before the assignment destroys the old one, so the state has
    // to be stored by close() and not by the destructor.
    window = std::make_unique<gui::OrvanthWindow>(false, false);
    ASSERT_TRUE(child<QDockWidget>("dock_logs")->isVisibleTo(window.get()));
    // The compact layout hides the logs dock again. Without this step the dock would already be
    // showing and the custom action would prove nothing.
    action("action_layout_compact")->trigger();
    ASSERT_FALSE(shown("dock_logs"));
    action("action_layout_custom")->trigger();
    EXPECT_TRUE(shown("dock_logs"));
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(child<QToolBar>("toolbar_node")->isHidden());
}

} // namespace
