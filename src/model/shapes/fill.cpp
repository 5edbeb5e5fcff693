#include "model/shapes/fill.hpp"

#include "model/factory.hpp"
#include "model/shapes/modifier.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Fill)

Fill::Fill(Document* document)
    : StaticOverrides(document)
{
}

QRectF Fill::local_bounding_rect(FrameTime t) const
{
    return collect_shapes(t).bounding_box();
}

void Fill::on_paint(QPainter* painter, FrameTime t, PaintMode, Modifier* modifier) const
{
    painter->setBrush(brush(t));
    painter->setOpacity(painter->opacity() * opacity.get_at(t));
    painter->setPen(Qt::NoPen);

    // A modifier painting on this fill's behalf processes what the fill itself collects.
    QPainterPath path = modifier ? painter_path(modifier->collect_shapes_from(affected(), t)) : shapes_painter_path(t);
    path.setFillRule(Qt::FillRule(fill_rule.get()));
    painter->drawPath(path);
}

QPainterPath Fill::to_painter_path_impl(FrameTime t) const
{
    return shapes_painter_path(t);
}

} // namespace orvanth::model

#include "moc_fill.cpp"
