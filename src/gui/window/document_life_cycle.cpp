// How a document comes and goes: closing with the save question, binding a document to
// every view, the title, new documents from the preferences, and installed documents.

#include <QDir>
#include <QMessageBox>

#include "app/settings/settings.hpp"
#include "gui/font/document_fonts.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/font_list.hpp"
#include "model/shapes/layer.hpp"

namespace orvanth::gui {

namespace {

/// Where the save dialog of a document without a file opens. An empty folder would be
/// no folder at all, which the file dialog shows as the list of drives.
QDir last_used_folder()
{
    // The same key is written by setup_document_open when a file is opened, so a new document
    // starts in the folder of the last opened file.
    QString path = app::settings::get<QString>(QStringLiteral("open_save"), QStringLiteral("path"), {});
    return path.isEmpty() ? QDir::home() : QDir(path);
}

} // namespace

// Returns false when the document stays, and by then no view has been touched. After true the
// views are detached, but current_document still owns the old document, so the caller has to put a
// new one in its place.
bool OrvanthWindow::Private::close_document()
{
    if ( current_document )
    {
        if ( !current_document->undo_stack().isClean() )
        {
            QMessageBox question(QMessageBox::Warning, gui::OrvanthWindow::tr("Closing Animation"),
                gui::OrvanthWindow::tr("The animation has unsaved changes.\nDo you want to save your changes?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
            question.setInformativeText(current_document->filename());
            question.setDefaultButton(QMessageBox::Save);
            // Escape or closing the box counts as Cancel, the box's escape button, so dismissing
            // the question never discards changes.
            int answer = question.exec();
            if ( answer == QMessageBox::Cancel )
                return false;
            // A save that fails or is called off stops the closing as well, otherwise the changes
            // would be lost.
            if ( answer == QMessageBox::Save && !save_document(false, false) )
                return false;
        }

        // Only once the document really goes: a refused close keeps its backup, and a
        // loaded backup is the copy being recovered.
        road->backups.remove_backup();
        // On an unsaved document this makes the stack clean and refreshes the title through a
        // connection that is still live, which works because current_document is still set.
        current_document->undo_stack().clear();
    }

    if ( active_tool )
        active_tool->close_document_event(tool_event());

    // Some of these connections start at the play controls, which outlive the document. Left in
    // place, they would add up with each document opened.
    for ( const auto& connection : document_connections )
        QObject::disconnect(connection);
    document_connections.clear();

    // This and current_node are plain pointers into the document, so both must be null before the
    // caller destroys it.
    shown_composition = nullptr;
    fill_style_widget->set_current(nullptr);
    stroke_style_widget->set_current(nullptr);
    document_node_model.clear_document();
    canvas->set_composition(nullptr);
    timeline_widget->set_document(nullptr);
    document_swatch_widget->set_document(nullptr);
    widget_gradients->set_document(nullptr);
    view_document_node->set_composition(nullptr);
    tab_bar->set_document(nullptr);
    // QUndoGroup returns its stacks as a list by value, so removing them while looping does not
    // disturb the iteration.
    for ( auto stack : parent->undo_group.stacks() )
        parent->undo_group.removeStack(stack);
    console->clear_contexts();
    console->clear_output();
    console->set_global(QStringLiteral("document"), QVariant());
    comp_selections.clear();
    menu_new_comp_layer->clear();
    current_node = nullptr;
    return true;
}

// Needs current_document set and the previous one closed. It resets document_has_file and
// export_options, so a caller with other values for them must assign them afterwards.
void OrvanthWindow::Private::do_setup_document()
{
    document_has_file = false;
    shown_composition = nullptr;
    model::Document* document = current_document.get();
    auto comps = document->assets()->compositions.get();

    document_connections.push_back(QObject::connect(comps, &model::DocumentNode::docnode_child_remove_begin,
        parent, [this](int index) { on_remove_precomp(index); }));
    document_connections.push_back(QObject::connect(comps, &model::CompositionList::precomp_added,
        parent, [this](model::Composition* comp, int index) { setup_composition(comp, index); }));
    menu_new_comp_layer->setEnabled(false);
    // Compositions already in the list send no added signal, so they are set up by hand; later
    // ones come through the connection above.
    for ( const auto& comp : comps->values )
        setup_composition(comp.get(), -1);

    parent->undo_group.addStack(&document->undo_stack());
    // Adding a stack does not make it the active one, and the group's undo and redo act on the
    // active stack only.
    parent->undo_group.setActiveStack(&document->undo_stack());

    document_node_model.set_document(document);
    view_document_node->set_composition(nullptr);
    timeline_widget->set_document(document);
    timeline_widget->set_composition(nullptr);
    tab_bar->set_document(document);

    // A document without compositions leaves shown_composition null, which later code has to test
    // for.
    if ( comps->values.size() > 0 )
        switch_composition(comps->values[0], 0);

    document_swatch_widget->set_document(document);
    widget_gradients->set_document(document);
    console->clear_contexts();
    console->set_global(QStringLiteral("document"), QVariant::fromValue(static_cast<QObject*>(document)));

    document_connections.push_back(QObject::connect(document, &model::Document::filename_changed,
        parent, &gui::OrvanthWindow::refresh_title));
    document_connections.push_back(QObject::connect(&document->undo_stack(), &QUndoStack::cleanChanged,
        parent, &gui::OrvanthWindow::refresh_title));
    refresh_title();

    play_controls->set_record_enabled(false);
    play_controls_2->set_record_enabled(false);
    // The document holds the time and the controls follow it: a frame picked here sets the
    // document's time, whose change signal then updates the shown frame.
    document_connections.push_back(QObject::connect(play_controls, &FrameControlsWidget::frame_selected,
        document, [document](int frame) { document->set_current_time(frame); }));
    // The fraction is cut off for display, so time 12.7 shows as frame 12.
    document_connections.push_back(QObject::connect(document, &model::Document::current_time_changed,
        play_controls, [this](model::FrameTime time) { play_controls->set_frame(int(time)); }));
    // The document also owns the recording state. Toggling either set of controls only asks the
    // document, and its signal then brings both sets, the action and the label into step.
    document_connections.push_back(QObject::connect(document, &model::Document::record_to_keyframe_changed,
        parent, [this](bool on) {
            play_controls->set_record_enabled(on);
            play_controls_2->set_record_enabled(on);
            action_record->setChecked(on);
            label_recording->setVisible(on);
        }));
    for ( auto controls : {play_controls, play_controls_2} )
        document_connections.push_back(QObject::connect(controls, &FrameControlsWidget::record_toggled,
            document, &model::Document::set_record_to_keyframe));
    label_recording->setVisible(false);

    export_options = {};
    action_export->setText(gui::OrvanthWindow::tr("Export..."));
}

// Reads current_document without a test, so it may run only while there is one. A changed "a.json"
// shows as "a.json *".
void OrvanthWindow::Private::refresh_title()
{
    QString title = current_document->filename();
    if ( !current_document->undo_stack().isClean() )
        title += QStringLiteral(" *");
    parent->setWindowTitle(title);
}

void OrvanthWindow::Private::setup_document_new(const QString& name)
{
    if ( !close_document() )
        return;

    current_document = std::make_unique<model::Document>(name);
    // Added before the views are bound, so that do_setup_document finds a composition to show, and
    // without an undo entry.
    model::Composition* comp = current_document->assets()->add_comp_no_undo();
    do_setup_document();

    comp->name.set(comp->type_name_human());
    const QString defaults = QStringLiteral("defaults");
    comp->width.set(app::settings::get<int>(defaults, QStringLiteral("width"), 512));
    comp->height.set(app::settings::get<int>(defaults, QStringLiteral("height"), 512));
    comp->fps.set(app::settings::get<float>(defaults, QStringLiteral("fps"), 60));
    float duration = app::settings::get<float>(defaults, QStringLiteral("duration"), 3);
    // The duration is multiplied by frames per second and cut to a whole number: 3 at 60 fps gives
    // 180 frames, 2.5 at 25 fps gives 62.
    int frames = int(duration * comp->fps.get());
    comp->animation->last_frame.set(frames);

    auto layer = std::make_unique<model::Layer>(current_document.get());
    layer->animation->last_frame.set(frames);
    layer->name.set(layer->type_name_human());
    // Dividing by 2.0 keeps half pixels: a width of 511 gives 255.5. Anchor and position get the
    // same point, so the layer's content is not shifted, while rotation and scale work around the
    // centre.
    QPointF center(comp->width.get() / 2.0, comp->height.get() / 2.0);
    layer->transform->anchor_point.set(center);
    layer->transform->position.set(center);
    // The list takes over the layer, so from here on it is reached through the returned pointer.
    model::ShapeElement* layer_ptr = comp->shapes.insert(std::move(layer), 0);

    io::Options options = current_document->io_options();
    options.path = last_used_folder();
    current_document->set_io_options(options);

    view_document_node->set_current_node(layer_ptr);
    // The views were bound before size, frame rate and length were set, so range, rate and zoom
    // are brought up to date here.
    play_controls->set_range(0, frames);
    play_controls->set_fps(comp->fps.get());
    view_fit();
    timeline_widget->reset_view();
}

// Takes ownership at once: when the user refuses to close the old document, the new one is
// destroyed on return.
void OrvanthWindow::Private::setup_document_ptr(std::unique_ptr<model::Document> document)
{
    if ( !close_document() )
        return;
    current_document = std::move(document);
    do_setup_document();

    io::Options options = current_document->io_options();
    // Replaces any folder the document came with. document_has_file stays false, so the document
    // counts as one without a file.
    options.path = last_used_folder();
    current_document->set_io_options(options);

    view_fit();
    // The composition may be missing or empty, and then no node is made current.
    if ( shown_composition && shown_composition->shapes.size() > 0 )
        view_document_node->set_current_node(shown_composition->shapes[0]);
    timeline_widget->reset_view();
}

void OrvanthWindow::Private::load_pending()
{
    // Fonts linked on the network are fetched only when the user asks (see
    // offer_remote_content); what the document carries itself loads now.
    if ( !current_document )
        return;
    font::load_embedded_fonts(current_document.get(), false);
    offer_remote_content();
}

} // namespace orvanth::gui
