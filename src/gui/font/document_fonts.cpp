/*
 * Picks the pending fonts whose bytes came with the document and runs them through a temporary
 * loader with web access turned off. The signals are connected before anything is queued or
 * started, because the loader can report success and the end from inside those calls. The fonts
 * found become assets in one undo macro.
 */
#include "gui/font/document_fonts.hpp"

#include <algorithm>
#include <vector>

#include <QCoreApplication>

#include "gui/font/font_loader.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"

namespace orvanth::gui::font {

namespace {

/// The document's own bytes: a data: address or data read with it.
bool carried(const model::PendingAsset& asset)
{
    return !asset.data.isEmpty() || asset.url.scheme() == QLatin1String("data");
}

} // namespace

bool carries_fonts(const model::Document* document)
{
    const std::vector<model::PendingAsset> pending = document->pending_assets();
    return std::any_of(pending.begin(), pending.end(),
                       [](const model::PendingAsset& asset) { return !asset.loaded && carried(asset); });
}

FontLoader* load_embedded_fonts(model::Document* document, bool undoable)
{
    auto loader = new FontLoader();
    // The document owns the loader, so closing it in the middle of a load also destroys the
    // loader.
    loader->setParent(document);
    loader->set_remote_allowed(false);
    QObject::connect(loader, &FontLoader::success, document, &model::Document::mark_asset_loaded);
    for ( const model::PendingAsset& asset : document->pending_assets() )
    {
        if ( asset.loaded || !carried(asset) )
            continue;
        // Bytes win over an address when a record has both.
        if ( !asset.data.isEmpty() )
            loader->queue_data(asset.name, asset.data, asset.id);
        else
            loader->queue(asset.name, asset.url, asset.id);
    }

    QObject::connect(loader, &FontLoader::finished, document, [document, loader, undoable] {
        if ( !loader->fonts().empty() )
        {
            // Read before the macro, which itself adds a step to the stack.
            const bool was_empty = document->undo_stack().count() == 0;
            document->undo_stack().beginMacro(QCoreApplication::translate("orvanth::gui::OrvanthWindow", "Download fonts"));
            for ( const model::CustomFont& font : loader->fonts() )
                document->assets()->add_font(font);
            document->undo_stack().endMacro();
            // A stack that already had steps is kept, and the macro then stays undoable.
            if ( !undoable && was_empty )
                document->undo_stack().clear();
        }
        loader->clear();
        loader->deleteLater();
    }, Qt::SingleShotConnection);
    // May finish before it returns; the pointer is still valid then, as deleteLater() waits for
    // the event loop, but the loader's font list is already empty.
    loader->load_queue();
    return loader;
}

} // namespace orvanth::gui::font
