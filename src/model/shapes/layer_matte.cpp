#include <QPainter>

#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/offscreen_area.hpp"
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

} // namespace

bool Layer::needs_matte(FrameTime t) const
{
    return mask->mask.get() == MaskSettings::Luma || !paints_as_outline(shapes[0], t);
}

bool Layer::paint_matted(QPainter* painter, FrameTime t, PaintMode mode, const QPainterPath* area) const
{
    // Vector devices (printing, SVG generation) keep the outline clip rather than a raster.
    const std::optional<OffscreenArea> offscreen = OffscreenArea::of(painter);
    if ( !offscreen )
        return false;
    if ( offscreen->empty() )
        return true;

    QImage matte = offscreen->paint(painter, [&](QPainter& offscreen) { shapes[0]->paint(&offscreen, t, mode, nullptr); });
    if ( mask->mask.get() == MaskSettings::Luma )
        luminance_to_alpha(matte);

    // Drawn over, content shows only where an upright matte has alpha: elsewhere the
    // combined image is transparent and needs neither combining nor drawing.
    const bool inverted = mask->inverted.get();
    const bool cut = !inverted && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
                     OffscreenArea::pixel_for_pixel(painter);
    const QRect shown = cut ? alpha_bounds(matte) : matte.rect();
    if ( shown.isEmpty() )
        return true;

    QImage content = offscreen->paint(painter, [&](QPainter& offscreen) {
        if ( area )
            offscreen.setClipPath(*area);
        on_paint(&offscreen, t, mode, nullptr);
        for ( int i = 1; i < shapes.size(); i++ )
            shapes[i]->paint(&offscreen, t, mode, nullptr);
    });

    QImage combined = image_part(std::move(content), shown);
    {
        QPainter combine(&combined);
        combine.setCompositionMode(inverted ? QPainter::CompositionMode_DestinationOut
                                            : QPainter::CompositionMode_DestinationIn);
        combine.drawImage(0, 0, image_part(std::move(matte), shown));
    }

    if ( cut )
        offscreen->draw_part(painter, combined, shown.topLeft());
    else
        offscreen->draw(painter, std::move(combined), painter->compositionMode());
    return true;
}

} // namespace orvanth::model
