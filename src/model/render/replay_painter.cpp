#include "model/render/replay_painter.hpp"

namespace orvanth::model {

QPainterPath thread_copy(const QPainterPath& path)
{
    QPainterPath copy = path;
    if ( copy.isEmpty() )
        return copy;
    const Qt::FillRule rule = copy.fillRule();
    copy.setFillRule(rule == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    copy.setFillRule(rule);
    return copy;
}

void set_hints(QPainter& painter, QPainter::RenderHints hints)
{
    const QPainter::RenderHints current = painter.renderHints();
    if ( current == hints )
        return;
    painter.setRenderHints(current & ~hints, false);
    painter.setRenderHints(hints, true);
}

void apply_clip(QPainter& painter, const PaintRecording::Clip& clip, Qt::ClipOperation operation)
{
    // Antialiasing decides how a clip path is rasterised.
    set_hints(painter, clip.hints);
    painter.setTransform(clip.matrix);
    if ( clip.is_path )
        painter.setClipPath(thread_copy(clip.path), operation);
    else if ( clip.region.rectCount() == 1 )
        // QPainter passes a clip rectangle with whole sides as a region.
        painter.setClipRect(QRectF(clip.region.boundingRect()), operation);
    else
        painter.setClipRegion(clip.region, operation);
}

} // namespace orvanth::model
