#include "gui/graphics/banded_fill.hpp"

#include <algorithm>

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include "model/render/band_sharing.hpp"

namespace orvanth::gui::graphics {

namespace {

/// Below this many pixels waking threads costs more than the fill.
constexpr qint64 least_banded_pixels = 512 * 512;
/// Rows a band takes at least: each band begins a painter of its own.
constexpr int least_band_rows = 64;

/// What a band needs to paint as the view's painter would.
struct BandFill
{
    uchar* bits;
    QSize size;
    qsizetype stride;
    QImage::Format format;
    QTransform transform;
    QPainter::RenderHints hints;
    QPointF brush_origin;
    QRectF rect;
    QBrush brush;
    /// Device rows [top, bottom) and columns [left, right) the fill may touch.
    QRect reach;
    int band_rows;

    void fill(int band) const
    {
        const int top = reach.top() + band * band_rows;
        const QRect rows = reach & QRect(reach.left(), top, reach.width(), band_rows);
        if ( rows.isEmpty() )
            return;
        // A header of its own over the same pixels: each painter needs an image to itself.
        QImage target(bits, size.width(), size.height(), stride, format);
        QPainter painter(&target);
        painter.setClipRect(rows);
        painter.setRenderHints(hints);
        painter.setTransform(transform);
        painter.setBrushOrigin(brush_origin);
        painter.fillRect(rect, brush);
    }
};

/// Where the bands of a fill paint.
struct BandedTarget
{
    /// Null when bands cannot repeat the painter's whole state exactly.
    QImage* image = nullptr;
    QTransform transform;
    /// The device pixels the fill may touch.
    QRect reach;
};

BandedTarget banded_target(QPainter* painter, const QRectF& rect)
{
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    // Only a painter whose whole state a band repeats: no clip of its own, nothing but
    // the system's rectangle to paint in, and plain drawing over the pixels.
    const bool plain = device && device->devType() == QInternal::Image && !painter->hasClipping() &&
                       painter->opacity() == 1 && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                       engine->systemClip().rectCount() <= 1 && model::band_pool_threads() > 1 && !model::on_band_pool();
    auto image = plain ? static_cast<QImage*>(device) : nullptr;
    if ( !image || (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied) )
        return {};
    const QTransform transform = painter->deviceTransform();
    // A turned rectangle's edges come out otherwise when rasterised under a clip.
    if ( transform.type() > QTransform::TxScale )
        return {};
    // A pixel of antialiased edge past the rectangle on either side.
    QRect reach = transform.mapRect(rect).toAlignedRect().adjusted(-1, -1, 1, 1) & image->rect();
    const QRegion system = engine->systemClip();
    if ( !system.isEmpty() )
        reach &= system.boundingRect();
    if ( qint64(reach.width()) * reach.height() < least_banded_pixels || reach.height() < 2 * least_band_rows )
        return {};
    return {image, transform, reach};
}

/// @p brush as the bands share it; a no-brush style when it cannot be shared.
QBrush shared_brush(const QBrush& brush)
{
    if ( brush.style() != Qt::TexturePattern )
        return brush;
    // A pixmap's texture becomes an image only when first asked, which several threads
    // must not do at once: the bands share the image it is here.
    const QImage texture = brush.textureImage();
    if ( texture.isNull() || texture.depth() == 1 )
        return QBrush(Qt::NoBrush);
    QBrush shared(texture);
    shared.setTransform(brush.transform());
    return shared;
}

} // namespace

void fill_rect_in_bands(QPainter* painter, const QRectF& rect, const QBrush& brush)
{
    const BandedTarget target = banded_target(painter, rect);
    const QBrush shared = target.image ? shared_brush(brush) : QBrush(Qt::NoBrush);
    if ( shared.style() == Qt::NoBrush )
    {
        painter->fillRect(rect, brush);
        return;
    }

    const int threads = model::band_pool_threads();
    const int bands = std::min(threads, target.reach.height() / least_band_rows);
    const int band_rows = (target.reach.height() + bands - 1) / bands;
    // The device's painter detached its pixels when it began: these are the ones it paints.
    const QImage& image = *target.image;
    const BandFill fill{const_cast<uchar*>(image.constBits()), image.size(), image.bytesPerLine(), image.format(),
                        target.transform, painter->renderHints(), painter->brushOrigin(), rect, shared, target.reach,
                        band_rows};
    model::share_bands(bands, threads, [&fill](int band) { fill.fill(band); }, model::BandCaller::Draws);
}

} // namespace orvanth::gui::graphics
