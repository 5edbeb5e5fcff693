/*
 * Puts the main window's public face over its Private object d, which holds the form, the open
 * document and the state shared by the panels. Most methods hand their arguments straight to d, to
 * one of its panels, or to the host link under d->road. Selection changes from tools, the layer
 * tree and the canvas meet in Private::selection_changed(), while clipboard slots go to the
 * SelectionManager base. The save and export slots feed the result of save_document() to
 * report_save(). The Qt event handlers decide here whether an event is taken, refused or passed on
 * to QMainWindow.
 */
#include "gui/window/orvanth_window.hpp"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QStatusBar>
#include <QTimer>

#include "app/app_info.hpp"
#include "app/settings/settings.hpp"
#include "app/settings/settings_dialog.hpp"
#include "gui/settings/clipboard_settings.hpp"
#include "gui/window/dialog_actions.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/fallback_icons.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "io/io_registry.hpp"

namespace orvanth::gui {

// Private is made in the initializer list, after the QMainWindow base, so it can be handed this
// window. The form is set up before the first document is made, and the window therefore starts
// with a document open rather than with none.
OrvanthWindow::OrvanthWindow(bool restore_state, bool debug, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), d(std::make_unique<Private>(this))
{
    install_fallback_icons();
    d->setupUi(restore_state, debug, this);
    d->setup_document_new(tr("New Animation"));
    d->autosave_timer_start(-1);
}

OrvanthWindow::~OrvanthWindow()
{
    // Frees Private while this object is still a full OrvanthWindow, before the base destructor
    // deletes the remaining child widgets. reset() clears d before it deletes the old object, so
    // nothing run from ~Private() may call a window method that uses d.
    d.reset();
}

model::Document* OrvanthWindow::document() const
{
    // A borrowed pointer: Private's unique_ptr owns the document, so callers must not delete it or
    // keep it past a change of document.
    return d->current_document.get();
}

model::VisualNode* OrvanthWindow::current_document_node() const
{
    return d->current_document_node();
}

void OrvanthWindow::set_current_document_node(model::VisualNode* node)
{
    d->set_current_document_node(node);
}

void OrvanthWindow::set_current_composition(model::Composition* composition)
{
    // Goes through the tab bar, unlike switch_composition(), which calls Private directly and
    // needs the tab's index.
    d->tab_bar->set_current_composition(composition);
}

model::Composition* OrvanthWindow::current_composition() const
{
    return d->current_composition();
}

QColor OrvanthWindow::current_color() const
{
    return d->fill_style_widget->current_color();
}

void OrvanthWindow::set_current_color(const QColor& color)
{
    d->fill_style_widget->set_current_color(color);
}

QColor OrvanthWindow::secondary_color() const
{
    return d->fill_style_widget->secondary_color();
}

void OrvanthWindow::set_secondary_color(const QColor& color)
{
    // The form keeps the fill panel's secondary colour in step with the stroke panel.
    d->stroke_style_widget->set_color(color);
    // secondary_color() reads this panel and not the stroke panel, so a value set on the stroke
    // panel alone would not be sure to read back.
    d->fill_style_widget->set_secondary_color(color);
}

QPen OrvanthWindow::current_pen_style() const
{
    return d->stroke_style_widget->pen_style();
}

std::vector<model::VisualNode*> OrvanthWindow::cleaned_selection() const
{
    return d->cleaned_selection();
}

item_models::DocumentNodeModel* OrvanthWindow::model() const
{
    // The model is a plain member of Private, so the pointer is good for as long as the window's
    // private part lives.
    return &d->document_node_model;
}

qreal OrvanthWindow::current_zoom() const
{
    return d->canvas->get_zoom_factor();
}

model::BrushStyle* OrvanthWindow::linked_brush_style(bool secondary) const
{
    // Both links are QPointers, so the result is null when no style is linked and also after a
    // linked style has been deleted.
    return secondary ? d->linked_stroke_style.data() : d->linked_fill_style.data();
}

QWidget* OrvanthWindow::as_widget()
{
    return this;
}

// Keeps the order of the clipboard settings. An entry drops out when it is switched off or when
// the registry knows no serializer for its slug: of three entries, one off and one with an unknown
// slug, a single serializer is returned.
std::vector<io::mime::MimeSerializer*> OrvanthWindow::supported_mimes() const
{
    std::vector<io::mime::MimeSerializer*> serializers;
    for ( const auto& entry : settings::ClipboardSettings::mime_types() )
    {
        if ( !entry.in_use() )
            continue;
        if ( auto serializer = io::IoRegistry::instance().serializer_from_slug(entry.slug) )
            serializers.push_back(serializer);
    }
    return serializers;
}

// Passes the whole old selection as deselected. With A and B selected, setting B and C sends B, C
// as selected and A, B as deselected; B is in both lists, so the result relies on
// selection_changed() letting the selected list win.
void OrvanthWindow::set_selection(const std::vector<model::VisualNode*>& nodes)
{
    // A replacement: what was selected before, such as the row the layer view made
    // current, is not kept.
    d->selection_changed(nodes, d->cleaned_selection());
}

void OrvanthWindow::update_selection(const std::vector<model::VisualNode*>& selected,
                                     const std::vector<model::VisualNode*>& deselected)
{
    d->selection_changed(selected, deselected);
}

void OrvanthWindow::document_open(const QString& filename)
{
    d->document_open_from_filename(filename);
}

void OrvanthWindow::document_open_settings(const QString& filename, const QVariantMap& settings)
{
    d->document_open_from_filename(filename, settings);
}

void OrvanthWindow::show_startup_dialog()
{
    run_startup_dialog(*d);
}

QMenu* OrvanthWindow::create_layer_menu() const
{
    return d->menu_new_layer;
}

model::Object* OrvanthWindow::current_shape_container_script() const
{
    return d->current_composition();
}

// Shows the map's keys and returns the value under the chosen one, or an invalid QVariant on
// cancel. QVariantMap sorts its keys, so options added as b = 2, a = 1 are listed a, b, and
// choosing b returns 2.
QVariant OrvanthWindow::choose_option(const QString& label, const QVariantMap& options, const QString& title) const
{
    QStringList names = options.keys();
    bool ok = false;
    // Index 0 preselects the first name, and false makes the list read-only, so the answer is one
    // of the keys and the lookup below finds it. The const_cast is there because the dialog wants
    // a non-const parent.
    QString choice = QInputDialog::getItem(const_cast<OrvanthWindow*>(this), title, label, names, 0, false, &ok);
    if ( !ok )
        return {};
    return options.value(choice);
}

QString OrvanthWindow::get_open_image_file(const QString& title, const QString& dir) const
{
    QFileDialog dialog(const_cast<OrvanthWindow*>(this), title, dir);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt shows application/octet-stream as the "All files" filter, so a picture of another type
    // can still be picked.
    dialog.setMimeTypeFilters({QStringLiteral("image/png"), QStringLiteral("image/jpeg"),
                               QStringLiteral("image/gif"), QStringLiteral("application/octet-stream")});
    bool native = app::settings::get<bool>(QStringLiteral("open_save"), QStringLiteral("native_dialog"), true);
    // The setting and the Qt option have opposite senses: native_dialog true leaves
    // DontUseNativeDialog off.
    dialog.setOption(QFileDialog::DontUseNativeDialog, !native);
    if ( dialog.exec() == QDialog::Rejected || dialog.selectedFiles().isEmpty() )
        return {};
    return dialog.selectedFiles().front();
}

void OrvanthWindow::status(const QString& message) const
{
    d->status_message(message);
}

// The four save slots differ only in their flags. save_document() takes force_dialog, then
// export_: save is false, false; save as is true, false; export is false, true; export as is true,
// true. report_save() gets the same export flag, so the status text matches what was done.
void OrvanthWindow::document_save()
{
    d->report_save(d->save_document(false, false), false);
}

void OrvanthWindow::document_save_as()
{
    d->report_save(d->save_document(true, false), false);
}

void OrvanthWindow::document_export()
{
    d->report_save(d->save_document(false, true), true);
}

void OrvanthWindow::document_export_as()
{
    d->report_save(d->save_document(true, true), true);
}

void OrvanthWindow::document_export_sequence()
{
    d->document_export_sequence();
}

void OrvanthWindow::view_fit()
{
    d->view_fit();
}

// The class name in the call is needed here and in the other clipboard slots: a bare copy() would
// find this slot again and recurse without end.
void OrvanthWindow::copy()
{
    SelectionManager::copy();
}

void OrvanthWindow::paste()
{
    SelectionManager::paste();
}

void OrvanthWindow::cut()
{
    SelectionManager::cut();
}

void OrvanthWindow::duplicate_selection()
{
    // Layer operations arrive with the editing actions.
}

void OrvanthWindow::delete_selected()
{
    SelectionManager::delete_selected();
}

void OrvanthWindow::warning(const QString& message, const QString& title)
{
    d->show_warning(title.isEmpty() ? tr("Warning") : title, message, app::log::Warning);
}

void OrvanthWindow::group_shapes() {}
void OrvanthWindow::ungroup_shapes() {}
void OrvanthWindow::move_to()
{
    run_move_to(*d);
}

void OrvanthWindow::document_new()
{
    d->setup_document_new(tr("New Animation"));
}

void OrvanthWindow::document_open_dialog()
{
    d->document_open();
}

void OrvanthWindow::document_reload()
{
    d->document_reload();
}

// Like the two selection slots below, this leaves the sender argument at its null default, so
// Private is not told which view made the change.
void OrvanthWindow::document_treeview_current_changed(model::VisualNode* node)
{
    d->set_current_object(node);
}

void OrvanthWindow::document_treeview_selection_changed(const std::vector<model::VisualNode*>& selected,
                                                        const std::vector<model::VisualNode*>& deselected)
{
    d->selection_changed(selected, deselected);
}

void OrvanthWindow::scene_selection_changed(const std::vector<model::VisualNode*>& selected,
                                            const std::vector<model::VisualNode*>& deselected)
{
    d->selection_changed(selected, deselected);
}

// The layer operations arrive with the editing actions; the buttons already reach them.
void OrvanthWindow::layer_new_menu() {}
void OrvanthWindow::layer_delete() {}
void OrvanthWindow::layer_duplicate() {}
void OrvanthWindow::layer_top() {}
void OrvanthWindow::layer_raise() {}
void OrvanthWindow::layer_lower() {}
void OrvanthWindow::layer_bottom() {}

void OrvanthWindow::help_about()
{
    d->help_about();
}

void OrvanthWindow::help_manual()
{
    QDesktopServices::openUrl(AppInfo::instance().url_docs());
}

void OrvanthWindow::help_issue()
{
    QDesktopServices::openUrl(AppInfo::instance().url_issues());
}

void OrvanthWindow::help_donate()
{
    QDesktopServices::openUrl(AppInfo::instance().url_donate());
}

void OrvanthWindow::refresh_title()
{
    d->refresh_title();
}

// The file name travels in the action's data; an action without any gives an empty string and is
// ignored.
void OrvanthWindow::document_open_recent(QAction* action)
{
    QString filename = action->data().toString();
    if ( !filename.isEmpty() )
        d->document_open_from_filename(filename);
}

void OrvanthWindow::preferences()
{
    app::SettingsDialog dialog(this);
    dialog.exec();
    // exec() returns once the dialog is closed, and the autosave settings are read again then,
    // whether it was accepted or cancelled.
    d->autosave_timer_load_settings();
}

void OrvanthWindow::save_frame_bmp()
{
    d->save_frame_bmp();
}

void OrvanthWindow::save_frame_svg()
{
    d->save_frame_svg();
}

void OrvanthWindow::validate_tgs()
{
    d->validate_tgs();
}

void OrvanthWindow::switch_composition(model::Composition* composition, int index)
{
    d->switch_composition(composition, index);
}

// This and the other ipc methods reach the link through d->road without a check, so the road must
// exist before any of them is called.
void OrvanthWindow::ipc_connect(const QString& name)
{
    d->road->link.ipc_connect(name);
}

void OrvanthWindow::ipc_signal_connections(bool enable)
{
    d->road->link.ipc_signal_connections(enable);
}

void OrvanthWindow::ipc_error(QLocalSocket::LocalSocketError error)
{
    d->road->link.ipc_error(error);
}

void OrvanthWindow::ipc_read()
{
    d->road->link.ipc_read();
}

void OrvanthWindow::ipc_write_time(model::FrameTime time)
{
    d->road->link.ipc_write_time(time);
}

void OrvanthWindow::ipc_draw_background(QPainter* painter)
{
    d->road->link.ipc_draw_background(painter);
}

void OrvanthWindow::timerEvent(QTimerEvent* event)
{
    // Only the autosave timer: the base class and Qt's own timers keep theirs.
    if ( !d->road->backups.timer_event(event) )
        QMainWindow::timerEvent(event);
}

void OrvanthWindow::closeEvent(QCloseEvent* event)
{
    // A save on the thread pool is reading the document: closing would free it under the save.
    if ( d->road->pause.paused() )
    {
        // Qt hands over a close event already accepted, so returning without ignore() would still
        // close the window.
        event->ignore();
        return;
    }
    // Asked before anything is torn down, because a false answer has to leave the window open and
    // working.
    if ( d->close_document() )
    {
        d->shutdown();
        QMainWindow::closeEvent(event);
    }
    else
    {
        event->ignore();
    }
}

// Qt sends the later move and drop events only if the entry was accepted, so a drag without a
// usable file name is turned away here.
void OrvanthWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if ( !d->drop_event_data(event).isEmpty() )
        event->acceptProposedAction();
}

void OrvanthWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if ( !d->drop_event_data(event).isEmpty() )
        event->acceptProposedAction();
}

void OrvanthWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

// Reads the file name from the event again, since the drag handlers keep nothing between them.
// Without a name it returns before accepting.
void OrvanthWindow::dropEvent(QDropEvent* event)
{
    QString filename = d->drop_event_data(event);
    if ( filename.isEmpty() )
        return;
    event->acceptProposedAction();
    d->drop_file(filename);
}

void OrvanthWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events can come again, for instance after hiding the window; the flag limits the fit to
    // the first, so a zoom set by the user later is kept.
    if ( !d->shown_once )
    {
        d->shown_once = true;
        // Once the docks have their sizes, so the fit uses the canvas's real size.
        QTimer::singleShot(0, this, [this] { d->view_fit(); });
    }
}

void OrvanthWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first; Qt sends LanguageChange when a translator is
    // installed or removed, and the form's texts are then set anew.
    QMainWindow::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        d->retranslateUi(this);
}

} // namespace orvanth::gui
