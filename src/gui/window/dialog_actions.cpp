/*
 * Connects the window's dialog actions to modal dialogs and applies what they return to the open
 * document. The triggered handlers capture the window's private state by reference and look up the
 * document or composition only when the action fires, so one connection serves whichever document
 * is open then. The functions that trace, export, move shapes and greet at start-up follow the
 * same path: find what to work on, return early when there is nothing, run the dialog, then act on
 * its result. The export folder and the start-up choice come from the application settings.
 */
#include "gui/window/canvas_place.hpp"
#include "gui/window/dialog_actions.hpp"

#include <QFileInfo>

#include "app/settings/settings.hpp"
#include "gui/dialogs/document_metadata_dialog.hpp"
#include "gui/dialogs/export_image_sequence_dialog.hpp"
#include "gui/dialogs/lottiefiles_search_dialog.hpp"
#include "gui/dialogs/resize_dialog.hpp"
#include "gui/dialogs/shape_parent_dialog.hpp"
#include "gui/dialogs/startup_dialog.hpp"
#include "gui/dialogs/timing_dialog.hpp"
#include "gui/dialogs/trace_dialog.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/command/base.hpp"
#include "model/command/structure_commands.hpp"
#include "model/document.hpp"
#include "io/io_registry.hpp"
#include "model/shapes/image.hpp"

namespace orvanth::gui {

namespace {

/// The one selected image node that holds a bitmap, else the current node when it is one.
model::Image* image_to_trace(OrvanthWindow::Private& window)
{
    // Takes null as well, so the result of a failed cast can be passed straight in. The tests run
    // from the pointer to the bitmap to its pixels, each guarding the next.
    auto holds_data = [](model::Image* image) {
        return image && image->image.get() && !image->image.get()->get_image().isNull();
    };
    auto selection = window.cleaned_selection();
    // A selection decides alone: a single selected node that is no usable image gives null and
    // never falls through to the current node.
    if ( selection.size() == 1 )
    {
        auto image = qobject_cast<model::Image*>(selection[0]);
        return holds_data(image) ? image : nullptr;
    }
    if ( !selection.empty() )
        return nullptr;
    // A current node that is an image without pixels also ends the search here; only a current
    // node of another type, or none, leads on to the composition.
    if ( auto image = qobject_cast<model::Image*>(window.current_document_node()) )
        return holds_data(image) ? image : nullptr;
    // Nothing chosen: an opened picture is the composition's only image, which is meant.
    model::Image* only = nullptr;
    if ( model::Composition* comp = window.current_composition() )
    {
        // Only the composition's direct children are looked at, so an image inside a group does
        // not count.
        for ( int i = 0; i < comp->shapes.size(); i++ )
        {
            if ( auto image = qobject_cast<model::Image*>(comp->shapes[i]) )
            {
                // Images without pixels count here too, as the data test comes after the loop: one
                // filled and one empty image still give null.
                if ( only )
                    return nullptr;
                only = image;
            }
        }
    }
    return holds_data(only) ? only : nullptr;
}

/// The folder of the document's file; for a document never saved, the folder its save dialog opens on.
QDir document_folder(OrvanthWindow::Private& window)
{
    const io::Options& options = window.current_document->io_options();
    // QFileInfo ignores the directory when the file name is absolute, so a bare name and a full
    // path both lead to the file's folder.
    if ( window.document_has_file && !options.filename.isEmpty() )
        return QFileInfo(options.path, options.filename).absoluteDir();
    if ( !options.path.path().isEmpty() && options.path.isAbsolute() )
        return options.path;
    return QDir::home();
}

} // namespace

QString animation_file_name(const QString& name)
{
    // The name comes from the service: no folders, no hidden files, nothing a shell or file system trips on.
    QString safe;
    // Characters are replaced one for one, dots and slashes included: "a/b.c" becomes "a_b_c". A
    // character outside the basic plane is two QChars and becomes two underscores.
    for ( QChar c : name )
        safe += c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('_') ? c : QLatin1Char('_');
    safe = safe.trimmed().left(100);
    if ( safe.isEmpty() )
        safe = QStringLiteral("animation");
    return safe + QStringLiteral(".json");
}

void connect_dialog_actions(OrvanthWindow::Private& window)
{
    auto parent = window.parent;
    // The parent is the context object of these connections, so they end when it is destroyed.
    QObject::connect(window.action_resize, &QAction::triggered, parent, [&window] {
        if ( auto comp = window.current_composition() )
            ResizeDialog(window.parent).resize_composition(comp);
    });
    QObject::connect(window.action_timing, &QAction::triggered, parent, [&window] {
        if ( auto comp = window.current_composition() )
            TimingDialog(comp, window.parent).exec();
    });
    QObject::connect(window.action_metadata, &QAction::triggered, parent, [&window] {
        if ( window.current_document )
            DocumentMetadataDialog(window.current_document.get(), window.parent).exec();
    });
    QObject::connect(window.action_open_lottiefiles, &QAction::triggered, parent, [&window] {
        LottieFilesSearchDialog dialog;
        int result = dialog.exec();
        // Any other result, such as closing the dialog, ends here before an address is read.
        if ( result != LottieFilesSearchDialog::Open && result != LottieFilesSearchDialog::Import )
            return;
        const QUrl& url = dialog.selected_url();
        // QUrl keeps the scheme in lower case, so a plain comparison is enough.
        if ( url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http") )
            return;
        io::Options options;
        options.format = io::IoRegistry::instance().from_slug(QStringLiteral("lottie"));
        options.filename = animation_file_name(dialog.selected_name());
        // The format is null when no importer is registered under the slug, and then no download
        // starts. The last argument chooses between replacing the open document and importing into
        // it.
        if ( options.format )
            window.load_remote_document(url, options, result == LottieFilesSearchDialog::Open);
    });
    QObject::connect(window.action_trace_bitmap, &QAction::triggered, parent, [&window] {
        run_trace_dialog(window, nullptr);
    });
}

void run_trace_dialog(OrvanthWindow::Private& window, model::DocumentNode* node)
{
    // qobject_cast gives null for a null node too, so both a missing node and one of another type
    // fall back to the selection.
    model::Image* image = qobject_cast<model::Image*>(node);
    if ( !image )
        image = image_to_trace(window);
    if ( !image )
    {
        window.show_warning(gui::OrvanthWindow::tr("Trace Bitmap"),
                            gui::OrvanthWindow::tr("You need to select an image to trace"));
        return;
    }
    TraceDialog dialog(image, window.parent);
    dialog.exec();
    // The node the dialog reports decides here, not the value returned by exec(); null leaves the
    // current node as it was.
    if ( auto created = dialog.created() )
        window.set_current_document_node(created);
}

void run_export_sequence(OrvanthWindow::Private& window)
{
    model::Composition* comp = window.current_composition();
    if ( !comp )
        return;
    const QString group = QStringLiteral("open_save");
    // A folder of the last export; else the document's own. A relative one (as "." was)
    // would be the folder the editor happened to be started from.
    QString stored = app::settings::get<QString>(group, QStringLiteral("render_path"), {});
    QDir path = !stored.isEmpty() && QDir::isAbsolutePath(stored) ? QDir(stored) : document_folder(window);
    ExportImageSequenceDialog dialog(comp, path, window.parent);
    // The folder is remembered only for an accepted dialog, so cancelling keeps the earlier one.
    if ( dialog.exec() == QDialog::Accepted )
        app::settings::set(group, QStringLiteral("render_path"), dialog.export_path().path());
}

void run_move_to(OrvanthWindow::Private& window)
{
    // Both lists hold the same shapes in the same order; the second has the base type that the
    // dialog takes.
    std::vector<model::ShapeElement*> shapes;
    std::vector<model::DocumentNode*> moved;
    for ( model::VisualNode* node : window.cleaned_selection() )
    {
        if ( auto shape = qobject_cast<model::ShapeElement*>(node) )
        {
            shapes.push_back(shape);
            moved.push_back(shape);
        }
    }
    if ( shapes.empty() || !window.current_document )
        return;
    ShapeParentDialog dialog(&window.document_node_model, window.parent);
    dialog.set_moved(moved);
    model::ShapeListProperty* target = dialog.get_shape_parent();
    if ( !target )
        return;
    model::Document* document = window.current_document.get();
    // Opened only once a target is chosen, so a cancelled dialog adds nothing to the undo history.
    // It stays alive through keeper.apply(), which belongs to the same step.
    command::UndoMacroGuard guard(gui::OrvanthWindow::tr("Move Shapes"), document);
    // A group never goes inside itself: the tree would hold a loop.
    auto target_owner = qobject_cast<model::DocumentNode*>(target->object());
    std::vector<model::ShapeElement*> moving;
    PlaceKeeper keeper;
    for ( model::ShapeElement* shape : shapes )
    {
        // Shapes already in the target are left out too, so they keep their position in it.
        if ( shape->owner() && shape->owner() != target && !(target_owner && target_owner->is_descendant_of(shape)) )
        {
            moving.push_back(shape);
            keeper.keep(shape, target);
        }
    }
    // Moving waits until the loop above is done, so that keep() sees each shape still under its
    // old owner. The size is read anew for each command: two shapes moved into a list of three go
    // to indexes 3 and 4.
    for ( model::ShapeElement* shape : moving )
        document->push_command(new command::MoveObject(shape, shape->owner(), target, target->size()));
    keeper.apply(document);
}

void run_startup_dialog(OrvanthWindow::Private& window)
{
    if ( !app::settings::get<bool>(QStringLiteral("ui"), QStringLiteral("startup_dialog"), true) )
        return;
    StartupDialog dialog(window.parent);
    auto parent = window.parent;
    // Queued, so that opening a document starts from the event loop and not inside the dialog's
    // own signal.
    QObject::connect(&dialog, &StartupDialog::open_recent, parent, &gui::OrvanthWindow::document_open,
                     Qt::QueuedConnection);
    QObject::connect(&dialog, &StartupDialog::open_browse, parent, [&window] { window.document_open(); },
                     Qt::QueuedConnection);
    if ( dialog.exec() == QDialog::Accepted )
        window.setup_document_ptr(dialog.create());
}

} // namespace orvanth::gui
