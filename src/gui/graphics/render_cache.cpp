#include "gui/graphics/render_cache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "model/render/banded_paint.hpp"

namespace orvanth::gui::graphics {

class RenderCache::Private
{
public:
    struct Entry
    {
        QPointer<QWidget> widget;
        QImage image;
        QTransform transform;
        QPainter::RenderHints hints;
        bool valid = false;
    };

    Entry& entry_for(QWidget* widget)
    {
        // Views that went away free their images; few views ever show one scene.
        entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.widget; }),
                      entries.end());
        for ( auto& entry : entries )
            if ( entry.widget == widget )
                return entry;
        entries.push_back(Entry{widget, {}, {}, {}, false});
        return entries.back();
    }

    std::vector<Entry> entries;
};

RenderCache::RenderCache() : d(std::make_unique<Private>()) {}

RenderCache::~RenderCache() = default;

void RenderCache::invalidate()
{
    for ( auto& entry : d->entries )
        entry.valid = false;
}

void RenderCache::paint(QPainter* painter, QWidget* widget, const Draw& draw)
{
    // Only a plain view painter maps the image back one to one.
    if ( !widget || !painter->device() || painter->viewTransformEnabled() )
    {
        draw(painter);
        return;
    }

    Private::Entry& entry = d->entry_for(widget);
    qreal ratio = painter->device()->devicePixelRatioF();
    QSize pixels(int(std::ceil(widget->width() * ratio)), int(std::ceil(widget->height() * ratio)));
    QTransform transform = painter->worldTransform();
    if ( !entry.valid || entry.image.size() != pixels || entry.image.devicePixelRatio() != ratio
         || entry.transform != transform || entry.hints != painter->renderHints() )
    {
        if ( entry.image.size() != pixels )
            entry.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        entry.image.setDevicePixelRatio(ratio);
        // A large view is rasterised in bands on several threads, its clear with it. It is
        // redrawn only after a change, mostly a time change that moves every shape, so no fill
        // is kept from one drawing to the next.
        const QPainter::RenderHints hints = painter->renderHints();
        model::paint_banded(entry.image, Qt::transparent, [&](QPainter* image_painter) {
            image_painter->setRenderHints(hints);
            image_painter->setTransform(transform);
            draw(image_painter);
        }, 0, model::StillFills::Drawn);
        entry.transform = transform;
        entry.hints = painter->renderHints();
        entry.valid = true;
    }

    painter->save();
    painter->resetTransform();
    painter->drawImage(QPointF(0, 0), entry.image);
    painter->restore();
}

} // namespace orvanth::gui::graphics
