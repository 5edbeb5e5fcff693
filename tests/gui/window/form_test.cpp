// The window's form: every action with its text, icon and defaults, every menu with
// its entries in order, the toolbars and docks, and what the window's set-up adds.

#include <gtest/gtest.h>

#include <QDir>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTemporaryDir>
#include <QUndoView>

#include <ostream>

#include "ui_orvanth_window.h"
#include "window_fixture.hpp"

using namespace orvanth;

namespace {

// The state an action starts in. Plain is enabled and not checkable, Disabled differs from it only
// in being disabled, and Checked is checkable as well as checked.
enum Defaults
{
    Plain,
    Disabled,
    Checkable,
    Checked,
};

// One action as the form should make it. The name is the object name used to find it and also ends
// the test's name, so it has to be unique and made of letters, digits and underscores. An empty
// icon means that the action has none.
struct ActionCase
{
    const char* name;
    const char* menu;
    const char* text;
    const char* icon;
    Defaults defaults;
};

// GoogleTest finds this by its name and argument types and uses it to print a parameter. Without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

// The order of the rows is not checked here; menu_cases does that. Texts keep their "&" mnemonic
// marks and the "%1" of undo and redo. An action added to the form needs a row here for its text,
// icon and state, and an entry in menu_cases at its place in the menu.
const ActionCase action_cases[] = {
    {"action_new", "menu_file", "&New", "document-new", Plain},
    {"action_open", "menu_file", "&Open...", "document-open", Plain},
    {"action_import_image", "menu_file", "Add &Image...", "insert-image", Plain},
    {"action_import", "menu_file", "&Import...", "document-import", Plain},
    {"action_open_lottiefiles", "menu_file", "Import from LottieFiles...", "lottiefiles", Plain},
    {"action_open_last", "menu_file", "Open Most Recent", "document-open-recent", Disabled},
    {"action_reload", "menu_file", "Re&load", "document-revert", Plain},
    {"action_save", "menu_file", "&Save", "document-save", Plain},
    {"action_save_as", "menu_file", "Save &As...", "document-save-as", Plain},
    {"action_save_as_template", "menu_file", "Save as Template", "document-save-as-template", Plain},
    {"action_export", "menu_file", "&Export...", "document-export", Plain},
    {"action_export_as", "menu_file", "E&xport As...", "document-export", Plain},
    {"action_export_sequence", "menu_file", "Export as Image Sequence...", "folder-images", Plain},
    {"action_close", "menu_file", "&Close", "document-close", Plain},
    {"action_quit", "menu_file", "&Quit", "application-exit", Plain},
    {"action_undo", "menu_edit", "&Undo %1", "edit-undo", Disabled},
    {"action_redo", "menu_edit", "&Redo %1", "edit-redo", Disabled},
    {"action_cut", "menu_edit", "Cu&t", "edit-cut", Plain},
    {"action_copy", "menu_edit", "&Copy", "edit-copy", Plain},
    {"action_paste", "menu_edit", "&Paste", "edit-paste", Plain},
    {"action_paste_as_composition", "menu_edit", "Paste as Composition", "special_paste", Plain},
    {"action_duplicate", "menu_edit", "Duplicate", "edit-duplicate", Plain},
    {"action_select_all", "menu_edit", "&Select All", "edit-select-all", Disabled},
    {"action_delete", "menu_edit", "&Delete", "edit-delete", Plain},
    {"action_preferences", "menu_edit", "Pr&eferences...", "settings-configure", Plain},
    {"action_view_zoom_in", "menu_view", "Zoom &In", "zoom-in", Plain},
    {"action_view_zoom_out", "menu_view", "Zoom &Out", "zoom-out", Plain},
    {"action_view_zoom_reset", "menu_view", "Reset &Zoom", "zoom-original", Plain},
    {"action_view_fit", "menu_view", "&Fit Animation", "zoom-fit-page", Plain},
    {"action_view_reset_rotation", "menu_view", "&Reset Rotation", "rotation-allowed", Plain},
    {"action_flip_view", "menu_view", "F&lip View", "object-flip-horizontal", Plain},
    {"action_layout_custom", "menu_layout", "Custom", "", Checkable},
    {"action_layout_automatic", "menu_layout", "Automatic", "", Checkable},
    {"action_layout_wide", "menu_layout", "Wide", "", Checkable},
    {"action_layout_medium", "menu_layout", "Medium", "", Checkable},
    {"action_layout_compact", "menu_layout", "Compact", "", Checkable},
    {"action_validate_tgs", "menu_document", "Validate &Telegram Sticker", "telegram", Plain},
    {"action_validate_discord", "menu_document", "Validate Discord Sticker", "discord", Plain},
    {"action_resize", "menu_document", "Re&size...", "transform-scale", Plain},
    {"action_timing", "menu_document", "Timing...", "player-time", Plain},
    {"action_metadata", "menu_document", "Metadata...", "documentinfo", Plain},
    {"action_document_cleanup", "menu_document", "Cleanup", "document-cleanup", Plain},
    {"action_render_frame_raster", "menu_render_single_frame", "&Raster...", "image-png", Plain},
    {"action_render_frame_svg", "menu_render_single_frame", "S&VG...", "image-svg+xml", Plain},
    {"action_lottie_preview", "menu_web_preview", "&Lottie (SVG)", "", Plain},
    {"action_lottie_canvas_preview", "menu_web_preview", "Lottie (canvas)", "", Plain},
    {"action_svg_preview", "menu_web_preview", "&SVG (SMIL)", "", Plain},
    {"action_rive_preview", "menu_web_preview", "RIVE (canvas)", "", Plain},
    {"action_play", "menu_playback", "&Play", "media-playback-start", Plain},
    {"action_play_loop", "menu_playback", "&Loop", "media-playlist-repeat", Checked},
    {"action_record", "menu_playback", "&Record Keyframes", "media-record", Checkable},
    {"action_frame_first", "menu_playback", "Jump to &Start", "go-first", Plain},
    {"action_frame_prev", "menu_playback", "Pre&vious Frame", "go-previous", Plain},
    {"action_frame_next", "menu_playback", "&Next Frame", "go-next", Plain},
    {"action_frame_last", "menu_playback", "Jump to &End", "go-last", Plain},
    {"action_new_precomp_selection", "menu_layers", "&Precompose Selection", "archive-extract", Plain},
    {"action_new_precomp", "menu_layers", "New &Composition", "folder-video", Plain},
    {"action_new_layer", "menu_new_layer", "&Layer", "folder", Plain},
    {"action_new_group", "menu_new_layer", "&Group", "shapes", Plain},
    {"action_new_fill", "menu_new_layer", "&Fill", "format-fill-color", Plain},
    {"action_new_stroke", "menu_new_layer", "&Stroke", "format-stroke-color", Plain},
    {"action_insert_emoji", "menu_new_layer", "Emo&ji...", "smiley-shape", Plain},
    {"action_raise_to_top", "menu_object", "Raise to &Top", "layer-top", Plain},
    {"action_raise", "menu_object", "&Raise", "layer-raise", Plain},
    {"action_lower", "menu_object", "&Lower", "layer-lower", Plain},
    {"action_lower_to_bottom", "menu_object", "Lower to &Bottom", "layer-bottom", Plain},
    {"action_move_to", "menu_object", "&Move to...", "selection-move-to-layer-above", Plain},
    {"action_group", "menu_object", "&Group", "object-group", Plain},
    {"action_ungroup", "menu_object", "&Ungroup", "object-ungroup", Plain},
    {"separator_align_relative_to", "menu_align", "Relative To", "", Plain},
    {"action_align_to_selection", "menu_align", "Selection", "select-rectangular", Checked},
    {"action_align_to_canvas", "menu_align", "Canvas", "snap-page", Checkable},
    {"action_align_to_canvas_group", "menu_align", "Canvas (as Group)", "object-group", Checkable},
    {"separator_align_horizontal", "menu_align", "Horizontal", "", Plain},
    {"action_align_hor_left_out", "menu_align", "Outside Left", "align-horizontal-right-out", Plain},
    {"action_align_hor_left", "menu_align", "Left", "align-horizontal-left", Plain},
    {"action_align_hor_center", "menu_align", "Center", "align-horizontal-center", Plain},
    {"action_align_hor_right", "menu_align", "Right", "align-horizontal-right", Plain},
    {"action_align_hor_right_out", "menu_align", "Outside Right", "align-horizontal-left-out", Plain},
    {"separator_align_vertical", "menu_align", "Vertical", "", Plain},
    {"action_align_vert_top_out", "menu_align", "Outside Top", "align-vertical-bottom-out", Plain},
    {"action_align_vert_top", "menu_align", "Top", "align-vertical-top", Plain},
    {"action_align_vert_center", "menu_align", "Center", "align-vertical-center", Plain},
    {"action_align_vert_bottom", "menu_align", "Bottom", "align-vertical-bottom", Plain},
    {"action_align_vert_bottom_out", "menu_align", "Outside Bottom", "align-vertical-top-out", Plain},
    {"action_object_to_path", "menu_path", "Object to &Path", "object-to-path", Plain},
    {"action_trace_bitmap", "menu_path", "Trace Bitmap...", "bitmap-trace", Plain},
    {"action_path_add", "menu_path", "&Union", "path-union", Disabled},
    {"action_path_subtract", "menu_path", "&Difference", "path-difference", Disabled},
    {"action_path_intersect", "menu_path", "&Intersect", "path-intersection", Disabled},
    {"action_path_xor", "menu_path", "E&xclusion", "path-exclusion", Disabled},
    {"action_path_reverse", "menu_path", "Re&verse", "path-reverse", Disabled},
    {"action_node_dissolve", "menu_path", "Dissolve Nodes", "format-node-curve", Disabled},
    {"action_node_remove", "menu_path", "&Delete Nodes", "format-remove-node", Disabled},
    {"action_node_add", "menu_path", "Add &Node...", "format-insert-node", Disabled},
    {"action_node_join", "menu_path", "&Join Nodes", "format-join-node", Disabled},
    {"action_node_split", "menu_path", "S&plit Nodes", "format-break-node", Disabled},
    {"action_node_type_corner", "menu_path", "&Cusp", "node-type-cusp", Disabled},
    {"action_node_type_smooth", "menu_path", "&Smooth", "node-type-smooth", Disabled},
    {"action_node_type_symmetric", "menu_path", "Sy&mmetric", "node-type-auto-smooth", Disabled},
    {"action_segment_lines", "menu_path", "Make segments straight", "node-segment-line", Disabled},
    {"action_segment_curve", "menu_path", "Make segments curved", "node-segment-curve", Disabled},
    {"action_text_put_on_path", "menu_text", "&Put on Path", "text-put-on-path", Plain},
    {"action_text_remove_from_path", "menu_text", "&Remove from Path", "text-remove-from-path", Plain},
    {"action_online_manual", "menu_help", "Online &Manual...", "help-browser", Plain},
    {"action_donate", "menu_help", "Donate...", "love", Plain},
    {"action_report_issue", "menu_help", "Report &Issue...", "tools-report-bug", Plain},
    {"action_about", "menu_help", "About...", "help-about", Plain},
};

// One menu with its entries in order. An entry is an action's object name, a submenu's object
// name, or "-" for a separator. An empty list means that the bare form leaves the menu without
// entries.
struct MenuCase
{
    const char* name;
    const char* title;
    std::vector<const char*> entries;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

// Must match what entry_names returns. The three separator_align_ entries appear by name and not
// as "-", because entry_names writes "-" for any action that is a real separator; they are plain
// actions with a text and have rows in action_cases too.
const MenuCase menu_cases[] = {
    {"menu_file", "&File", {"action_new", "menu_new_from_template", "action_open", "action_import_image", "action_import", "action_open_lottiefiles", "action_open_last", "menu_open_recent", "-", "action_reload", "action_save", "action_save_as", "action_save_as_template", "-", "action_export", "action_export_as", "action_export_sequence", "-", "action_close", "-", "action_quit"}},
    {"menu_new_from_template", "New from Template", {}},
    {"menu_open_recent", "Open &Recent", {"-"}},
    {"menu_edit", "&Edit", {"action_undo", "-", "action_redo", "-", "action_cut", "action_copy", "action_paste", "action_paste_as_composition", "action_duplicate", "action_select_all", "action_delete", "-", "action_preferences"}},
    {"menu_tools", "&Tools", {}},
    {"menu_view", "&View", {"-", "menu_views", "menu_layout", "menu_toolbars", "action_view_zoom_in", "action_view_zoom_out", "action_view_zoom_reset", "action_view_fit", "action_view_reset_rotation", "action_flip_view"}},
    {"menu_views", "&Views", {"-"}},
    {"menu_layout", "&Layout", {"action_layout_custom", "action_layout_automatic", "action_layout_wide", "action_layout_medium", "action_layout_compact"}},
    {"menu_toolbars", "Tool&bars", {}},
    {"menu_document", "&Document", {"menu_render_single_frame", "menu_web_preview", "action_validate_tgs", "action_validate_discord", "-", "action_resize", "action_timing", "action_metadata", "-", "action_document_cleanup"}},
    {"menu_render_single_frame", "Render Single &Frame", {"action_render_frame_raster", "action_render_frame_svg"}},
    {"menu_web_preview", "&Web Preview", {"action_lottie_preview", "action_lottie_canvas_preview", "action_svg_preview", "action_rive_preview"}},
    {"menu_playback", "&Playback", {"action_play", "action_play_loop", "action_record", "-", "action_frame_first", "action_frame_prev", "action_frame_next", "action_frame_last"}},
    {"menu_layers", "&Layers", {"menu_new_layer", "action_new_precomp_selection", "action_new_precomp", "-"}},
    {"menu_new_layer", "&New", {"menu_new_comp_layer", "action_new_layer", "action_new_group", "action_new_fill", "action_new_stroke", "action_insert_emoji"}},
    {"menu_new_comp_layer", "&Composition", {"-"}},
    {"menu_object", "&Object", {"action_raise_to_top", "action_raise", "action_lower", "action_lower_to_bottom", "action_move_to", "-", "action_group", "action_ungroup", "-", "menu_align"}},
    {"menu_align", "&Align and Distribute", {"separator_align_relative_to", "action_align_to_selection", "action_align_to_canvas", "action_align_to_canvas_group", "separator_align_horizontal", "action_align_hor_left_out", "action_align_hor_left", "action_align_hor_center", "action_align_hor_right", "action_align_hor_right_out", "separator_align_vertical", "action_align_vert_top_out", "action_align_vert_top", "action_align_vert_center", "action_align_vert_bottom", "action_align_vert_bottom_out"}},
    {"menu_path", "&Path", {"-", "action_object_to_path", "action_trace_bitmap", "-", "action_path_add", "action_path_subtract", "action_path_intersect", "action_path_xor", "-", "action_path_reverse", "-", "action_node_dissolve", "action_node_remove", "action_node_add", "-", "action_node_join", "action_node_split", "-", "action_node_type_corner", "action_node_type_smooth", "action_node_type_symmetric", "-", "action_segment_lines", "action_segment_curve"}},
    {"menu_text", "&Text", {"action_text_put_on_path", "action_text_remove_from_path"}},
    {"menu_plugins", "Plu&gins", {}},
    {"menu_help", "&Help", {"action_online_manual", "action_donate", "action_report_issue", "action_about"}},
};

/// An icon theme holding one icon for each name the form asks for, so the names
/// the form asks for can be read back from its icons.
struct FormTheme
{
    FormTheme()
    {
        QDir root(folder.path());
        root.mkpath("form-test/scalable");
        QFile index(root.filePath("form-test/index.theme"));
        index.open(QIODevice::WriteOnly);
        // The index makes the folder a theme for Qt: it names the one directory to search and
        // declares its icons scalable, so a single SVG file for each name is enough.
        index.write("[Icon Theme]\nName=form-test\nDirectories=scalable\n\n[scalable]\nSize=22\nType=Scalable\n");
        index.close();
        QStringList names;
        for ( const auto& c : action_cases )
            names.push_back(c.icon);
        // Names used outside action_cases: the icons of the docks, and last the clean icon of the
        // undo view. A dock given a new icon needs its name added here, or the name cannot be read
        // back from the icon.
        names += QStringList{"color-management", "tools", "settings-configure", "dialog-layers", "document-properties",
                             "player-time", "utilities-terminal", "utilities-log-viewer", "object-stroke-style",
                             "edit-undo-history", "paint-swatch", "color-gradient", "dialog-align-and-distribute",
                             "folder-stash", "dialog-scripts", "document-save"};
        for ( const auto& name : names )
        {
            // Actions without an icon put empty names in the list. Without this check they would
            // create a file called ".svg".
            if ( name.isEmpty() )
                continue;
            // Some names occur more than once, such as "document-export" for both export actions.
            // Opening for writing truncates, so the same file is simply written again.
            QFile icon(root.filePath("form-test/scalable/" + name + ".svg"));
            icon.open(QIODevice::WriteOnly);
            icon.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="22" height="22"><rect width="22" height="22"/></svg>)");
        }
        // Both settings belong to the whole application, so they are kept here before being
        // replaced and put back by the destructor.
        previous_paths = QIcon::themeSearchPaths();
        previous_theme = QIcon::themeName();
        // Replaces the whole search list and does not add to it, so the names found do not depend
        // on the icon themes installed on the machine.
        QIcon::setThemeSearchPaths({folder.path()});
        QIcon::setThemeName("form-test");
    }

    // Other tests in the same process use the application's icons too. The body runs before the
    // members are destroyed, so the theme is switched back while the temporary folder still
    // exists.
    ~FormTheme()
    {
        QIcon::setThemeSearchPaths(previous_paths);
        QIcon::setThemeName(previous_theme);
    }

    QTemporaryDir folder;
    QStringList previous_paths;
    QString previous_theme;
};

/// The bare form on a plain main window, before the window's own set-up adds to it.
struct BareForm
{
    // Members are constructed before this body runs, so the test theme is already in force when
    // setupUi asks for its icons.
    BareForm() { ui.setupUi(&window); }

    // Declared first on purpose: it is constructed before the window and destroyed after it, so
    // the window and its icons never outlive the theme.
    FormTheme theme;
    QMainWindow window;
    gui::Ui::OrvanthWindow ui;
};

/// Built once for the whole run and gone before the application object is.
class BareFormEnvironment : public ::testing::Environment
{
public:
    // Runs after the last test, while the application object still exists. Left to static
    // destruction, the window would be destroyed after main has returned, and widgets must not
    // outlive the application.
    void TearDown() override { form.reset(); }
    // Null until bare_form is first called, so a run that selects none of these tests never builds
    // the form.
    static inline std::unique_ptr<BareForm> form;
};

// Runs during static initialisation, which registers the environment before the tests start.
// GoogleTest takes ownership of it, so it must not be deleted here; the variable exists only to
// make the call happen.
[[maybe_unused]] const auto* form_environment = ::testing::AddGlobalTestEnvironment(new BareFormEnvironment);

// Builds the form on the first call, because widgets need an application object and none exists
// during static initialisation. Later calls return the same form, so a test that uses it must
// leave it as it found it, or the result of the others would depend on the order they run in.
BareForm& bare_form()
{
    if ( !BareFormEnvironment::form )
        BareFormEnvironment::form = std::make_unique<BareForm>();
    return *BareFormEnvironment::form;
}

// Turns the actions of a menu, menu bar or toolbar into names that can be compared with the
// tables; all three are widgets that hold their actions in display order.
// menu_render_single_frame, for example, gives "action_render_frame_raster",
// "action_render_frame_svg".
QStringList entry_names(QWidget* widget)
{
    QStringList names;
    for ( QAction* action : widget->actions() )
    {
        // A submenu is represented by an action of its own, which the form does not name. The
        // menu's object name is used instead, and so this is checked before the action's name is.
        if ( action->menu() )
            names.push_back(action->menu()->objectName());
        else if ( action->isSeparator() )
            names.push_back(QStringLiteral("-"));
        else
            names.push_back(action->objectName());
    }
    return names;
}

class FormAction : public ::testing::TestWithParam<ActionCase>
{
};

TEST_P(FormAction, HasItsTextIconAndDefaults)
{
    const ActionCase& c = GetParam();
    // Searches all descendants by object name, so the action is found wherever it stands in the
    // tree; the next check then fixes its place.
    auto action = bare_form().window.findChild<QAction*>(c.name);
    ASSERT_NE(action, nullptr);
    // The window owns the action and menus and toolbars merely show it, which is how one action
    // such as action_save can stand in both.
    EXPECT_EQ(action->parent(), &bare_form().window);
    EXPECT_EQ(action->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(action->icon().name(), QString::fromUtf8(c.icon));
    // The three checks together tell the four states apart. action_undo is Disabled: not enabled,
    // not checkable, not checked. action_play_loop is Checked: enabled, checkable and checked.
    // action_record is Checkable: enabled and checkable, but not checked.
    EXPECT_EQ(action->isEnabled(), c.defaults != Disabled);
    EXPECT_EQ(action->isCheckable(), c.defaults == Checkable || c.defaults == Checked);
    EXPECT_EQ(action->isChecked(), c.defaults == Checked);

    auto menu = bare_form().window.findChild<QMenu*>(c.menu);
    ASSERT_NE(menu, nullptr);
    // Only membership is tested here, so a moved action fails in ListsItsEntriesInOrder and not in
    // this test.
    EXPECT_TRUE(menu->actions().contains(action)) << c.menu;
}

// The generator names each case after its action and not after its index, so a failure names the
// action and a single one can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Form, FormAction, ::testing::ValuesIn(action_cases),
                         [](const auto& info) { return std::string(info.param.name); });

class FormMenu : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(FormMenu, ListsItsEntriesInOrder)
{
    const MenuCase& c = GetParam();
    auto menu = bare_form().window.findChild<QMenu*>(c.name);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString::fromUtf8(c.title));
    QStringList expected;
    for ( const char* entry : c.entries )
        expected.push_back(QString::fromUtf8(entry));
    // Whole lists are compared, so a missing, added or moved entry fails, and so does a lost
    // separator.
    EXPECT_EQ(entry_names(menu), expected);
}

INSTANTIATE_TEST_SUITE_P(Form, FormMenu, ::testing::ValuesIn(menu_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Form, MenuBarToolbarsAndDocksInTheirOrder)
{
    auto& form = bare_form();
    EXPECT_EQ(form.window.objectName(), "orvanth__gui__OrvanthWindow");
    // Nothing here shows the window or lays it out, so this is still the size that the form itself
    // sets.
    EXPECT_EQ(form.window.size(), QSize(1446, 933));
    EXPECT_TRUE(form.window.acceptDrops());
    EXPECT_TRUE(form.ui.canvas->acceptDrops());
    EXPECT_EQ(form.window.dockOptions(),
              QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);

    EXPECT_EQ(entry_names(form.ui.menuBar),
              (QStringList{"menu_file", "menu_edit", "menu_tools", "menu_view", "menu_document", "menu_playback",
                           "menu_layers", "menu_object", "menu_path", "menu_text", "menu_plugins", "menu_help"}));

    // Toolbars reuse the menus' actions but keep an order of their own: copy stands before cut
    // here, while the Edit menu has cut first. The separator at the end belongs to the expected
    // list as well.
    EXPECT_EQ(entry_names(form.ui.toolbar_main),
              (QStringList{"action_new", "action_open", "action_save", "action_save_as", "action_export", "-",
                           "action_undo", "action_redo", "-", "action_copy", "action_cut", "action_paste", "-",
                           "action_select_all", "-", "action_raise_to_top", "action_raise", "action_lower",
                           "action_lower_to_bottom", "action_move_to", "-"}));
    EXPECT_EQ(entry_names(form.ui.toolbar_node),
              (QStringList{"action_node_type_corner", "action_node_type_smooth", "action_node_type_symmetric", "-",
                           "action_node_dissolve", "action_node_remove", "action_node_add", "-",
                           "action_segment_lines", "action_segment_curve"}));
    EXPECT_TRUE(form.ui.toolbar_tools->actions().isEmpty());
    EXPECT_EQ(form.ui.toolbar_tools->iconSize(), QSize(40, 40));
    EXPECT_EQ(form.window.toolBarArea(form.ui.toolbar_tools), Qt::LeftToolBarArea);
    EXPECT_EQ(form.ui.toolbar_main->windowTitle(), "Main Toolbar");
    EXPECT_EQ(form.ui.toolbar_node->windowTitle(), "Node Editing");

    struct Dock
    {
        const char* name;
        const char* title;
        const char* icon;
        Qt::DockWidgetArea area;
    };
    // The order of the rows matters: it has to be the order in which the form creates the docks,
    // since the names are compared as a list at the end. The icon names must also be among those
    // FormTheme makes.
    const Dock docks[] = {
        {"dock_colors", "Fill", "color-management", Qt::RightDockWidgetArea},
        {"dock_tools", "Tools", "tools", Qt::LeftDockWidgetArea},
        {"dock_tool_options", "Tool Options", "settings-configure", Qt::LeftDockWidgetArea},
        {"dock_layers", "Layers", "dialog-layers", Qt::BottomDockWidgetArea},
        {"dock_properties", "Properties", "document-properties", Qt::BottomDockWidgetArea},
        {"dock_timeline", "Timeline", "player-time", Qt::BottomDockWidgetArea},
        {"dock_script_console", "Script Console", "utilities-terminal", Qt::BottomDockWidgetArea},
        {"dock_logs", "Logs", "utilities-log-viewer", Qt::BottomDockWidgetArea},
        {"dock_stroke", "Stroke", "object-stroke-style", Qt::RightDockWidgetArea},
        {"dock_undo", "Undo History", "edit-undo-history", Qt::RightDockWidgetArea},
        {"dock_swatches", "Swatch", "paint-swatch", Qt::BottomDockWidgetArea},
        {"dock_gradients", "Gradients", "color-gradient", Qt::BottomDockWidgetArea},
        {"dock_align", "Align", "dialog-align-and-distribute", Qt::LeftDockWidgetArea},
        {"dock_assets", "Assets", "folder-stash", Qt::BottomDockWidgetArea},
        {"dock_snippets", "Snippets", "dialog-scripts", Qt::BottomDockWidgetArea},
        {"dock_time_slider", "Compact Timelime", "player-time", Qt::BottomDockWidgetArea},
    };
    QStringList created;
    // findChildren returns the docks in the order they were added to the window, which makes the
    // creation order visible to the test.
    for ( auto dock : form.window.findChildren<QDockWidget*>() )
        created.push_back(dock->objectName());
    QStringList expected;
    for ( const auto& dock : docks )
    {
        expected.push_back(dock.name);
        auto widget = form.window.findChild<QDockWidget*>(dock.name);
        // Ends the test at the first dock that is missing, because the checks after it use the
        // pointer.
        ASSERT_NE(widget, nullptr) << dock.name;
        EXPECT_EQ(widget->windowTitle(), dock.title) << dock.name;
        EXPECT_EQ(widget->windowIcon().name(), dock.icon) << dock.name;
        EXPECT_EQ(form.window.dockWidgetArea(widget), dock.area) << dock.name;
    }
    // The loop above looks at expected docks only. This comparison also catches a dock that the
    // form has but the table does not, and two docks that changed places.
    EXPECT_EQ(created, expected);
}

TEST(Form, OnlyTheStackingActionsHaveShortcutsAndTheRestIsLeftToTheWindow)
{
    auto& form = bare_form();
    QStringList with_shortcut;
    // An action without an object name could not be identified in the result, so it is left out.
    // The others give entries such as "action_raise=PgUp"; toString uses the portable form of the
    // key names, which does not change with the language.
    for ( auto action : form.window.findChildren<QAction*>() )
        if ( !action->shortcut().isEmpty() && !action->objectName().isEmpty() )
            with_shortcut.push_back(action->objectName() + "=" + action->shortcut().toString());
    // Sorted so that the comparison does not depend on the order in which the form creates its
    // actions.
    with_shortcut.sort();
    EXPECT_EQ(with_shortcut, (QStringList{"action_lower=PgDown", "action_lower_to_bottom=End",
                                          "action_raise=PgUp", "action_raise_to_top=Home"}));
    EXPECT_EQ(form.ui.action_undo->text(), "&Undo %1");
    EXPECT_EQ(form.ui.action_redo->text(), "&Redo %1");
    EXPECT_EQ(form.ui.action_layout_medium->toolTip(), "More compact that Wide but larger than Compact");
    // Both layouts have to be empty in the bare form; a widget placed in them by the form would be
    // counted here.
    EXPECT_EQ(form.ui.dock_tools_layout_parent->count(), 0);
    EXPECT_EQ(form.ui.dock_align_grid->count(), 0);
    EXPECT_EQ(form.ui.tool_settings_widget->currentWidget(), form.ui.page);
    EXPECT_EQ(form.ui.view_properties->minimumWidth(), 333);
    // Readable because FormTheme includes "document-save" for this view.
    EXPECT_EQ(form.ui.view_undo->cleanIcon().name(), "document-save");
}

TEST(Form, RetranslatingTwiceChangesNothing)
{
    auto& form = bare_form();
    // Reads the form anew on each call and joins text, tooltip and shortcut into one string for
    // each action. No action or dock is added or removed between the two calls, so equal positions
    // in the lists mean the same object.
    auto texts = [&form] {
        QStringList all;
        for ( auto action : form.window.findChildren<QAction*>() )
            all.push_back(action->text() + action->toolTip() + action->shortcut().toString());
        for ( auto dock : form.window.findChildren<QDockWidget*>() )
            all.push_back(dock->windowTitle());
        return all;
    };
    QStringList before = texts();
    form.ui.retranslateUi(&form.window);
    // The second call shows changes that build up, such as a text that is appended to and not
    // replaced. The shared form also ends with the texts it had, which the other tests rely on.
    form.ui.retranslateUi(&form.window);
    EXPECT_EQ(texts(), before);
}

} // namespace
