#include "model/shapes/offscreen_area.hpp"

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

} // namespace orvanth::model
