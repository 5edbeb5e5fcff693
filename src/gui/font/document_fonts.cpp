#include "gui/font/document_fonts.hpp"

#include <QCoreApplication>

#include "gui/font/font_loader.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"

namespace orvanth::gui::font {

FontLoader* load_embedded_fonts(model::Document* document, bool undoable)
{
    auto loader = new FontLoader();
    loader->setParent(document);
    loader->set_remote_allowed(false);
    QObject::connect(loader, &FontLoader::success, document, &model::Document::mark_asset_loaded);
    for ( const model::PendingAsset& asset : document->pending_assets() )
    {
        if ( asset.loaded )
            continue;
        if ( !asset.data.isEmpty() )
            loader->queue_data(asset.name, asset.data, asset.id);
        else if ( asset.url.scheme() == QLatin1String("data") )
            loader->queue(asset.name, asset.url, asset.id);
    }

    QObject::connect(loader, &FontLoader::finished, document, [document, loader, undoable] {
        if ( !loader->fonts().empty() )
        {
            const bool was_empty = document->undo_stack().count() == 0;
            document->undo_stack().beginMacro(QCoreApplication::translate("orvanth::gui::OrvanthWindow", "Download fonts"));
            for ( const model::CustomFont& font : loader->fonts() )
                document->assets()->add_font(font);
            document->undo_stack().endMacro();
            if ( !undoable && was_empty )
                document->undo_stack().clear();
        }
        loader->clear();
        loader->deleteLater();
    }, Qt::SingleShotConnection);
    loader->load_queue();
    return loader;
}

} // namespace orvanth::gui::font
