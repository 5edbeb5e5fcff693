#include "model/shapes/fill.hpp"

#include <algorithm>

#include "model/factory.hpp"
#include "model/math/rings.hpp"
#include "model/shapes/modifier.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Fill)

namespace {

/// The area an even-odd path fills, as rings the winding rule fills alike: each ring turns
/// one way when an even number of others holds it, the other way when an odd number does.
QPainterPath even_odd_as_winding(QPainterPath path)
{
    path.setFillRule(Qt::OddEvenFill);
    const QList<QPolygonF> rings = path.simplified().toSubpathPolygons();
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for ( int i = 0; i < rings.size(); i++ )
    {
        if ( rings[i].size() < 3 )
            continue;
        // Rings of a simplified path do not cross.
        const int holders = math::holding_rings(rings, i);
        QPolygonF ring = rings[i];
        if ( (math::signed_area(ring) > 0) != (holders % 2 == 0) )
            std::reverse(ring.begin(), ring.end());
        result.addPolygon(ring);
        result.closeSubpath();
    }
    return result;
}

} // namespace

Fill::Fill(Document* document)
    : StaticOverrides(document)
{
}

QRectF Fill::local_bounding_rect(FrameTime t) const
{
    return collected_bounding_box(t);
}

void Fill::on_paint(QPainter* painter, FrameTime t, PaintMode, Modifier* modifier) const
{
    painter->setBrush(brush(t));
    painter->setOpacity(painter->opacity() * opacity.get_at(t));
    painter->setPen(Qt::NoPen);

    // A modifier painting on this fill's behalf processes what the fill itself collects.
    if ( modifier )
    {
        QPainterPath path = painter_path(modifier->collect_shapes_from(affected(), t));
        path.setFillRule(Qt::FillRule(fill_rule.get()));
        painter->drawPath(path);
        return;
    }

    const bool time_independent = affected_static();
    if ( painted_cache_.is_dirty(t, time_independent) )
    {
        QPainterPath path = shapes_painter_path(t);
        path.setFillRule(Qt::FillRule(fill_rule.get()));
        painted_cache_.set(path, t, time_independent);
        if ( painted_parts_ )
            painted_parts_->path_changed();
    }
    if ( !painted_parts_ )
        painted_parts_ = std::make_unique<PaintedParts>();
    painted_parts_->fill(painter, painted_cache_.get());
}

void Fill::release_caches() const
{
    painted_cache_.release();
    painted_parts_.reset();
    Styler::release_caches();
}

void Fill::on_graphics_changed()
{
    painted_cache_.invalidate();
    // The parts are kept for a path laid out alike: shapes that move on a time change.
    if ( painted_parts_ )
        painted_parts_->path_changed();
    Styler::on_graphics_changed();
}

QPainterPath Fill::to_painter_path_impl(FrameTime t) const
{
    // Outlines are joined by the winding rule (in clips above all): an even-odd fill gives
    // its area in a form that keeps its holes there.
    if ( fill_rule.get() == EvenOdd )
        return even_odd_as_winding(shapes_painter_path(t));
    return shapes_painter_path(t);
}

} // namespace orvanth::model

#include "moc_fill.cpp"
