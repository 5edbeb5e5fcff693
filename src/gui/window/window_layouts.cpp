// The window's three built-in dock arrangements (wide, medium and compact), the
// automatic choice among them by screen size, and the custom one saved at close.

#include "gui/window/window_layouts.hpp"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>

#include "app/settings/settings.hpp"
#include "gui/widgets/screen_fit.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

namespace {

const QString group_ui = QStringLiteral("ui");
const QString key_layout = QStringLiteral("layout");

// Remembers the layout in the settings and ticks its action. setChecked() does not emit
// triggered(), so the tick does not run layout_update() again. When several calls follow one
// another, the last one wins, which layout_auto() and the Custom case at startup rely on.
void store_layout(WindowLayout layout, QAction* action)
{
    app::settings::set(group_ui, key_layout, int(layout));
    action->setChecked(true);
}

} // namespace

// Both sides must reach a step's limits: 1920x1080 is Wide, 1920x1079 drops to Medium and 1440x899
// to Compact. The caller passes the area without task bars, so a 1920x1080 screen with a 40 pixel
// bar counts as 1920x1040 and gets Medium.
WindowLayout layout_for_screen(const QSize& available)
{
    if ( available.width() >= 1920 && available.height() >= 1080 )
        return WindowLayout::Wide;
    if ( available.width() >= 1440 && available.height() >= 900 )
        return WindowLayout::Medium;
    return WindowLayout::Compact;
}

void OrvanthWindow::Private::init_layouts()
{
    for ( QAction* action : {action_layout_custom, action_layout_automatic, action_layout_wide,
                             action_layout_medium, action_layout_compact} )
    {
        // Comes before any layout is applied, because applying one ticks its action and an action
        // has to be checkable to show that.
        action->setCheckable(true);
        QObject::connect(action, &QAction::triggered, parent, [this] { layout_update(); });
    }

    // A layout the user chose before comes back; a fresh settings file (0) gets the
    // one that suits the screen. Any other value leaves the docks as the form put them.
    switch ( app::settings::get<int>(group_ui, key_layout, 0) )
    {
        // layout_auto() lays the docks out but also stores Automatic, so Custom is stored again
        // afterwards; otherwise the user's choice would be lost at the next start.
        case int(WindowLayout::Custom):
            layout_auto();
            store_layout(WindowLayout::Custom, action_layout_custom);
            break;
        case 0:
        case int(WindowLayout::Automatic): layout_auto(); break;
        case int(WindowLayout::Wide): layout_wide(); break;
        case int(WindowLayout::Medium): layout_medium(); break;
        case int(WindowLayout::Compact): layout_compact(); break;
        default: break;
    }
}

// Qt moves the tick before it emits triggered(), so the ticks already show the new choice. This
// needs the layout actions to be mutually exclusive: with two ticked, the earlier test would win,
// for example wide over medium.
void OrvanthWindow::Private::layout_update()
{
    if ( action_layout_wide->isChecked() )
        layout_wide();
    else if ( action_layout_compact->isChecked() )
        layout_compact();
    else if ( action_layout_custom->isChecked() )
        layout_custom();
    else if ( action_layout_medium->isChecked() )
        layout_medium();
    else
        layout_auto();
}

void OrvanthWindow::Private::layout_auto()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size stays invalid (-1 by -1), which layout_for_screen()
    // answers with Compact.
    QSize available = screen ? screen->availableGeometry().size() : QSize();
    switch ( layout_for_screen(available) )
    {
        case WindowLayout::Wide: layout_wide(); break;
        case WindowLayout::Medium: layout_medium(); break;
        default: layout_compact(); break;
    }
    // Must stay last: the layout applied above has just stored itself, and leaving that in place
    // would pin its size instead of measuring the screen again at the next start.
    store_layout(WindowLayout::Automatic, action_layout_automatic);
}

void OrvanthWindow::Private::layout_wide_or_medium(bool wide)
{
    auto window = parent;
    window->addDockWidget(Qt::BottomDockWidgetArea, dock_timeline);
    // Chained calls, each naming the dock added before, put all five docks into one tab group;
    // raise() then picks the tab in front.
    window->tabifyDockWidget(dock_timeline, dock_properties);
    window->tabifyDockWidget(dock_properties, dock_script_console);
    window->tabifyDockWidget(dock_script_console, dock_logs);
    window->tabifyDockWidget(dock_logs, dock_time_slider);
    dock_timeline->raise();
    dock_time_slider->hide();
    dock_timeline->show();
    dock_properties->show();

    window->addDockWidget(Qt::BottomDockWidgetArea, dock_snippets);

    window->addDockWidget(Qt::BottomDockWidgetArea, dock_layers);
    window->tabifyDockWidget(dock_layers, dock_gradients);
    window->tabifyDockWidget(dock_gradients, dock_swatches);
    window->tabifyDockWidget(dock_swatches, dock_assets);
    dock_gradients->raise();
    dock_gradients->show();
    dock_assets->hide();
    dock_swatches->hide();
    dock_layers->show();

    window->addDockWidget(Qt::RightDockWidgetArea, dock_colors);
    window->tabifyDockWidget(dock_colors, dock_stroke);
    window->tabifyDockWidget(dock_stroke, dock_undo);
    dock_colors->raise();
    dock_colors->show();
    dock_stroke->show();
    dock_undo->show();

    window->addDockWidget(Qt::LeftDockWidgetArea, dock_tools);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock_tool_options);
    // The wide layout gives the align dock a place of its own in the left area; the medium one
    // saves that height by tabbing it with the tool options.
    if ( wide )
    {
        window->addDockWidget(Qt::LeftDockWidgetArea, dock_align);
    }
    else
    {
        window->tabifyDockWidget(dock_tool_options, dock_align);
        dock_tool_options->raise();
    }
    dock_tool_options->show();
    dock_align->show();

    window->resizeDocks({dock_snippets, dock_layers, dock_tools}, {1, 1, 200}, Qt::Horizontal);
    // resizeDocks() treats the sizes as weights within the docks' limits, so 1, 1 and 4000 press
    // the first two towards their minimum height.
    window->resizeDocks({dock_tool_options, dock_align, dock_tools}, {1, 1, 4000}, Qt::Vertical);
    window->resizeDocks({dock_timeline}, {wide ? 360 : 300}, Qt::Vertical);
    // A hidden dock keeps its place in the layout, so these four reappear where they were put
    // above when the user shows them.
    for ( QDockWidget* dock : {dock_script_console, dock_logs, dock_tools, dock_snippets} )
        dock->hide();
    // A layout chosen by hand on a smaller screen still keeps every dock on it.
    resize_within_screen(window, wide ? QSize(1920, 1080) : QSize(1440, 900));
}

void OrvanthWindow::Private::layout_wide()
{
    layout_wide_or_medium(true);
    store_layout(WindowLayout::Wide, action_layout_wide);
}

void OrvanthWindow::Private::layout_medium()
{
    layout_wide_or_medium(false);
    store_layout(WindowLayout::Medium, action_layout_medium);
}

void OrvanthWindow::Private::layout_compact()
{
    auto window = parent;
    window->addDockWidget(Qt::BottomDockWidgetArea, dock_time_slider);
    window->tabifyDockWidget(dock_time_slider, dock_timeline);
    window->tabifyDockWidget(dock_timeline, dock_script_console);
    window->tabifyDockWidget(dock_script_console, dock_logs);
    dock_time_slider->raise();
    dock_time_slider->show();
    dock_timeline->hide();
    dock_logs->hide();

    window->addDockWidget(Qt::BottomDockWidgetArea, dock_snippets);

    window->addDockWidget(Qt::RightDockWidgetArea, dock_colors);
    // Follows the dock tabbed last, so the tabs come in the order of the list, starting from the
    // colors.
    QDockWidget* previous = dock_colors;
    for ( QDockWidget* dock : {dock_stroke, dock_layers, dock_properties, dock_undo, dock_gradients, dock_swatches,
                               dock_assets} )
    {
        window->tabifyDockWidget(previous, dock);
        previous = dock;
    }
    dock_colors->raise();
    dock_colors->show();
    dock_stroke->show();
    for ( QDockWidget* dock : {dock_gradients, dock_assets, dock_swatches, dock_undo} )
        dock->hide();
    dock_properties->show();
    dock_layers->show();

    window->addDockWidget(Qt::LeftDockWidgetArea, dock_tools);
    window->addDockWidget(Qt::LeftDockWidgetArea, dock_tool_options);
    window->tabifyDockWidget(dock_tool_options, dock_align);
    dock_tool_options->raise();
    dock_tool_options->show();
    dock_align->show();

    window->resizeDocks({dock_tool_options, dock_align, dock_tools}, {1, 1, 4000}, Qt::Vertical);
    window->resizeDocks({dock_time_slider}, {64}, Qt::Vertical);
    for ( QDockWidget* dock : {dock_script_console, dock_logs, dock_tools, dock_snippets} )
        dock->hide();
    resize_within_screen(window, QSize(1366, 768));
    store_layout(WindowLayout::Compact, action_layout_compact);
}

void OrvanthWindow::Private::layout_custom()
{
    // Restores before storing, so the Custom choice is recorded once the docks have been dealt
    // with.
    init_restore_state();
    store_layout(WindowLayout::Custom, action_layout_custom);
}

} // namespace orvanth::gui
