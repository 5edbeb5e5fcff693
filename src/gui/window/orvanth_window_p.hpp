#pragma once

#include <map>
#include <memory>
#include <vector>

#include <QLabel>
#include <QNetworkAccessManager>
#include <QPointer>

#include "app/log/log_line.hpp"
#include "app/log/log_model.hpp"
#include "gui/item_models/asset_proxy_model.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/property_model_single.hpp"
#include "gui/style/dock_widget_style.hpp"
#include "gui/style/property_delegate.hpp"
#include "gui/tools/tool.hpp"
#include "huebench/color_palette_model.hpp"
#include "gui/window/orvanth_window.hpp"
#include "model/assets/brush_style.hpp"
#include "model/io_options.hpp"
#include "ui_orvanth_window.h"

class QDropEvent;
class QIODevice;

namespace orvanth::model {
class Group;
class TextShape;
} // namespace orvanth::model

namespace orvanth::gui {

class AboutDialog;
namespace graphics {
class DocumentScene;
} // namespace graphics
class DocumentRoad;
class IoStatusDialog;
class FlowLayout;
namespace settings {
class DocumentTemplate;
} // namespace settings
class ShapeStylePreviewWidget;

/// The window's state: the form, the open document and everything the document road
/// and the user interface share. The form comes first, so it outlives what refers to it.
/// Re-points what referred to each first node to the second, undoably, inside the caller's step.
void repoint_users(const std::vector<std::pair<model::DocumentNode*, model::DocumentNode*>>& replaced);

/// Appends the texts of @p group and of the groups inside it to @p texts; whether there were any.
bool get_text(model::Group* group, std::vector<model::TextShape*>& texts);

class OrvanthWindow::Private : public Ui::OrvanthWindow
{
public:
    struct CompState
    {
        std::vector<QPointer<model::VisualNode>> selection;
        QPointer<model::DocumentNode> current;
    };

    enum AlignDirection
    {
        AlignHorizontal = 16,
        AlignVertical = 32,
    };

    enum AlignPosition
    {
        AlignBegin = 1,
        AlignCenter = 2,
        AlignEnd = 4,
    };

    explicit Private(gui::OrvanthWindow* window);
    ~Private();

    // --- user interface ------------------------------------------------------
    void setupUi(bool restore_state, bool debug, gui::OrvanthWindow* window);
    void init_actions();
    void init_item_views();
    void init_status_bar();
    void init_canvas();
    /// Tool menu, toolbar, tool box and option panels, from the tool registry.
    void init_tools();
    void switch_tool(tools::Tool* tool);
    /// Binds the node menu and toolbar to the edit tool, which they act on.
    void connect_node_actions();
    void retranslate_tools();
    /// A record for calls into the tools that carry no input.
    tools::Event tool_event() const;
    void init_docks();
    void init_arrangement();
    void init_menus();
    /// The layer menu's entries that add a new modifier of type T where new shapes go.
    template<class T>
    void add_modifier_menu_action(QMenu* menu);
    void init_modifier_actions();
    /// Rebuilds the new-from-template submenu from the template registry.
    void init_template_menu();
    /// The submenu, kept current, with the new-from-template and save-as-template handling.
    void init_template_actions();
    void new_from_template(const settings::DocumentTemplate& templ);
    void save_as_template();
    void init_restore_state();
    /// The layout menu, then the layout stored at the last choice.
    void init_layouts();
    void layout_update();
    void layout_auto();
    void layout_wide();
    void layout_medium();
    void layout_compact();
    void layout_custom();
    void layout_wide_or_medium(bool wide);
    void init_debug();
    /// Removes what the debug menu wrote.
    void cleanup_debug();
    void retranslateUi(QMainWindow* window);
    void shutdown();
    void reload_recent_menu();
    void most_recent_file(const QString& filename);
    void show_warning(const QString& title, const QString& message, app::log::Severity severity = app::log::Warning);
    void status_message(const QString& message, int duration = 5000);
    /// The status text of a save or an export.
    void report_save(bool ok, bool exported);
    void help_about();
    void view_fit();
    void switch_composition(model::Composition* composition, int index);
    void setup_composition(model::Composition* composition, int index);
    void on_remove_precomp(int index);
    /// Enables the precomposition-layer actions whose composition may go inside the shown one.
    void update_comp_layer_actions();

    // --- layer and shape operations -------------------------------------------
    void init_layer_actions();
    void layer_new_layer();
    void layer_new_group();
    void layer_new_fill();
    void layer_new_stroke();
    /// A new fill or stroke where it styles the current shape.
    void layer_new_styler(std::unique_ptr<model::ShapeElement> styler);
    void layer_delete();
    void layer_duplicate();
    void duplicate_selection();
    /// An index, or a reorder code: -1 raise, -2 lower, -3 top, -4 bottom.
    void move_current(int position);
    void group_shapes();
    void ungroup_shapes();
    /// Replaces each shape by its path version in one step; one output entry per shape, null when it has none.
    std::vector<model::ShapeElement*> convert_to_path(const std::vector<model::ShapeElement*>& shapes);
    void to_path();
    /// The selected texts, and those inside selected groups, follow the last other selected shape.
    void text_put_on_path();
    void text_remove_from_path();

    // --- compositions ------------------------------------------------------------
    void init_composition_actions();
    void add_composition();
    void objects_to_new_composition(model::Composition* source, const std::vector<model::VisualNode*>& objects,
                                    model::ShapeListProperty* layer_parent, int layer_index);
    void shape_to_composition(model::ShapeElement* shape);
    void layer_new_comp_action(QAction* action);

    /// The node menu on the layer and asset trees.
    void init_node_menus();

    // --- selection sync ----------------------------------------------------------
    graphics::DocumentScene* scene() const;
    void init_selection_sync();
    void scene_selection_changed(const std::vector<model::VisualNode*>& selected,
                                 const std::vector<model::VisualNode*>& deselected);
    /// @p sender is the view that made the change, which is not told it back; null for a direct call.
    void selection_changed(const std::vector<model::VisualNode*>& selected,
                           const std::vector<model::VisualNode*>& deselected, QObject* sender = nullptr);
    void set_selection(const std::vector<model::VisualNode*>& nodes);
    void set_current_object(model::DocumentNode* node, QObject* sender = nullptr);
    model::VisualNode* current_document_node() const;
    void set_current_document_node(model::DocumentNode* node);
    model::Composition* current_composition() const;
    std::vector<model::VisualNode*> cleaned_selection() const;
    /// The pointer's canvas coordinates in the status bar.
    void init_pointer_label();
    void mouse_moved(const QPointF& point);
    /// Gives the fills and strokes inside the selection to the style panels.
    void update_style_targets();
    /// Shows in the style panels the fill and stroke that belong to `node`.
    void show_current_styles(model::DocumentNode* node);
    /// Brings the content of `source` into the current document in one undo step.
    void paste_document(model::Document* source, const QString& macro_name, bool as_composition);
    void drop_file(const QString& filename);
    /// "Font Style...": the font of the selected texts, from the font style dialog.
    void init_font_style_action();
    void edit_font_style();

    // --- document life cycle ------------------------------------------------
    bool close_document();
    void do_setup_document();
    void refresh_title();
    void setup_document_new(const QString& name);
    void setup_document_ptr(std::unique_ptr<model::Document> document);
    void load_pending();
    /// Offers to fetch what the opened document links on the network, never fetching unasked.
    void offer_remote_content();

    // --- opening, importing, dropping ----------------------------------------
    void document_open();
    // The options are taken by value: callers pass those of the document being replaced.
    bool setup_document_open(QIODevice* device, io::Options options, bool is_file);
    bool setup_document_open(io::Options options);
    io::Options options_from_filename(const QString& filename, const QVariantMap& settings = {});
    void document_open_from_filename(const QString& filename, const QVariantMap& settings = {});
    void document_reload();
    QString drop_event_data(const QDropEvent* event) const;
    void drop_document(const QString& filename, bool as_composition);
    void import_file();
    void import_file(const io::Options& options);
    void import_file(QIODevice* device, const io::Options& options);
    void import_file(const QString& filename, const QVariantMap& settings);
    void load_remote_document(const QUrl& url, const io::Options& options, bool open);
    /// Picks an emoji image of an installed set and imports it at the composition's size.
    void insert_emoji();
    /// Asks for a picture file and adds it, linked, as an image on top of the shown composition.
    void import_image();
    /// Removes the gradients, colour stops, named colours and bitmaps nothing uses, in one step.
    void cleanup_document();

    // --- alignment -------------------------------------------------------------
    /// The point of @p rect that lines up: an edge or the middle along @p direction, the centre across it.
    static QPointF align_point(const QRectF& rect, AlignDirection direction, AlignPosition position);
    /// Moves the selected objects so that each one's point at @p position (the opposite
    /// edge when @p outside) meets the reference's, as one undo step.
    void align(AlignDirection direction, AlignPosition position, bool outside);

    // --- colour links ---------------------------------------------------------
    void set_color_def(model::BrushStyle* style, bool secondary);
    void set_brush_reference(model::BrushStyle* style, bool secondary);
    void style_change_event();

    // --- what the save, backup, preview, validation and host-link roads fill in --
    bool save_document(bool force_dialog, bool export_);
    QString backup_name() const;
    void autosave_timer_start(int minutes);
    void autosave_timer_load_settings();
    void autosave_timer_tick();
    void autosave_load();
    void load_backup(model::Document* document);
    void document_export_sequence();
    void save_frame_bmp();
    void save_frame_svg();
    void preview_lottie(const QString& renderer);
    void preview_svg();
    void preview_rive();
    void validate_tgs();
    void validate_discord();

    gui::OrvanthWindow* parent;
    std::unique_ptr<model::Document> current_document;
    item_models::DocumentNodeModel document_node_model;
    /// The assets dock's view of `document_node_model`; declared after it, so it goes first.
    item_models::AssetProxyModel asset_model;
    /// The properties dock's rows: those of the current object.
    item_models::PropertyModelSingle property_model;
    style::PropertyDelegate property_delegate;
    style::DockWidgetStyle dock_style;
    QPointer<model::Composition> shown_composition;
    QStringList recent_files;
    io::Options export_options;
    bool document_has_file = false;
    QPointer<model::BrushStyle> linked_fill_style;
    QPointer<model::BrushStyle> linked_stroke_style;
    std::vector<CompState> comp_selections;
    bool updating_selection = false;
    QPointer<model::DocumentNode> current_node;
    /// The shown composition's frame range and rate reaching the playback controls.
    std::vector<QMetaObject::Connection> composition_connections;
    QLabel* label_mouse_pos = nullptr;
    QString undo_text;
    QString redo_text;
    QNetworkAccessManager network_manager;
    bool shown_once = false;
    IoStatusDialog* dialog_import_status = nullptr;
    IoStatusDialog* dialog_export_status = nullptr;
    AboutDialog* about_dialog = nullptr;
    app::log::LogModel log_model;
    huebench::ColorPaletteModel palette_model;
    QLabel* label_recording = nullptr;
    ShapeStylePreviewWidget* widget_current_style = nullptr;
    /// The tool buttons' layout in the tools dock, owned by the dock's layout.
    FlowLayout* tools_layout = nullptr;
    QMenu* menu_debug = nullptr;
    QPointer<tools::Tool> active_tool;
    /// By tool id: the widgets shown and enabled, and the actions enabled, only while that tool is active.
    std::map<QString, std::vector<QWidget*>> tool_widgets;
    std::map<QString, std::vector<QAction*>> tool_actions;
    /// Connections bound to the current document, cut when it goes.
    std::vector<QMetaObject::Connection> document_connections;
    /// Saving, backups, previews, frame export, sticker validation and the host link;
    /// last, so it goes first, while everything it reaches is still there.
    std::unique_ptr<DocumentRoad> road;
};

} // namespace orvanth::gui
