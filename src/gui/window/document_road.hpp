#pragma once

#include "gui/window/backup_copies.hpp"
#include "gui/window/document_pause.hpp"
#include "gui/window/document_saver.hpp"
#include "gui/window/frame_export.hpp"
#include "gui/window/host_link.hpp"
#include "gui/window/orvanth_window.hpp"
#include "gui/window/sticker_validation.hpp"
#include "gui/window/web_preview.hpp"

namespace orvanth::gui {

/**
 * The back half of the window's document road bound to the window: saving and
 * exporting, backups and autosave, web previews, frame export, sticker validation and
 * the host link, each a unit of its own, served by this one view of the window's
 * private part. The pause they share keeps the document still while a save or a
 * preview reads it on the thread pool.
 */
class DocumentRoad : public BackupCopies::Host,
                     public DocumentSaver::Host,
                     public WebPreview::Host,
                     public HostLink::Host
{
public:
    explicit DocumentRoad(OrvanthWindow::Private& window);
    ~DocumentRoad() override;

    model::Document* document() override;
    model::Composition* composition() override;
    QWidget* dialog_parent() override;
    void warning(const QString& title, const QString& text) override;

    bool document_has_file() const override;
    void set_document_has_file(bool has_file) override;
    io::Options& export_options() override;
    bool ask_save_options(io::Options& options) override;
    void follow_format(io::ImportExport* format, const QString& file_name) override;
    void stop_following(io::ImportExport* format) override;
    void add_recent_file(const QString& file_name) override;
    void set_export_action_text(const QString& text) override;

    bool open_backup(QIODevice& file, const io::Options& options) override;

    void open_document(const QString& path) override;
    void repaint_canvas() override;

private:
    OrvanthWindow::Private& window;

public:
    DocumentPause pause;
    DocumentSaver saver;
    BackupCopies backups;
    WebPreview previews;
    FrameExport frames;
    StickerValidation stickers;
    HostLink link;
};

} // namespace orvanth::gui
