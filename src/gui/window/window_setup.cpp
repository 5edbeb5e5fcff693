// The window's user-interface set-up: the form, then the actions, the item views, the
// status bar, the dialogs, the recent files, the docks and the menus, in that order,
// since each step relies on what the earlier ones built.

#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

#include "app/log/log.hpp"
#include "app/log/log_listener.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/shortcut_settings.hpp"
#include "gui/dialogs/about_dialog.hpp"
#include "gui/dialogs/io_status_dialog.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/style/better_elide_delegate.hpp"
#include "gui/widgets/fill_style_widget.hpp"
#include "gui/widgets/flow_layout.hpp"
#include "gui/widgets/plugin_menu.hpp"
#include "gui/widgets/shape_style_preview_widget.hpp"
#include "gui/widgets/stroke_style_widget.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "plugin/plugin_registry.hpp"

namespace orvanth::gui {

namespace {

const QString group_open_save = QStringLiteral("open_save");
const QString group_ui = QStringLiteral("ui");

/// An entry of `combo` that follows `action`: its icon and text, and current when triggered.
void action_combo(QComboBox* combo, QAction* action)
{
    int index = combo->count();
    combo->addItem(action->icon(), action->text(), QVariant::fromValue(action));
    QObject::connect(action, &QAction::triggered, combo, [combo, index] { combo->setCurrentIndex(index); });
    QObject::connect(action, &QAction::changed, combo, [combo, index, action] {
        combo->setItemIcon(index, action->icon());
        combo->setItemText(index, action->text());
    });
}

QToolButton* action_button(QAction* action, QWidget* parent)
{
    auto button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->resize(16, 16);
    button->setMaximumSize(64, 64);
    return button;
}

} // namespace

OrvanthWindow::Private::Private(gui::OrvanthWindow* window) : parent(window)
{
    road = std::make_unique<DocumentRoad>(*this);
}

OrvanthWindow::Private::~Private()
{
    if ( menu_debug )
        cleanup_debug();
    // The views' signals would otherwise reach a half-destroyed window.
    if ( timeline_widget )
        QObject::disconnect(timeline_widget, nullptr, parent, nullptr);
    if ( view_document_node )
        QObject::disconnect(view_document_node, nullptr, parent, nullptr);
    // The timeline's current and selected rows would be asked for their flags while their nodes are destroyed.
    if ( timeline_widget )
        timeline_widget->set_document(nullptr);
    for ( const auto& connection : composition_connections )
        QObject::disconnect(connection);
    // The docks and toolbars outlive this state, and with it their title style.
    for ( auto widget : parent->findChildren<QWidget*>() )
        if ( widget->style() == &dock_style )
            widget->setStyle(nullptr);
    // Views and models let go of the document before it is destroyed.
    for ( const auto& connection : document_connections )
        QObject::disconnect(connection);
    if ( canvas )
        canvas->set_composition(nullptr);
    // The properties view outlives this state, and with it its model and delegate.
    if ( view_properties )
    {
        view_properties->setItemDelegateForColumn(1, nullptr);
        view_properties->setModel(nullptr);
    }
    property_model.set_object(nullptr);
    document_node_model.clear_document();
    parent->undo_group.setActiveStack(nullptr);
    if ( current_document )
        parent->undo_group.removeStack(&current_document->undo_stack());
    current_document.reset();
}

void OrvanthWindow::Private::setupUi(bool restore_state, bool debug, gui::OrvanthWindow* window)
{
    parent = window;
    Ui::OrvanthWindow::setupUi(window);

    redo_text = action_redo->text();
    undo_text = action_undo->text();

    init_actions();
    init_font_style_action();


    init_item_views();
    btn_layer_add->setMenu(menu_new_layer);
    init_status_bar();
    init_canvas();
    init_tools();

    QObject::connect(canvas, &Canvas::drawing_background, window, &gui::OrvanthWindow::ipc_draw_background);
    // Playback would move the time of what a save on the thread pool is reading.
    QObject::connect(&road->pause, &DocumentPause::paused_changed, window, [this](bool paused) {
        if ( paused )
        {
            play_controls->pause();
            play_controls_2->pause();
        }
    });


    dialog_import_status = new IoStatusDialog(QIcon::fromTheme(QStringLiteral("document-open")),
                                              gui::OrvanthWindow::tr("Open File"), false, window);
    dialog_export_status = new IoStatusDialog(QIcon::fromTheme(QStringLiteral("document-save")),
                                              gui::OrvanthWindow::tr("Save File"), false, window);

    recent_files = app::settings::get<QStringList>(group_open_save, QStringLiteral("recent_files"), {});
    action_open_last->setEnabled(!recent_files.isEmpty());
    reload_recent_menu();
    QObject::connect(menu_open_recent, &QMenu::triggered, window, &gui::OrvanthWindow::document_open_recent);

    init_docks();
    init_menus();
    if ( debug )
        init_debug();
    if ( restore_state )
        init_restore_state();

    auto style = app::settings::get<int>(QStringLiteral("toolbars"), QStringLiteral("button_style"),
                                         int(Qt::ToolButtonIconOnly));
    window->setToolButtonStyle(Qt::ToolButtonStyle(style));
    int icon_size = app::settings::get<int>(QStringLiteral("toolbars"), QStringLiteral("icon_size"), 22);
    window->setIconSize(QSize(icon_size, icon_size));
    int tool_icon_size = app::settings::get<int>(QStringLiteral("toolbars"), QStringLiteral("tool_icon_size"), 32);
    toolbar_tools->setIconSize(QSize(tool_icon_size, tool_icon_size));
}

void OrvanthWindow::Private::init_item_views()
{
    view_document_node->set_base_model(&document_node_model);
    QObject::connect(view_document_node, &LayerView::current_node_changed,
                     parent, &gui::OrvanthWindow::document_treeview_current_changed);
    // Its selection reaches the other views through the selection sync.
    view_document_node->setContextMenuPolicy(Qt::CustomContextMenu);

    view_properties->setModel(&property_model);
    view_properties->setItemDelegateForColumn(1, &property_delegate);
    view_properties->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view_properties->header()->setStretchLastSection(true);

    timeline_widget->set_controller(parent);

    asset_model.setSourceModel(&document_node_model);
    view_assets->setModel(&asset_model);
    view_assets->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view_assets->header()->hideSection(1);
    view_assets->header()->hideSection(2);
    view_assets->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // The asset lists open with each document: the store's row alone says nothing.
    QObject::connect(&asset_model, &QAbstractItemModel::modelReset, view_assets,
                     [this] { view_assets->expandToDepth(0); });
    view_assets->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(timeline_widget, &CompoundTimelineWidget::current_node_changed, parent,
                     [this](model::VisualNode* node) { set_current_object(node, timeline_widget); });
    init_selection_sync();
    init_node_menus();
}

void OrvanthWindow::Private::init_status_bar()
{
    label_recording = new QLabel(status_bar);
    label_recording->setText(gui::OrvanthWindow::tr("Recording Keyframes"));
    status_bar->addPermanentWidget(label_recording);
    label_recording->hide();
    init_pointer_label();

    // The style new shapes receive, as a square as tall as the status bar.
    auto separator = [this] {
        auto line = new QFrame(status_bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    // Before the window is first shown the bar has no height of its own yet: one line
    // of its text stands in for it, so the square is never empty.
    const int h = status_bar->isVisible() ? status_bar->height()
                                          : std::max(status_bar->sizeHint().height(),
                                                     status_bar->fontMetrics().height() + 4);
    status_bar->addPermanentWidget(separator());
    widget_current_style = new ShapeStylePreviewWidget(status_bar);
    widget_current_style->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    widget_current_style->setFixedSize(h, h);
    status_bar->addPermanentWidget(widget_current_style);
    status_bar->addPermanentWidget(separator());
    QObject::connect(fill_style_widget, &ColorSelector::current_color_changed, widget_current_style,
                     &ShapeStylePreviewWidget::set_fill_color);
    QObject::connect(stroke_style_widget, &StrokeStyleWidget::color_changed, widget_current_style,
                     &ShapeStylePreviewWidget::set_stroke_color);
    widget_current_style->set_fill_color(fill_style_widget->current_color());
    widget_current_style->set_stroke_color(stroke_style_widget->current_color());
}

void OrvanthWindow::Private::init_docks()
{
    QObject::connect(console, &ScriptConsole::error, parent, [this](const QString& plugin, const QString& message) {
        show_warning(plugin, message, app::log::Error);
    });
    console->set_global(QStringLiteral("window"), QVariant::fromValue(static_cast<QObject*>(parent)));
    // Plugin scripts run in the console; a rescan may have replaced the plugins they came from.
    plugin::PluginRegistry::instance().set_executor(console);
    QObject::connect(&plugin::PluginRegistry::instance(), &plugin::PluginRegistry::loaded, console,
                     [this] { console->clear_contexts(); });
    follow_plugin_actions(menu_plugins, OrvanthApp::instance() ? OrvanthApp::instance()->shortcuts() : nullptr);

    if ( auto app = OrvanthApp::instance(); app && app->log_store )
        log_model.populate(app->log_store->lines());
    view_logs->setModel(&log_model);
    view_logs->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view_logs->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    view_logs->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Long details keep their end, which names what they are about.
    view_logs->setItemDelegateForColumn(2, new style::BetterElideDelegate(Qt::ElideLeft, view_logs));

    if ( auto app = OrvanthApp::instance() )
    {
        palette_model.setSearchPaths(app->data_paths_unchecked(QStringLiteral("palettes")));
        palette_model.setSavePath(app->writable_data_path(QStringLiteral("palettes")));
    }
    palette_model.load();
    fill_style_widget->set_palette_model(&palette_model);
    stroke_style_widget->set_palette_model(&palette_model);
    document_swatch_widget->set_palette_model(&palette_model);

    // Colours picked in the swatch or the gradient list link the current fill or stroke.
    QObject::connect(document_swatch_widget, &DocumentSwatchWidget::needs_new_color, parent, [this] {
        if ( current_document )
            current_document->assets()->add_color(fill_style_widget->current_color());
    });
    QObject::connect(document_swatch_widget, &DocumentSwatchWidget::current_color_def, parent,
                     [this](model::BrushStyle* style) { set_color_def(style, false); }, Qt::QueuedConnection);
    QObject::connect(document_swatch_widget, &DocumentSwatchWidget::secondary_color_def, parent,
                     [this](model::BrushStyle* style) { set_color_def(style, true); }, Qt::QueuedConnection);
    widget_gradients->set_window(parent);
    QObject::connect(widget_gradients, &GradientListWidget::selected, parent,
                     [this](model::BrushStyle* style, bool secondary) { set_brush_reference(style, secondary); });
    QObject::connect(fill_style_widget, &ColorSelector::current_color_changed, parent, [this] { style_change_event(); });
    QObject::connect(fill_style_widget, &ColorSelector::secondary_color_changed, parent, [this] { style_change_event(); });
    QObject::connect(stroke_style_widget, &StrokeStyleWidget::pen_style_changed, parent, [this] { style_change_event(); });
    QObject::connect(tab_bar, &CompositionTabBar::switch_composition, parent, &gui::OrvanthWindow::switch_composition);
    QObject::connect(timeline_widget, &CompoundTimelineWidget::switch_composition, parent,
                     &gui::OrvanthWindow::switch_composition);

    // Alignment dock: the reference combo box, then one button per alignment.
    for ( QAction* separator : {separator_align_relative_to, separator_align_horizontal, separator_align_vertical} )
        separator->setSeparator(true);
    auto align_group = new QActionGroup(parent);
    align_group->setExclusive(true);
    for ( QAction* action : {action_align_to_canvas, action_align_to_selection, action_align_to_canvas_group} )
        align_group->addAction(action);
    auto combo = new QComboBox(dockWidgetContents_12);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dock_align_grid->addWidget(combo, 0, 0, 1, 3);
    action_combo(combo, action_align_to_selection);
    action_combo(combo, action_align_to_canvas);
    action_combo(combo, action_align_to_canvas_group);
    QObject::connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), combo, [combo](int index) {
        if ( auto action = combo->itemData(index).value<QAction*>() )
            action->setChecked(true);
    });
    const std::pair<QAction*, std::pair<int, int>> buttons[] = {
        {action_align_hor_left, {1, 0}}, {action_align_hor_center, {1, 1}}, {action_align_hor_right, {1, 2}},
        {action_align_hor_left_out, {2, 0}}, {action_align_hor_right_out, {2, 2}},
        {action_align_vert_top, {3, 0}}, {action_align_vert_center, {3, 1}}, {action_align_vert_bottom, {3, 2}},
        {action_align_vert_top_out, {4, 0}}, {action_align_vert_bottom_out, {4, 2}},
    };
    for ( const auto& [action, cell] : buttons )
        dock_align_grid->addWidget(action_button(action, dockWidgetContents_12), cell.first, cell.second);
    dock_align_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    dock_align->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto layout_group = new QActionGroup(parent);
    layout_group->setExclusive(true);
    for ( QAction* action : menu_layout->actions() )
        layout_group->addAction(action);

    init_arrangement();
    init_layouts();
}

void OrvanthWindow::Private::init_arrangement()
{
    // Side by side, the form's docks are wider than most screens: panels that share a
    // side share it as tabs, so the window fits before any stored layout applies.
    auto tabs = [this](Qt::DockWidgetArea area, std::initializer_list<QDockWidget*> docks) {
        QDockWidget* first = *docks.begin();
        parent->addDockWidget(area, first);
        for ( auto dock : docks )
        {
            if ( dock == first )
                continue;
            parent->addDockWidget(area, dock);
            parent->tabifyDockWidget(first, dock);
        }
        first->raise();
    };
    tabs(Qt::RightDockWidgetArea, {dock_layers, dock_assets});
    tabs(Qt::RightDockWidgetArea, {dock_colors, dock_stroke, dock_swatches, dock_gradients});
    // The fill panel alone needs most of the right side's height: a third group there left
    // the properties about three rows. They share the timeline's group, as in the built-in
    // layouts, behind the tabs that were there before.
    tabs(Qt::RightDockWidgetArea, {dock_undo});
    tabs(Qt::BottomDockWidgetArea,
         {dock_timeline, dock_time_slider, dock_script_console, dock_logs, dock_snippets, dock_properties});
    parent->resizeDocks({dock_timeline}, {220}, Qt::Vertical);
    // As wide as when the properties' view (333 pixels and the dock's margins) shared it.
    parent->resizeDocks({dock_layers}, {351}, Qt::Horizontal);
    // The tool box needs two rows of buttons; the shape options a panel's full height.
    parent->resizeDocks({dock_tools, dock_tool_options}, {100, 260}, Qt::Vertical);
}

void OrvanthWindow::Private::init_menus()
{
    for ( auto dock : parent->findChildren<QDockWidget*>() )
    {
        QAction* toggle = dock->toggleViewAction();
        toggle->setIcon(dock->windowIcon());
        menu_views->addAction(toggle);
        dock->setStyle(&dock_style);
    }
    for ( auto toolbar : parent->findChildren<QToolBar*>() )
    {
        menu_toolbars->addAction(toolbar->toggleViewAction());
        toolbar->setStyle(&dock_style);
    }

    if ( auto app = OrvanthApp::instance() )
    {
        if ( auto shortcuts = app->shortcuts() )
        {
            for ( QMenu* menu : {menu_file, menu_edit, menu_tools, menu_view, menu_views, menu_document,
                                 menu_render_single_frame, menu_playback, menu_layers, menu_new_layer,
                                 menu_object, menu_path, menu_text, menu_plugins, menu_help} )
                shortcuts->add_menu(menu, QString());
        }
    }
    init_template_actions();
}

void OrvanthWindow::Private::init_restore_state()
{
    QByteArray geometry = app::settings::get<QByteArray>(group_ui, QStringLiteral("window_geometry"), {});
    if ( !geometry.isEmpty() )
        parent->restoreGeometry(geometry);
    QByteArray state = app::settings::get<QByteArray>(group_ui, QStringLiteral("window_state"), {});
    if ( !state.isEmpty() )
        parent->restoreState(state);
    QByteArray splitter = app::settings::get<QByteArray>(group_ui, QStringLiteral("timeline_splitter"), {});
    if ( !splitter.isEmpty() )
        timeline_widget->load_state(splitter);
    // Shown only while the edit tool is active, whatever the saved state says.
    toolbar_node->hide();
    toolbar_node->setEnabled(false);
}

void OrvanthWindow::Private::shutdown()
{
    app::settings::set(group_ui, QStringLiteral("window_state"), parent->saveState());
    app::settings::set(group_ui, QStringLiteral("window_geometry"), parent->saveGeometry());
    app::settings::set(group_ui, QStringLiteral("timeline_splitter"), timeline_widget->save_state());
    app::settings::set(group_open_save, QStringLiteral("recent_files"), recent_files);
    fill_style_widget->save_settings();
    stroke_style_widget->save_settings();
    console->save_settings();
    console->clear_contexts();
}

void OrvanthWindow::Private::retranslateUi(QMainWindow* window)
{
    Ui::OrvanthWindow::retranslateUi(window);
    retranslate_tools();
    if ( label_recording )
        label_recording->setText(gui::OrvanthWindow::tr("Recording Keyframes"));
    redo_text = action_redo->text();
    undo_text = action_undo->text();
    if ( current_document )
    {
        action_undo->setText(undo_text.arg(current_document->undo_stack().undoText()));
        action_redo->setText(redo_text.arg(current_document->undo_stack().redoText()));
    }
}

void OrvanthWindow::Private::reload_recent_menu()
{
    QIcon icon;
    if ( auto app = OrvanthApp::instance() )
        icon = QIcon(app->data_file(QStringLiteral("images/orvanth-file.svg")));
    menu_open_recent->clear();
    for ( const QString& path : recent_files )
    {
        auto action = new QAction(icon, QFileInfo(path).fileName(), menu_open_recent);
        action->setToolTip(path);
        action->setData(path);
        menu_open_recent->addAction(action);
    }
}

void OrvanthWindow::Private::most_recent_file(const QString& name)
{
    // Taken apart from the list first: the name may be one of its own entries.
    const QString filename = name;
    recent_files.removeAll(filename);
    recent_files.push_front(filename);
    action_open_last->setEnabled(true);
    int max = app::settings::get<int>(group_open_save, QStringLiteral("max_recent_files"), 5);
    if ( recent_files.size() > max )
        recent_files.erase(recent_files.begin() + qMax(0, max), recent_files.end());
    reload_recent_menu();
}

void OrvanthWindow::Private::show_warning(const QString& title, const QString& message, app::log::Severity severity)
{
    message_widget->queue_message(WindowMessageWidget::Message(message, severity));
    app::log::Log(title).log(message, severity);
}

void OrvanthWindow::Private::status_message(const QString& message, int duration)
{
    status_bar->showMessage(message, duration);
}

void OrvanthWindow::Private::report_save(bool ok, bool exported)
{
    // Success fades; a failure stays until the next message replaces it.
    if ( ok )
        status_message(exported ? gui::OrvanthWindow::tr("File exported") : gui::OrvanthWindow::tr("File saved"), 5000);
    else
        status_message(exported ? gui::OrvanthWindow::tr("Could not export file")
                                : gui::OrvanthWindow::tr("Could not save file"), 0);
}

void OrvanthWindow::Private::help_about()
{
    // Built on first use: it gathers formats, paths and versions, which start-up need not wait for.
    if ( !about_dialog )
        about_dialog = new AboutDialog(parent);
    about_dialog->show();
}

void OrvanthWindow::Private::view_fit()
{
    canvas->view_fit();
}

} // namespace orvanth::gui
