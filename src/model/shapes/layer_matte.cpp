#include <QPainter>
#include <QPaintDevice>
#include <QtMath>

#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/shape.hpp"

namespace orvanth::model {

namespace {

/**
 * Whether @p element, as a mask, paints opaquely exactly where its outline lies, so that
 * clipping by the outline shows what compositing by its alpha would, at a fraction of the cost.
 */
bool paints_as_outline(const ShapeElement* element, FrameTime t)
{
    // Shapes paint nothing themselves: their outline reaches the mask through the fills.
    if ( qobject_cast<const Shape*>(element) )
        return true;

    if ( auto fill = qobject_cast<const Fill*>(element) )
        return !fill->use.get() && fill->color.get_at(t).alpha() == 255 && fill->opacity.get_at(t) >= 1;

    auto group = qobject_cast<const Group*>(element);
    if ( !group || !group->visible.get() || group->opacity.get_at(t) < 1 )
        return false;
    if ( auto layer = qobject_cast<const Layer*>(group) )
    {
        if ( layer->mask->mask.get() == MaskSettings::Luma )
            return false;
    }
    for ( const auto& child : group->shapes )
    {
        if ( !paints_as_outline(child.get(), t) )
            return false;
    }
    return true;
}

/// Turns what a luminance mask painted into the alpha it masks with, as SVG weighs the channels.
void luminance_to_alpha(QImage& image)
{
    for ( int y = 0; y < image.height(); y++ )
    {
        auto line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for ( int x = 0; x < image.width(); x++ )
        {
            // Premultiplied channels already carry the mask's own alpha.
            const QRgb pixel = line[x];
            const int luma = qRound(0.2125 * qRed(pixel) + 0.7154 * qGreen(pixel) + 0.0721 * qBlue(pixel));
            line[x] = qRgba(0, 0, 0, qBound(0, luma, 255));
        }
    }
}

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

bool Layer::needs_matte(FrameTime t) const
{
    return mask->mask.get() == MaskSettings::Luma || !paints_as_outline(shapes[0], t);
}

bool Layer::paint_matted(QPainter* painter, FrameTime t, PaintMode mode, const QPainterPath* area) const
{
    // Vector devices (printing, SVG generation) keep the outline clip rather than a raster.
    QPaintDevice* device = painter->device();
    if ( !device )
        return false;
    const int type = device->devType();
    if ( type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget )
        return false;

    const QTransform to_device = painter->deviceTransform();
    QRect region = device_pixels(device);
    if ( painter->hasClipping() )
        region &= to_device.mapRect(painter->clipBoundingRect()).toAlignedRect();
    if ( region.isEmpty() )
        return true;

    const QTransform to_region = to_device * QTransform::fromTranslate(-region.x(), -region.y());
    auto layer_image = [&](auto paint) {
        QImage image(region.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter offscreen(&image);
        offscreen.setRenderHints(painter->renderHints());
        offscreen.setTransform(to_region);
        paint(offscreen);
        return image;
    };

    QImage content = layer_image([&](QPainter& offscreen) {
        if ( area )
            offscreen.setClipPath(*area);
        on_paint(&offscreen, t, mode, nullptr);
        for ( int i = 1; i < shapes.size(); i++ )
            shapes[i]->paint(&offscreen, t, mode, nullptr);
    });
    QImage matte = layer_image([&](QPainter& offscreen) { shapes[0]->paint(&offscreen, t, mode, nullptr); });
    if ( mask->mask.get() == MaskSettings::Luma )
        luminance_to_alpha(matte);

    {
        QPainter combine(&content);
        combine.setCompositionMode(mask->inverted.get() ? QPainter::CompositionMode_DestinationOut
                                                        : QPainter::CompositionMode_DestinationIn);
        combine.drawImage(0, 0, matte);
    }

    // The device transform counts device pixels; without the world and view transforms the
    // painter counts device-independent units.
    const qreal ratio = device->devicePixelRatioF();
    content.setDevicePixelRatio(ratio);
    painter->save();
    painter->resetTransform();
    painter->setViewTransformEnabled(false);
    painter->drawImage(QPointF(region.topLeft()) / ratio, content);
    painter->restore();
    return true;
}

} // namespace orvanth::model
