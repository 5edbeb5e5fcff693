/*
 * Declares the main window as both a QMainWindow and a SelectionManager, with its state hidden
 * behind a pointer to Private. Tools and panels can work through the SelectionManager overrides,
 * scripts through the Qt properties and invokable methods, and menus and the host link through the
 * slots. The properties read and write through the same accessors that C++ callers use, so both
 * see one state. Pointers handed out for the document, its nodes and its compositions are
 * borrowed.
 */
#pragma once

#include <memory>

#include <QLocalSocket>
#include <QMainWindow>
#include <QVariant>

#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/shape_element.hpp"

class QAction;
class QMenu;
class QPainter;

namespace orvanth::gui {

class PluginUiDialog;

/// The editor's main window: the one way in to the open document for the program,
/// the host link, tools, panels and scripts. A thin face over its private part.
class OrvanthWindow : public QMainWindow, public SelectionManager
{
    Q_OBJECT

    Q_PROPERTY(orvanth::model::Document* document READ document)
    Q_PROPERTY(orvanth::model::VisualNode* current_item READ current_document_node WRITE set_current_document_node)
    Q_PROPERTY(orvanth::model::ShapeElement* current_shape READ current_shape)
    Q_PROPERTY(orvanth::model::Object* current_shape_container READ current_shape_container_script)
    Q_PROPERTY(orvanth::model::Composition* current_composition READ current_composition WRITE set_current_composition)
    Q_PROPERTY(QColor fill_color READ current_color WRITE set_current_color)
    Q_PROPERTY(QColor stroke_color READ secondary_color WRITE set_secondary_color)

public:
    // All parameters have defaults, so explicit is needed to keep a bare bool from converting into
    // a window.
    explicit OrvanthWindow(bool restore_state = true, bool debug = false, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = {});
    // Defined in the source file, where Private is a complete type; unique_ptr could not delete it
    // from here.
    ~OrvanthWindow() override;

    model::Document* document() const override;
    model::VisualNode* current_document_node() const override;
    void set_current_document_node(model::VisualNode* node) override;
    // Selects the composition in the tab bar; the private slot switch_composition() is the one
    // that takes a tab index too.
    void set_current_composition(model::Composition* composition) override;
    model::Composition* current_composition() const override;
    // The current colour is the fill and the secondary colour the stroke, as the fill_color and
    // stroke_color properties map them.
    QColor current_color() const override;
    void set_current_color(const QColor& color) override;
    QColor secondary_color() const override;
    void set_secondary_color(const QColor& color) override;
    QPen current_pen_style() const override;
    std::vector<model::VisualNode*> cleaned_selection() const override;
    item_models::DocumentNodeModel* model() const override;
    qreal current_zoom() const override;
    void switch_tool(tools::Tool* tool) override;
    // True asks for the stroke's linked style, false for the fill's; null when there is none.
    model::BrushStyle* linked_brush_style(bool secondary) const override;
    QWidget* as_widget() override;
    std::vector<io::mime::MimeSerializer*> supported_mimes() const override;
    // Replaces the selection, whereas update_selection() passes on just the nodes that were added
    // and removed.
    void set_selection(const std::vector<model::VisualNode*>& nodes) override;
    void update_selection(const std::vector<model::VisualNode*>& selected,
                          const std::vector<model::VisualNode*>& deselected) override;

    void document_open(const QString& filename);
    // Opens like document_open(), with the given settings handed on to the code that builds the
    // file's options.
    void document_open_settings(const QString& filename, const QVariantMap& settings);
    /// Links the editor to the host application listening on the local socket `name`.
    void ipc_connect(const QString& name);
    void show_startup_dialog();
    // Returns the form's own menu, not a new one, so the caller must not delete it.
    QMenu* create_layer_menu() const;
    // The current composition under its base type, which is what the current_shape_container
    // property exposes.
    model::Object* current_shape_container_script() const;

    // Returns the value stored under the chosen name, or an invalid QVariant if the user cancels,
    // so a caller should test isValid().
    Q_INVOKABLE QVariant choose_option(const QString& label, const QVariantMap& options, const QString& title = {}) const;
    // Returns an empty string on cancel. The path is only chosen here; the file is not opened or
    // checked to be an image.
    Q_INVOKABLE QString get_open_image_file(const QString& title, const QString& dir = {}) const;
    Q_INVOKABLE void status(const QString& message) const;
    /// A dialog from a form file of the plugin whose script is running; null for any other caller.
    PluginUiDialog* create_dialog(const QString& file) const;

public Q_SLOTS:
    void document_save();
    void document_save_as();
    void document_export();
    void document_export_as();
    void document_export_sequence();
    void view_fit();
    void copy();
    void paste();
    void cut();
    void duplicate_selection();
    void delete_selected();
    /// Shown in the message bar and logged; an empty title reads "Warning".
    void warning(const QString& message, const QString& title = {});
    void group_shapes();
    void ungroup_shapes();
    void move_to();

private Q_SLOTS:
    void document_new();
    void document_open_dialog();
    void document_reload();
    // The parameter types of these slots are written with their full namespace because moc records
    // them as spelled, and connections made by signature or name must match that text.
    void document_treeview_current_changed(orvanth::model::VisualNode* node);
    void layer_new_menu();
    void layer_delete();
    void layer_duplicate();
    void layer_top();
    void layer_raise();
    void layer_lower();
    void layer_bottom();
    void help_about();
    void help_manual();
    void help_issue();
    void help_donate();
    void refresh_title();
    // Expects the file name in the action's data.
    void document_open_recent(QAction* action);
    void preferences();
    void save_frame_bmp();
    void save_frame_svg();
    void tool_triggered(bool checked);
    void validate_tgs();
    void switch_composition(orvanth::model::Composition* composition, int index);
    void document_treeview_selection_changed(const std::vector<orvanth::model::VisualNode*>& selected,
                                             const std::vector<orvanth::model::VisualNode*>& deselected);
    void scene_selection_changed(const std::vector<orvanth::model::VisualNode*>& selected,
                                 const std::vector<orvanth::model::VisualNode*>& deselected);
    void ipc_signal_connections(bool enable);
    void ipc_error(QLocalSocket::LocalSocketError error);
    void ipc_read();
    void ipc_write_time(orvanth::model::FrameTime time);
    void ipc_draw_background(QPainter* painter);

protected:
    void timerEvent(QTimerEvent* event) override;
    // Ignores the event, keeping the window open, while a save has the document paused or when
    // closing the document is refused.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Fits the view on the first show only, from a zero timer bound to this window, so the call is
    // dropped if the window goes first.
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

public:
    // The type's name is public so that helpers outside the class can take a Private, while the
    // pointer to it stays private.
    class Private;

private:
    // Sole owner of the private part. The public methods use it unchecked, so it must be set from
    // construction until the destructor runs.
    std::unique_ptr<Private> d;
    friend class Private;
};

} // namespace orvanth::gui
