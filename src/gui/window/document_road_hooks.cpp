// Where the save road, backups and autosave, previews, frame export and sticker
// validation plug into the window. Each is a narrow first form: writing goes through a
// save file and reports failures; the rest waits for its own unit.

#include <QFileInfo>

#include "gui/dialogs/import_export_dialog.hpp"
#include "gui/dialogs/io_status_dialog.hpp"
#include "gui/window/native_file.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "io/output_file.hpp"

namespace orvanth::gui {

bool OrvanthWindow::Private::save_document(bool force_dialog, bool export_)
{
    model::Composition* composition = shown_composition;
    if ( !current_document || !composition )
        return false;

    io::Options options = export_ ? export_options : current_document->io_options();
    if ( export_ )
    {
        if ( !options.format || options.filename.isEmpty() )
            force_dialog = true;
    }
    else if ( !saves_in_place(options, document_has_file) )
    {
        force_dialog = true;
        options = native_save_options(options);
    }

    if ( force_dialog )
    {
        ImportExportDialog dialog(options, parent);
        if ( !dialog.export_dialog(composition) )
            return false;
        options = dialog.io_options();
    }

    dialog_export_status->reset(options.format, options.filename);
    io::OutputFile file(options.filename);
    if ( !file.open() )
    {
        show_warning(gui::OrvanthWindow::tr("Save File"), file.error_string(), app::log::Error);
        return false;
    }
    if ( !options.format->save(file.device(), options.filename, composition, options.settings) )
    {
        file.cancel();
        return false;
    }
    if ( !file.commit() )
    {
        show_warning(gui::OrvanthWindow::tr("Save File"), file.error_string(), app::log::Error);
        return false;
    }

    if ( export_ )
    {
        export_options = options;
        action_export->setText(gui::OrvanthWindow::tr("Export to %1").arg(QFileInfo(options.filename).fileName()));
    }
    else
    {
        current_document->set_io_options(options);
        current_document->undo_stack().setClean();
        document_has_file = true;
        refresh_title();
        most_recent_file(options.filename);
    }
    return true;
}

QString OrvanthWindow::Private::backup_name() const
{
    return {};
}

void OrvanthWindow::Private::autosave_timer_start(int)
{
}

void OrvanthWindow::Private::autosave_timer_tick()
{
}

void OrvanthWindow::Private::autosave_load()
{
}

void OrvanthWindow::Private::document_export_sequence()
{
}

void OrvanthWindow::Private::save_frame_bmp()
{
}

void OrvanthWindow::Private::save_frame_svg()
{
}

void OrvanthWindow::Private::preview_lottie(const QString&)
{
}

void OrvanthWindow::Private::preview_svg()
{
}

void OrvanthWindow::Private::preview_rive()
{
}

void OrvanthWindow::Private::validate_tgs()
{
}

void OrvanthWindow::Private::validate_discord()
{
}

} // namespace orvanth::gui
