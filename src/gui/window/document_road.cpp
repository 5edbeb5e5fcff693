/*
 * Gives the units that save, back up, preview, export, validate and talk to the host one way to
 * reach the window's private part. Each takes the road as its host when it is built and calls back
 * through it for the document, a dialog or a status change. The answers are read from the window
 * at the moment of the call, so a unit sees the document open then.
 */
#include "gui/window/document_road.hpp"

#include "gui/dialogs/import_export_dialog.hpp"
#include "gui/dialogs/io_status_dialog.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

namespace {

QString backup_folder()
{
    auto app = OrvanthApp::instance();
    return app ? app->backup_path() : QString();
}

QString temp_folder()
{
    auto app = OrvanthApp::instance();
    return app ? app->temp_path() : QString();
}

} // namespace

// The pause is declared before the units, so it exists when they take its address and is destroyed
// after them.
DocumentRoad::DocumentRoad(OrvanthWindow::Private& window)
    : window(window),
      saver(*this, &pause),
      backups(*this, window.parent, &pause, backup_folder()),
      previews(*this, &pause, temp_folder()),
      frames(*this),
      stickers(*this),
      link(*this, &pause)
{
}

DocumentRoad::~DocumentRoad() = default;

// Null when no document is held; the window keeps ownership.
model::Document* DocumentRoad::document()
{
    return window.current_document.get();
}

model::Composition* DocumentRoad::composition()
{
    return window.shown_composition;
}

QWidget* DocumentRoad::dialog_parent()
{
    return window.parent;
}

void DocumentRoad::warning(const QString& title, const QString& text)
{
    window.show_warning(title, text);
}

bool DocumentRoad::document_has_file() const
{
    return window.document_has_file;
}

void DocumentRoad::set_document_has_file(bool has_file)
{
    window.document_has_file = has_file;
}

io::Options& DocumentRoad::export_options()
{
    return window.export_options;
}

bool DocumentRoad::ask_save_options(io::Options& options)
{
    ImportExportDialog dialog(options, window.parent);
    if ( !dialog.export_dialog(composition()) )
        return false;
    // Reached only when the dialog was accepted: after a cancel nothing is assigned here.
    options = dialog.io_options();
    return true;
}

void DocumentRoad::follow_format(io::ImportExport* format, const QString& file_name)
{
    window.dialog_export_status->reset(format, file_name);
}

// Whichever format is passed, the dialog ends up following none.
void DocumentRoad::stop_following(io::ImportExport*)
{
    window.dialog_export_status->reset(nullptr, QString());
}

void DocumentRoad::add_recent_file(const QString& file_name)
{
    window.most_recent_file(file_name);
}

void DocumentRoad::set_export_action_text(const QString& text)
{
    window.action_export->setText(text);
}

bool DocumentRoad::open_backup(QIODevice& file, const io::Options& options)
{
    return window.setup_document_open(&file, options, true);
}

void DocumentRoad::open_document(const QString& path)
{
    window.document_open_from_filename(path);
}

void DocumentRoad::repaint_canvas()
{
    window.canvas->viewport()->update();
}

} // namespace orvanth::gui
