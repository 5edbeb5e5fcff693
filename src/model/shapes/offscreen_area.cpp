#include "model/shapes/offscreen_area.hpp"

#include <algorithm>

#include <QPaintDevice>
#include <QtMath>

#include "model/render/paint_recording.hpp"

namespace orvanth::model {

namespace {

/// The pixels of @p device that painting can reach, in the units of the painter's device transform.
QRect device_pixels(const QPaintDevice* device)
{
    // Images and pixmaps count their size in pixels, widgets in device-independent units.
    if ( device->devType() == QInternal::Widget )
    {
        const qreal ratio = device->devicePixelRatioF();
        return QRect(0, 0, qCeil(device->width() * ratio), qCeil(device->height() * ratio));
    }
    return QRect(0, 0, device->width(), device->height());
}

/// Whether a pixel of [@p from, @p to) has alpha: a loop without exits, which vectorises.
bool any_alpha(const QRgb* from, const QRgb* to)
{
    QRgb seen = 0;
    for ( ; from < to; ++from )
        seen |= *from;
    return qAlpha(seen) != 0;
}

} // namespace

std::optional<OffscreenArea> OffscreenArea::of(const QPainter* painter)
{
    const QPaintDevice* device = painter->device();
    if ( !device )
        return {};
    const int type = device->devType();
    OffscreenArea area;
    // A recording stands for an image of its size: what is drawn apart is recorded as an image.
    area.recording_ = RecordingDevice::from(painter->device());
    if ( type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget && !area.recording_ )
        return {};

    const QTransform to_device = painter->deviceTransform();
    area.region_ = device_pixels(device);
    if ( painter->hasClipping() )
        area.region_ &= to_device.mapRect(painter->clipBoundingRect()).toAlignedRect();
    area.to_region_ = to_device * QTransform::fromTranslate(-area.region_.x(), -area.region_.y());
    return area;
}

QImage OffscreenArea::backdrop(const QPainter* painter) const
{
    // A recording holds no pixels: the drawing is painted directly instead, and until then
    // goes on over nothing.
    if ( recording_ )
    {
        recording_->recording().mark_unrecordable();
        QImage nothing(region_.size(), QImage::Format_ARGB32_Premultiplied);
        nothing.fill(Qt::transparent);
        return nothing;
    }
    // Only an image is sure to hold what was painted so far in memory the painter writes to.
    const QPaintDevice* device = painter->device();
    if ( !device || device->devType() != QInternal::Image )
        return {};
    return static_cast<const QImage*>(device)->copy(region_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void OffscreenArea::draw_part(QPainter* painter, const QImage& part, const QPoint& at) const
{
    painter->save();
    painter->resetTransform();
    painter->setViewTransformEnabled(false);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(region_.topLeft() + at, part);
    painter->restore();
}

void OffscreenArea::draw(QPainter* painter, QImage image, QPainter::CompositionMode mode) const
{
    // The device transform counts device pixels; without the world and view transforms the
    // painter counts device-independent units.
    const qreal ratio = painter->device()->devicePixelRatioF();
    image.setDevicePixelRatio(ratio);
    painter->save();
    painter->resetTransform();
    painter->setViewTransformEnabled(false);
    painter->setCompositionMode(mode);
    painter->drawImage(QPointF(region_.topLeft()) / ratio, image);
    painter->restore();
}

QRect alpha_bounds(const QImage& image)
{
    const int width = image.width();
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for ( int y = 0; y < image.height(); y++ )
    {
        auto line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if ( !any_alpha(line, line + width) )
            continue;
        if ( top < 0 )
            top = y;
        bottom = y;
        // Only what lies beyond the columns found so far can widen the bounds.
        if ( any_alpha(line, line + left) )
            left = int(std::find_if(line, line + left, [](QRgb pixel) { return qAlpha(pixel) != 0; }) - line);
        if ( any_alpha(line + right + 1, line + width) )
        {
            right = width - 1;
            while ( qAlpha(line[right]) == 0 )
                right--;
        }
    }
    if ( top < 0 )
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage image_part(QImage image, const QRect& rect)
{
    if ( rect == image.rect() )
        return image;
    // The part keeps the whole image alive for as long as it is used.
    auto whole = new QImage(std::move(image));
    uchar* bits = whole->bits() + rect.y() * whole->bytesPerLine() + rect.x() * (whole->depth() / 8);
    return QImage(bits, rect.width(), rect.height(), whole->bytesPerLine(), whole->format(),
                  [](void* kept) { delete static_cast<QImage*>(kept); }, whole);
}

} // namespace orvanth::model
