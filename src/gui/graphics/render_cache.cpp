#include "gui/graphics/render_cache.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "model/render/banded_paint.hpp"

namespace orvanth::gui::graphics {

namespace {

/**
 * The pixels under a view's painter, where a freshly rendered image can be blended one band
 * of rows at a time, on the threads that drew them, rather than all at once on this thread
 * after the last band. Only where that blend is the one drawing the image at its place would
 * do: an image device at a whole pixel offset, and nothing but the system's rectangle to clip.
 */
class BandedBlend
{
public:
    /// For @p painter, its transform reset, to draw @p image at its origin; empty when it cannot.
    static std::optional<BandedBlend> under(QPainter* painter, const QImage& image)
    {
        QPaintEngine* engine = painter->paintEngine();
        QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
        if ( !device || device->devType() != QInternal::Image || painter->hasClipping() || painter->opacity() != 1
             || painter->compositionMode() != QPainter::CompositionMode_SourceOver )
            return {};
        auto target = static_cast<QImage*>(device);
        if ( (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied)
             || image.format() != QImage::Format_ARGB32_Premultiplied )
            return {};
        // What maps the image's pixels onto the device's: the device's pixel ratio, and where the view is on it.
        const QTransform& placed = painter->deviceTransform();
        const qreal ratio = image.devicePixelRatio();
        if ( placed.type() > QTransform::TxScale || placed.m11() != ratio || placed.m22() != ratio
             || placed.dx() != std::floor(placed.dx()) || placed.dy() != std::floor(placed.dy()) )
            return {};
        const QRegion system = engine->systemClip();
        if ( system.rectCount() > 1 )
            return {};
        QRect area = QRect(QPoint(int(placed.dx()), int(placed.dy())), image.size()) & target->rect();
        if ( !system.isEmpty() )
            area &= system.boundingRect();
        return BandedBlend(*target, image, QPoint(int(placed.dx()), int(placed.dy())), area);
    }

    /// Blends rows [@p top, @p bottom) of the image, once they are final. Bands apart may blend at once.
    void blend(int top, int bottom) const
    {
        const QRect rows = area_ & QRect(offset_.x(), offset_.y() + top, image_.width(), bottom - top);
        if ( rows.isEmpty() )
            return;
        // Headers of their own over the same pixels: each painter needs an image to itself.
        QImage target(target_bits_, target_size_.width(), target_size_.height(), target_stride_, target_format_);
        const QImage source(image_.constBits(), image_.width(), image_.height(), image_.bytesPerLine(), image_.format());
        QPainter painter(&target);
        painter.drawImage(rows.topLeft(), source, rows.translated(-offset_));
    }

private:
    BandedBlend(const QImage& target, const QImage& image, QPoint offset, QRect area)
        // The device's painter detached its pixels when it began: these are the ones it paints.
        : target_bits_(const_cast<uchar*>(target.constBits())), target_size_(target.size()),
          target_stride_(target.bytesPerLine()), target_format_(target.format()), image_(image), offset_(offset),
          area_(area)
    {
    }

    uchar* target_bits_;
    QSize target_size_;
    qsizetype target_stride_;
    QImage::Format target_format_;
    const QImage& image_;
    QPoint offset_;
    QRect area_;
};

} // namespace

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
    bool blended = false;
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
        painter->save();
        painter->resetTransform();
        const std::optional<BandedBlend> under = BandedBlend::under(painter, entry.image);
        painter->restore();
        model::BandedPaintOptions options;
        options.still_fills = model::StillFills::Drawn;
        if ( under )
            options.rows_done = [&under](int top, int bottom) { under->blend(top, bottom); };
        model::paint_banded(entry.image, Qt::transparent, [&](QPainter* image_painter) {
            image_painter->setRenderHints(hints);
            image_painter->setTransform(transform);
            draw(image_painter);
        }, options);
        blended = bool(under);
        entry.transform = transform;
        entry.hints = painter->renderHints();
        entry.valid = true;
    }

    if ( blended )
        return;
    painter->save();
    painter->resetTransform();
    painter->drawImage(QPointF(0, 0), entry.image);
    painter->restore();
}

} // namespace orvanth::gui::graphics
