// Opening a document makes no network request: images and fonts it links on the
// network are fetched only when the user asks, from the message bar.

#include <QRawFont>

#include "app/log/log.hpp"
#include "gui/window/document_road.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "model/assets/assets.hpp"

namespace orvanth::gui {

namespace {

std::vector<model::PendingAsset> remote_fonts(model::Document* document)
{
    std::vector<model::PendingAsset> fonts;
    for ( const auto& pending : document->pending_assets() )
    {
        QString scheme = pending.url.scheme();
        if ( !pending.loaded && pending.data.isEmpty()
             && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) )
            fonts.push_back(pending);
    }
    return fonts;
}

/// Fetches each font, adding those that arrive in one "Download fonts" step each, once
/// no save is reading the document.
void fetch_fonts(model::Document* document, const std::vector<model::PendingAsset>& fonts, DocumentPause* pause)
{
    for ( const auto& font : fonts )
    {
        int id = font.id;
        QUrl url = font.url;
        document->assets()->network_downloader.get(url, [document, id, url, pause](const QByteArray& body) {
            if ( !QRawFont(body, 12).isValid() )
            {
                app::log::Log(QStringLiteral("Font Loader")).log(
                    gui::OrvanthWindow::tr("%1 is not a font file").arg(url.toString()), app::log::Warning);
                return;
            }
            pause->when_resumed(document, [document, id, body] {
                document->undo_stack().beginMacro(gui::OrvanthWindow::tr("Download fonts"));
                document->assets()->add_font(body);
                document->undo_stack().endMacro();
                document->mark_asset_loaded(id);
            });
        }, document, [](const QString& message) {
            app::log::Log(QStringLiteral("Font Loader")).log(message, app::log::Warning);
        });
    }
}

} // namespace

void OrvanthWindow::Private::offer_remote_content()
{
    model::Document* document = current_document.get();
    if ( !document )
        return;
    int images = int(document->assets()->pending_remote_images().size());
    std::vector<model::PendingAsset> fonts = remote_fonts(document);
    if ( images == 0 && fonts.empty() )
        return;

    WindowMessageWidget::Message message(
        gui::OrvanthWindow::tr("This file links %1 image(s) and %2 font(s) on the network. Load them?")
            .arg(images).arg(fonts.size()),
        app::log::Info);
    // Bound to the document that asked, so a later document is never affected.
    QPointer<model::Document> guard(document);
    message.add_action(QIcon::fromTheme(QStringLiteral("download")), gui::OrvanthWindow::tr("Load"), parent,
        [guard, fonts, pause = &road->pause] {
            if ( !guard )
                return;
            guard->assets()->load_remote_images();
            fetch_fonts(guard, fonts, pause);
        });
    message_widget->queue_message(std::move(message));
}

} // namespace orvanth::gui
