// Content reaching the window: opening a file as the document, importing a file into
// it, dropped files and downloads.

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QNetworkReply>
#include <QPushButton>

#include "app/settings/settings.hpp"
#include "gui/dialogs/graphql.hpp"
#include "gui/dialogs/import_export_dialog.hpp"
#include "gui/dialogs/io_status_dialog.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "io/io_registry.hpp"

namespace orvanth::gui {

namespace {

// Lets the free functions and members here share the translation context of OrvanthWindow.
QString tr_window(const char* text)
{
    return gui::OrvanthWindow::tr(text);
}

} // namespace

// The dialog starts from the open document's options, so a document must be present.
void OrvanthWindow::Private::document_open()
{
    ImportExportDialog dialog(current_document->io_options(), parent);
    if ( !dialog.import_dialog() )
        return;
    setup_document_open(dialog.io_options());
}

bool OrvanthWindow::Private::setup_document_open(io::Options options)
{
    // The file object may live on the stack, because reading is finished before the call below
    // returns.
    QFile file(options.filename);
    return setup_document_open(&file, options, true);
}

// Returns false for a missing format, a failed read or a refused close, and in each case the open
// document remains. With is_file false, as for downloads, the document gets no file to reload
// from, and neither the last folder nor the recent files change.
bool OrvanthWindow::Private::setup_document_open(QIODevice* device, io::Options options, bool is_file)
{
    if ( !options.format )
        return false;

    // The file is read into a document of its own first: a file that fails to open
    // must not replace the open document, nor leave a fragment that Save would then
    // write over the original.
    auto document = std::make_unique<model::Document>(options.filename);
    dialog_import_status->reset(options.format, options.filename);
    // Set before reading and kept with the document, which is where document_reload later takes
    // them from.
    document->set_io_options(options);
    bool ok = options.format->open(*device, options.filename, document.get(), options.settings);
    if ( !ok )
    {
        show_warning(tr_window("Open File"), tr_window("Could not open %1").arg(options.filename));
        return false;
    }

    // The save question comes only after the new file has been read, so nobody is asked to give up
    // a document for a file that cannot be opened.
    if ( !close_document() )
        return false;
    current_document = std::move(document);
    do_setup_document();

    if ( is_file )
    {
        // Has to follow do_setup_document, which sets this to false.
        document_has_file = true;
        app::settings::set(QStringLiteral("open_save"), QStringLiteral("path"), options.path.absolutePath());
        // A backup being recovered is not listed among the recent files.
        if ( !road->backups.loading_backup() )
            most_recent_file(options.filename);
    }

    view_fit();
    if ( !road->backups.loading_backup() )
        autosave_load();

    // Also after do_setup_document, which empties these options. Format, folder and settings carry
    // over to the next export, but the file name is cleared.
    export_options = options;
    export_options.filename.clear();
    timeline_widget->reset_view();
    load_pending();
    return true;
}

// A missing file, no importer and a cancelled dialog all give options with a null format, so
// callers need to test only that. The first two have already shown a warning.
io::Options OrvanthWindow::Private::options_from_filename(const QString& filename, const QVariantMap& settings)
{
    QFileInfo info(filename);
    if ( !info.exists() || !info.isFile() )
    {
        show_warning(tr_window("Open File"), tr_window("The file might have been moved or deleted\n%1").arg(filename));
        return {};
    }

    io::ImportExport* format = nullptr;
    for ( auto candidate : io::IoRegistry::instance().formats() )
    {
        // The first format that accepts the name wins, so the registry's order decides when
        // several would.
        if ( candidate->can_handle_filename(filename, io::ImportExport::Import) )
        {
            format = candidate;
            break;
        }
    }
    if ( !format )
    {
        show_warning(tr_window("Open File"), tr_window("No importer found for %1").arg(filename));
        return {};
    }

    io::Options options;
    options.format = format;
    options.path = info.dir();
    options.filename = filename;
    options.settings = settings;

    ImportExportDialog dialog(options, parent);
    if ( !dialog.options_dialog(format->open_settings()) )
        return {};
    return dialog.io_options();
}

void OrvanthWindow::Private::document_open_from_filename(const QString& filename, const QVariantMap& settings)
{
    io::Options options = options_from_filename(filename, settings);
    if ( !options.format )
        return;
    setup_document_open(options);
    most_recent_file(filename);
}

void OrvanthWindow::Private::document_reload()
{
    if ( !document_has_file )
    {
        status_message(tr_window("No file to reload from"), 5000);
        return;
    }
    // The options are passed by value, so they outlive the document they came from, which is
    // destroyed during the call. Unsaved changes still bring up the save question.
    setup_document_open(current_document->io_options());
}

QString OrvanthWindow::Private::drop_event_data(const QDropEvent* event) const
{
    const QMimeData* data = event->mimeData();
    if ( !data || !data->hasUrls() )
        return {};

    // The first local file with a suffix some importer lists is taken and the rest are ignored; an
    // empty string means that nothing in the drop is usable.
    for ( const QUrl& url : data->urls() )
    {
        if ( !url.isLocalFile() )
            continue;
        QString path = url.toLocalFile();
        QString suffix = QFileInfo(path).completeSuffix();
        for ( auto format : io::IoRegistry::instance().importers() )
        {
            if ( format->extensions().contains(suffix, Qt::CaseSensitive) )
                return path;
        }
    }
    return {};
}

void OrvanthWindow::Private::drop_file(const QString& filename)
{
    QMessageBox question(QMessageBox::Question, tr_window("Drop File"), tr_window("Add to current file?"),
                         QMessageBox::Cancel, parent);
    // The three added buttons share one role, so the clicked button is compared below instead of a
    // result code. Cancel matches none of them and nothing happens.
    auto add_object = question.addButton(tr_window("Add as Object"), QMessageBox::AcceptRole);
    auto add_comp = question.addButton(tr_window("Add as Composition"), QMessageBox::AcceptRole);
    auto open = question.addButton(tr_window("Open"), QMessageBox::AcceptRole);
    question.setDefaultButton(add_object);
    question.exec();

    if ( question.clickedButton() == add_object )
        drop_document(filename, false);
    else if ( question.clickedButton() == add_comp )
        drop_document(filename, true);
    else if ( question.clickedButton() == open )
        document_open_from_filename(filename);
}

void OrvanthWindow::Private::drop_document(const QString& filename, bool as_composition)
{
    io::Options options = options_from_filename(filename);
    if ( !options.format )
        return;

    // This document is only a carrier: it is gone when the function returns, so the paste must not
    // keep pointers into it.
    model::Document imported(options.filename);
    QFile file(options.filename);
    if ( options.format->open(file, options.filename, &imported, options.settings) )
        paste_document(&imported, tr_window("Import File"), as_composition);
    else
        show_warning(tr_window("Import File"), tr_window("Could not import %1").arg(options.filename));
}

void OrvanthWindow::Private::import_file()
{
    io::Options options = current_document->io_options();
    QString import_path = app::settings::get<QString>(QStringLiteral("open_save"), QStringLiteral("import_path"), {});
    // Only the folder is replaced; the rest still comes from the open document. Imports have a key
    // of their own, so they do not move the folder used for opening.
    if ( !import_path.isEmpty() )
        options.path.setPath(import_path);

    ImportExportDialog dialog(options, parent);
    if ( !dialog.import_dialog() )
        return;
    app::settings::set(QStringLiteral("open_save"), QStringLiteral("import_path"), dialog.io_options().path.path());
    import_file(dialog.io_options());
}

void OrvanthWindow::Private::import_file(const io::Options& options)
{
    QFile file(options.filename);
    import_file(&file, options);
}

// The other import_file overloads end here. The content always comes in as a composition, unlike a
// dropped file, where the user chooses.
void OrvanthWindow::Private::import_file(QIODevice* device, const io::Options& options)
{
    model::Document imported(options.filename);
    dialog_export_status->reset(options.format, options.filename);
    QVariantMap settings = options.settings;
    // Tells the importer the shown composition's last frame, for example 180.0, replacing any
    // value the caller gave under this key. Without a composition the settings pass unchanged.
    if ( auto comp = current_composition() )
        settings[QStringLiteral("default_time")] = double(comp->animation->last_frame.get());

    // A null format is caught before the call through it and ends in the same warning as a failed
    // read.
    if ( options.format && options.format->open(*device, options.filename, &imported, settings) )
    {
        paste_document(&imported, tr_window("Import File"), true);
        load_pending();
    }
    else
    {
        show_warning(tr_window("Import File"), tr_window("Could not import %1").arg(options.filename));
    }
}

void OrvanthWindow::Private::import_file(const QString& filename, const QVariantMap& settings)
{
    QFileInfo info(filename);
    // Only the part after the last dot counts, so "a.b.json" is looked up as "json". No options
    // dialog is shown on this path; the caller's settings are used as given.
    auto format = io::IoRegistry::instance().from_extension(info.suffix(), io::ImportExport::Import);
    if ( !format )
    {
        show_warning(tr_window("Import File"), tr_window("Could not import %1").arg(filename));
        return;
    }
    io::Options options;
    options.format = format;
    options.path = info.dir();
    options.filename = filename;
    options.settings = settings;
    import_file(options);
}

// Returns before anything has arrived. The handler therefore copies the options, since the
// caller's own may be gone by the time the reply finishes.
void OrvanthWindow::Private::load_remote_document(const QUrl& url, const io::Options& options, bool open)
{
    // The address comes from a web service's answer: the same limits as the search that
    // gave it (http(s) only, a few redirects never to a less safe scheme, a time-out, a cap).
    QNetworkReply* reply = network_manager.get(GraphQl::request(url));
    GraphQl::cap_size(reply);
    QObject::connect(reply, &QNetworkReply::finished, parent, [this, reply, options, open] {
        // Asked separately from the network error, so that an oversized reply is refused either
        // way and the message can name its size as the reason.
        const bool too_large = GraphQl::over_cap(reply);
        if ( reply->error() == QNetworkReply::NoError && !too_large )
        {
            // Opening replaces, importing changes the document a save may be reading.
            road->pause.when_resumed(reply, [this, reply, options, open] {
                // Deletion waits for the event loop, so the reply can still be read as a device
                // below. Scheduling it first covers every way out of the import.
                reply->deleteLater();
                if ( open )
                    setup_document_open(reply, options, false);
                else
                    import_file(reply, options);
            });
            return;
        }
        reply->deleteLater();

        // Without an HTTP answer, as when the host is not found, the attribute is invalid and the
        // text is the general one. A missing page gives "HTTP Error 404 Not Found".
        QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        QString reason = too_large ? tr_window("larger than %1 MiB").arg(GraphQl::max_reply_size / (1024 * 1024))
            : status.isValid()
            ? tr_window("HTTP Error %1 %2").arg(status.toInt())
                  .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
            : tr_window("Network Error");
        show_warning(tr_window("Load URL"), tr_window("Could not load %1: %2").arg(reply->url().toString(), reason));
    });
}

} // namespace orvanth::gui
