/*
 * Compares recorded clips and applies them to a painter. Comparisons run from cheap to costly:
 * same_clip settles kind, hints and matrix before the shapes, and same_path tries counts and
 * shared data before elements. apply_clip goes through set_hints and hands the painter its own
 * copy of a path.
 */
#include "model/render/replay_painter.hpp"

#include <cstring>

namespace orvanth::model {

QPainterPath thread_copy(const QPainterPath& path)
{
    QPainterPath copy = path;
    if ( copy.isEmpty() )
        return copy;
    const Qt::FillRule rule = copy.fillRule();
    // QPainterPath ignores a fill rule it already has, so it takes the switch to the other rule to
    // force a detach; the second call then restores the original.
    copy.setFillRule(rule == Qt::WindingFill ? Qt::OddEvenFill : Qt::WindingFill);
    copy.setFillRule(rule);
    return copy;
}

const void* shared_data(const QPainterPath& path)
{
    static_assert(sizeof(QPainterPath) == sizeof(void*), "a path is a pointer to its data");
    const void* data;
    std::memcpy(&data, reinterpret_cast<const unsigned char*>(&path), sizeof(data));
    return data;
}

bool same_path(const QPainterPath& a, const QPainterPath& b)
{
    const int count = a.elementCount();
    if ( count != b.elementCount() || a.fillRule() != b.fillRule() )
        return false;
    if ( shared_data(a) == shared_data(b) )
        return true;
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element x = a.elementAt(i);
        const QPainterPath::Element y = b.elementAt(i);
        if ( x.type != y.type || x.x != y.x || x.y != y.y )
            return false;
    }
    return true;
}

bool same_matrix(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21() &&
           a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32() && a.m33() == b.m33();
}

bool same_clip(const PaintRecording::Clip& a, const PaintRecording::Clip& b)
{
    return a.is_path == b.is_path && a.hints == b.hints && same_matrix(a.matrix, b.matrix) &&
           (a.is_path ? same_path(a.path, b.path) : a.region == b.region);
}

void set_hints(QPainter& painter, QPainter::RenderHints hints)
{
    const QPainter::RenderHints current = painter.renderHints();
    if ( current == hints )
        return;
    // Clears just the hints that are on but unwanted: with A and B on and B and C wanted, A goes
    // off, then B and C go on.
    painter.setRenderHints(current & ~hints, false);
    painter.setRenderHints(hints, true);
}

void apply_clip(QPainter& painter, const PaintRecording::Clip& clip, Qt::ClipOperation operation)
{
    // Antialiasing decides how a clip path is rasterised.
    set_hints(painter, clip.hints);
    // QPainter reads clip coordinates through the transform in force at the call, so it must be
    // set first. Transform and hints stay changed afterwards.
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
