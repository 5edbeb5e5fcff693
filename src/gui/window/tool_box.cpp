// The canvas tools in the window: the tool menu, the tools toolbar and tool box, the
// option panel of each tool, and switching between them.

#include <QActionGroup>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/edit_tool.hpp"
#include "gui/tools/registry.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/flow_layout.hpp"
#include "gui/widgets/shape_style_preview_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

tools::Event OrvanthWindow::Private::tool_event() const
{
    tools::Event event;
    event.view = canvas;
    event.scene = canvas->document_scene();
    event.window = parent;
    return event;
}

// Goes through the registry twice. The first pass puts each tool's action, button and option page
// into the window; the second initializes the tools, once the toolbars, the per-tool lists and the
// node actions are ready. The first tool becomes active last of all.
void OrvanthWindow::Private::init_tools()
{
    // Exclusive, so checking one tool's action unchecks the previous one. switch_tool relies on
    // this and never unchecks an action itself.
    auto group = new QActionGroup(parent);
    group->setExclusive(true);
    // The buttons flow in rows of three that reflow with the dock's width.
    tools_layout = new FlowLayout(3, 32, 80, nullptr);
    dock_tools_layout_parent->insertLayout(0, tools_layout);
    tools::Tool* first = nullptr;

    for ( const auto& [group_id, group_tools] : tools::Registry::instance() )
    {
        for ( const auto& [priority, tool] : group_tools )
        {
            QAction* action = tool->get_action();
            action->setParent(parent);
            menu_tools->addAction(action);
            group->addAction(action);
            toolbar_tools->addAction(action);
            // Follows triggered, which a user's click emits and setChecked() does not. Code can
            // therefore check an action without coming back through tool_triggered.
            QObject::connect(action, &QAction::triggered, parent, &gui::OrvanthWindow::tool_triggered);

            QWidget* button = tool->get_button();
            button->resize(16, 16);
            tools_layout->addWidget(button);

            QWidget* options = tool->get_settings_widget();
            // A stacked widget takes the size hints of its hidden pages into account as well. Each
            // page starts out ignored, and switch_tool gives the active one its size back.
            options->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            tool_settings_widget->addWidget(options);

            // Checking the action does not activate the tool: `active_tool` is set only by the
            // switch_tool call at the end.
            if ( !first )
            {
                first = tool.get();
                action->setChecked(true);
            }
        }
        menu_tools->addSeparator();
        toolbar_tools->addSeparator();
    }

    // Both "Del" actions share the key: only the active tool's one may be enabled.
    toolbar_node->hide();
    toolbar_node->setEnabled(false);
    // Keyed by tool id and read by switch_tool, which enables these for the tool coming in and
    // disables them for the one going out. Tools without an entry simply get an empty list.
    tool_actions[QStringLiteral("select")] = {action_delete};
    tool_widgets[QStringLiteral("edit")] = {toolbar_node};
    tool_actions[QStringLiteral("edit")] = {
        action_node_remove, action_node_type_corner, action_node_type_smooth, action_node_type_symmetric,
        action_segment_lines, action_segment_curve, action_node_add, action_node_dissolve,
    };
    // The first switch has no outgoing tool whose actions it could disable, so both lists have to
    // start disabled.
    for ( QAction* action : tool_actions[QStringLiteral("select")] )
        action->setEnabled(false);
    for ( QAction* action : tool_actions[QStringLiteral("edit")] )
        action->setEnabled(false);
    connect_node_actions();

    tools::Event event = tool_event();
    for ( const auto& [group_id, group_tools] : tools::Registry::instance() )
    {
        for ( const auto& [priority, tool] : group_tools )
        {
            tool->retranslate();
            tool->initialize(event);
        }
    }

    // With an empty registry `first` is still null, and switch_tool ignores it.
    switch_tool(first);
}

void OrvanthWindow::Private::retranslate_tools()
{
    for ( const auto& [group_id, group_tools] : tools::Registry::instance() )
        for ( const auto& [priority, tool] : group_tools )
            tool->retranslate();
}

// Wires the node toolbar to the edit tool, found by its id. Without a registered tool of that type
// nothing is connected. The tool is the receiver or context of the action connections, so they end
// with it.
void OrvanthWindow::Private::connect_node_actions()
{
    auto edit = qobject_cast<tools::EditTool*>(tools::Registry::instance().tool(QStringLiteral("edit")));
    if ( !edit )
        return;

    const std::pair<QAction*, math::bezier::PointType> types[] = {
        {action_node_type_corner, math::bezier::Corner},
        {action_node_type_smooth, math::bezier::Smooth},
        {action_node_type_symmetric, math::bezier::Symmetrical},
    };
    // `type = type` makes a copy for the lambda: a structured binding cannot be captured by name
    // in C++17, and the array it refers to is gone when this method returns.
    for ( const auto& [action, type] : types )
        QObject::connect(action, &QAction::triggered, edit, [edit, type = type] { edit->selection_set_vertex_type(type); });
    QObject::connect(action_node_remove, &QAction::triggered, edit, &tools::EditTool::selection_delete);
    QObject::connect(action_segment_lines, &QAction::triggered, edit, &tools::EditTool::selection_straighten);
    QObject::connect(action_segment_curve, &QAction::triggered, edit, &tools::EditTool::selection_curve);
    QObject::connect(action_node_add, &QAction::triggered, edit, &tools::EditTool::add_point_mode);
    QObject::connect(action_node_dissolve, &QAction::triggered, edit, &tools::EditTool::selection_dissolve);
    // The stop is sent to both the fill and the stroke panel.
    QObject::connect(edit, &tools::EditTool::gradient_stop_changed, fill_style_widget,
                     &FillStyleWidget::set_gradient_stop);
    QObject::connect(edit, &tools::EditTool::gradient_stop_changed, stroke_style_widget,
                     &StrokeStyleWidget::set_gradient_stop);
}

// Moves the window from one tool to another: the action is checked, the old tool's widgets and
// actions are turned off, the new one's are turned on, and then the scene, the canvas and the
// option page follow. Null or the tool already active changes nothing.
void OrvanthWindow::Private::switch_tool(tools::Tool* tool)
{
    if ( !tool || tool == active_tool )
        return;

    // Needed when the switch comes from code; after a click the action is already checked.
    if ( !tool->get_action()->isChecked() )
        tool->get_action()->setChecked(true);
    if ( active_tool )
    {
        // The outgoing tool is turned off before the incoming one is turned on, so two actions
        // sharing a key are not enabled together. From "select" to "edit", `action_delete` is
        // disabled first, then `toolbar_node` appears and the eight node actions are enabled. An
        // item listed for both tools would also end up on.
        for ( QWidget* widget : tool_widgets[active_tool->id()] )
        {
            widget->hide();
            widget->setEnabled(false);
        }
        for ( QAction* action : tool_actions[active_tool->id()] )
            action->setEnabled(false);
    }
    for ( QWidget* widget : tool_widgets[tool->id()] )
    {
        widget->show();
        widget->setEnabled(true);
    }
    for ( QAction* action : tool_actions[tool->id()] )
        action->setEnabled(true);

    active_tool = tool;
    canvas->document_scene()->set_active_tool(tool);
    canvas->set_active_tool(tool);

    // Only the shown page claims room in the tool options dock.
    if ( QWidget* shown = tool_settings_widget->currentWidget() )
        shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Set after the previous page was told to give up its room, so a page that stays current still
    // ends with its preferred size.
    tool->get_settings_widget()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tool_settings_widget->setCurrentWidget(tool->get_settings_widget());

    // Drawing and shape tools give new shapes plain colours, which the preview then shows.
    if ( (tool->group() == 1 || tool->group() == 2) && widget_current_style )
        widget_current_style->clear_gradients();
}

void OrvanthWindow::switch_tool(tools::Tool* tool)
{
    d->switch_tool(tool);
}

void OrvanthWindow::tool_triggered(bool checked)
{
    // sender() is only meaningful while a signal is being delivered, so this slot is not for
    // direct calls. If the action's data holds no tool, value() gives null, which switch_tool
    // ignores. Clicking the active tool again stops there as well.
    auto action = qobject_cast<QAction*>(sender());
    if ( checked && action )
        d->switch_tool(action->data().value<tools::Tool*>());
}

} // namespace orvanth::gui
