// Where the save road, backups and autosave, previews, frame export and sticker
// validation plug into the window: each is a unit of its own (see DocumentRoad).

#include "gui/window/dialog_actions.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

// The road must exist before this or any other hook here runs, since they use it unchecked. The
// result is false both for a cancelled dialog and for a failed write.
bool OrvanthWindow::Private::save_document(bool force_dialog, bool export_)
{
    bool saved = road->saver.save_document(force_dialog, export_);
    // An export leaves the document's own file and its clean state alone, so only a save can
    // change the title.
    if ( saved && !export_ )
        refresh_title();
    return saved;
}

QString OrvanthWindow::Private::backup_name() const
{
    return road->backups.backup_name();
}

void OrvanthWindow::Private::autosave_timer_start(int minutes)
{
    road->backups.autosave_timer_start(minutes);
}

void OrvanthWindow::Private::autosave_timer_load_settings()
{
    road->backups.autosave_timer_load_settings();
}

void OrvanthWindow::Private::autosave_timer_tick()
{
    road->backups.autosave_timer_tick();
}

// Loads nothing by itself: it queues a message with two choices, and the open document stays until
// the user picks one.
void OrvanthWindow::Private::autosave_load()
{
    if ( !road->backups.backup_exists() )
        return;
    WindowMessageWidget::Message message(BackupCopies::found_backup_text(), app::log::Info);
    message.add_action(QIcon::fromTheme(QStringLiteral("document-close")), gui::OrvanthWindow::tr("Close Document"),
                       parent, [this] { parent->document_new(); });
    // The document current when the action is chosen: a closed one is refused.
    message.add_action(QIcon::fromTheme(QStringLiteral("document-revert")), gui::OrvanthWindow::tr("Load Backup"),
                       parent, [this] { load_backup(current_document.get()); });
    message_widget->queue_message(std::move(message));
}

// The title is refreshed whatever came of the load, as no result is looked at.
void OrvanthWindow::Private::load_backup(model::Document* document)
{
    road->backups.load_backup(document);
    refresh_title();
}

// Works on the window's private part directly, not through a unit of the road.
void OrvanthWindow::Private::document_export_sequence()
{
    run_export_sequence(*this);
}

// Despite the name, the suffix of the chosen file decides the raster format, with png proposed.
void OrvanthWindow::Private::save_frame_bmp()
{
    road->frames.save_frame_bmp();
}

void OrvanthWindow::Private::save_frame_svg()
{
    road->frames.save_frame_svg();
}

void OrvanthWindow::Private::preview_lottie(const QString& renderer)
{
    road->previews.preview_lottie(renderer);
}

void OrvanthWindow::Private::preview_svg()
{
    road->previews.preview_svg();
}

void OrvanthWindow::Private::preview_rive()
{
    road->previews.preview_rive();
}

void OrvanthWindow::Private::validate_tgs()
{
    road->stickers.validate_tgs();
}

void OrvanthWindow::Private::validate_discord()
{
    road->stickers.validate_discord();
}

} // namespace orvanth::gui
