// The canvas tools in the window: the tool menu, the tools toolbar and tool box, the
// option panel of each tool, and switching between them.

#include <QActionGroup>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/registry.hpp"
#include "gui/widgets/flow_layout.hpp"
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

void OrvanthWindow::Private::init_tools()
{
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
            QObject::connect(action, &QAction::triggered, parent, &gui::OrvanthWindow::tool_triggered);

            QWidget* button = tool->get_button();
            button->resize(16, 16);
            tools_layout->addWidget(button);

            QWidget* options = tool->get_settings_widget();
            tool_settings_widget->addWidget(options);

            if ( !first )
            {
                first = tool.get();
                action->setChecked(true);
            }
        }
        menu_tools->addSeparator();
        toolbar_tools->addSeparator();
    }

    tools::Event event = tool_event();
    for ( const auto& [group_id, group_tools] : tools::Registry::instance() )
    {
        for ( const auto& [priority, tool] : group_tools )
        {
            tool->retranslate();
            tool->initialize(event);
        }
    }

    switch_tool(first);
}

void OrvanthWindow::Private::retranslate_tools()
{
    for ( const auto& [group_id, group_tools] : tools::Registry::instance() )
        for ( const auto& [priority, tool] : group_tools )
            tool->retranslate();
}

void OrvanthWindow::Private::switch_tool(tools::Tool* tool)
{
    if ( !tool || tool == active_tool )
        return;

    tool->get_action()->setChecked(true);
    tool_settings_widget->setCurrentWidget(tool->get_settings_widget());
    canvas->document_scene()->set_active_tool(tool);
    canvas->set_active_tool(tool);
    active_tool = tool;
}

void OrvanthWindow::switch_tool(tools::Tool* tool)
{
    d->switch_tool(tool);
}

void OrvanthWindow::tool_triggered(bool checked)
{
    auto action = qobject_cast<QAction*>(sender());
    if ( checked && action )
        d->switch_tool(action->data().value<tools::Tool*>());
}

} // namespace orvanth::gui
