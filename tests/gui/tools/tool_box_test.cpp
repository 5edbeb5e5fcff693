// The tools in the window: one action per registered tool in the tool menu and toolbar,
// each with its own shortcut, a toolbox button and an option panel that follow the switch.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/rectangle_tool.hpp"
#include "gui/tools/registry.hpp"
#include "gui/tools/select_tool.hpp"
#include "gui/widgets/canvas.hpp"
#include "../window/window_fixture.hpp"

using namespace orvanth;

namespace {

// Flattens the registry's groups into one list. The pointers are borrowed: the registry keeps the
// tools, which therefore outlive any single window.
std::vector<gui::tools::Tool*> registered_tools()
{
    std::vector<gui::tools::Tool*> tools;
    for ( const auto& [group, group_tools] : gui::tools::Registry::instance() )
        for ( const auto& [priority, tool] : group_tools )
            tools.push_back(tool.get());
    return tools;
}

TEST(ToolBox, EveryToolHasAnActionWithAShortcutOfItsOwn)
{
    test::prepare_window_environment();
    // Built before the loop, because the tools' actions are tied to the window.
    gui::OrvanthWindow window(false, false);
    auto menu = window.findChild<QMenu*>("menu_tools");
    ASSERT_TRUE(menu);

    QStringList shortcuts;
    for ( auto tool : registered_tools() )
    {
        QAction* action = tool->get_action();
        EXPECT_TRUE(menu->actions().contains(action)) << tool->id().toStdString();
        EXPECT_EQ(action->text(), tool->name());
        EXPECT_FALSE(action->shortcut().isEmpty()) << tool->id().toStdString();
        shortcuts.push_back(action->shortcut().toString());
    }
    // Counting starts once all shortcuts are collected, so a shared one counts 2 and is reported
    // for each tool that has it.
    for ( const auto& shortcut : shortcuts )
        EXPECT_EQ(shortcuts.count(shortcut), 1) << shortcut.toStdString();
}

TEST(ToolBox, TriggeringAToolSwitchesCanvasSceneAndOptionPanel)
{
    test::prepare_window_environment();
    gui::OrvanthWindow window(false, false);
    auto canvas = window.findChild<gui::Canvas*>("canvas");
    auto panels = window.findChild<QStackedWidget*>("tool_settings_widget");
    auto select = gui::tools::SelectTool::autoreg.tool();
    auto rectangle = gui::tools::RectangleTool::autoreg.tool();
    ASSERT_TRUE(canvas && panels);
    // The select tool is active from the start, without any trigger.
    EXPECT_TRUE(select->get_action()->isChecked());
    EXPECT_EQ(canvas->document_scene()->active_tool(), select);

    // Triggering the action must reach the scene, the option panel, the checked state and the
    // cursor alike.
    rectangle->get_action()->trigger();
    EXPECT_EQ(canvas->document_scene()->active_tool(), rectangle);
    EXPECT_EQ(panels->currentWidget(), rectangle->get_settings_widget());
    EXPECT_FALSE(select->get_action()->isChecked());
    EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);

    window.switch_tool(select);
    EXPECT_TRUE(select->get_action()->isChecked());
    EXPECT_EQ(panels->currentWidget(), select->get_settings_widget());
    // A null tool is ignored and leaves the select tool active.
    window.switch_tool(nullptr);
    EXPECT_EQ(canvas->document_scene()->active_tool(), select);
}

TEST(ToolBox, ASecondWindowGetsActionsOfItsOwn)
{
    test::prepare_window_environment();
    {
        // Destroyed at the end of this block, along with the actions it is parent to, while the
        // tools live on. Each tool then needs a new action for the second window; holding on to
        // the old one would leave a dangling pointer.
        gui::OrvanthWindow first(false, false);
    }
    gui::OrvanthWindow second(false, false);
    auto rectangle = gui::tools::RectangleTool::autoreg.tool();
    EXPECT_EQ(rectangle->get_action()->parent(), &second);
    rectangle->get_action()->trigger();
    EXPECT_EQ(second.findChild<gui::Canvas*>("canvas")->document_scene()->active_tool(), rectangle);
}

// The buttons in the Tools dock of a shown window, at the dock's first width and two
// others: square, no smaller than the narrowest item, inside the dock.
TEST(ToolBox, ButtonsInTheDockAreSquareAtEveryWidth)
{
    test::prepare_window_environment();
    gui::OrvanthWindow window(false, false);
    window.resize(1400, 900);
    window.show();
    // Layout sizes can be relied on only once the window is really on display.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto dock = window.findChild<QDockWidget*>("dock_tools");
    ASSERT_TRUE(dock);

    // Zero stands for the width the dock opens with: the resize is skipped for it.
    for ( int width : {0, 120, 260} )
    {
        if ( width )
            window.resizeDocks({dock}, {width}, Qt::Horizontal);
        // Handling one layout event can queue another, so several rounds let the dock settle
        // before it is measured.
        for ( int i = 0; i < 5; i++ )
            QCoreApplication::processEvents();
        const QRect inside = dock->widget()->rect();
        for ( auto tool : registered_tools() )
        {
            QWidget* button = tool->get_button();
            // Fatal, because mapTo below requires the dock's widget to be an ancestor of the
            // button, which a button in another window cannot satisfy.
            ASSERT_EQ(button->window(), &window) << tool->id().toStdString();
            // Expressed in the coordinates of the dock's widget, whatever containers lie between,
            // so it can be compared directly with that widget's own rectangle.
            const QRect geometry(button->mapTo(dock->widget(), QPoint(0, 0)), button->size());
            EXPECT_EQ(geometry.width(), geometry.height()) << tool->id().toStdString() << " at " << width;
            EXPECT_GE(geometry.width(), 32) << tool->id().toStdString() << " at " << width;
            EXPECT_TRUE(inside.contains(geometry)) << tool->id().toStdString() << " at " << width;
        }
    }
}

} // namespace
