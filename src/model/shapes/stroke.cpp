#include "model/shapes/stroke.hpp"

#include <QPainterPathStroker>

#include "model/factory.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/painted_copy.hpp"
#include "model/shapes/separate_parts.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Stroke)

Stroke::Stroke(Document* document)
    : StaticOverrides(document)
{
}

QRectF Stroke::local_bounding_rect(FrameTime t) const
{
    if ( !visible.get() )
        return {};
    const float half = width.get_at(t) * 0.5f;
    const QRectF box = collected_bounding_box(t);
    return QRectF(box.x() - half, box.y() - half, box.width() + 2 * half, box.height() + 2 * half);
}

namespace {

/// Over what is below, a transparent brush changes no pixel (other composition modes may).
bool leaves_no_mark(const QPainter* painter, const QBrush& brush, float opacity)
{
    if ( painter->compositionMode() != QPainter::CompositionMode_SourceOver )
        return false;
    if ( opacity <= 0 || painter->opacity() <= 0 || brush.style() == Qt::NoBrush )
        return true;
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 0;
}

} // namespace

void Stroke::release_caches() const
{
    outline_.reset();
    Styler::release_caches();
}

void Stroke::on_paint(QPainter* painter, FrameTime t, PaintMode, Modifier* modifier) const
{
    // Most shapes of an imported SVG drawing carry a transparent stroke: building its path
    // and outline only to draw nothing cost as much memory as the drawing's model.
    const QBrush stroke_brush = brush(t);
    // Qt draws a pen of width 0 as a hairline; a stroke of width 0 covers nothing.
    if ( leaves_no_mark(painter, stroke_brush, opacity.get_at(t)) || !(width.get_at(t) > 0) )
    {
        outline_.reset();
        return;
    }

    const qreal pen_width = width.get_at(t);
    if ( pen_.widthF() != pen_width || pen_.capStyle() != Qt::PenCapStyle(cap.get())
         || pen_.joinStyle() != Qt::PenJoinStyle(join.get()) || pen_.miterLimit() != miter_limit.get()
         || pen_.brush() != stroke_brush )
    {
        pen_ = QPen(stroke_brush, pen_width, Qt::SolidLine);
        pen_.setCapStyle(Qt::PenCapStyle(cap.get()));
        pen_.setJoinStyle(Qt::PenJoinStyle(join.get()));
        pen_.setMiterLimit(miter_limit.get());
    }
    const QPen& pen = pen_;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(pen);
    painter->setOpacity(painter->opacity() * opacity.get_at(t));

    // A modifier painting on this stroke's behalf processes what the stroke itself collects:
    // the strokes of several groups under one trim each draw their own trimmed paths.
    if ( modifier )
    {
        painter->drawPath(painter_path(modifier->collect_shapes_from(affected(), t)));
        return;
    }

    // Qt draws pens no wider than a device pixel with a line drawer of its own, which looks
    // unlike the filled outline; those are cheap and keep going through the pen.
    const QPainterPath path = shapes_painter_path(t);
    if ( !(pen.widthF() * smallest_stretch(painter->combinedTransform()) > 1) )
    {
        outline_.reset();
        painter->drawPath(painted_copy(painter, path));
        return;
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(pen.brush());
    if ( !outline_ )
        outline_ = std::make_unique<StrokeOutline>();
    outline_->fill(painter, path, {pen.widthF(), pen.capStyle(), pen.joinStyle(), pen.miterLimit()});
}

QPainterPath Stroke::to_painter_path_impl(FrameTime t) const
{
    QPainterPathStroker stroker;
    stroker.setWidth(width.get_at(t));
    stroker.setCapStyle(Qt::PenCapStyle(cap.get()));
    stroker.setJoinStyle(Qt::PenJoinStyle(join.get()));
    stroker.setMiterLimit(miter_limit.get());
    return stroker.createStroke(shapes_painter_path(t));
}

void Stroke::set_pen_style(const QPen& pen)
{
    color.set(pen.color());
    // The fractional width: a pen of 2.5 would otherwise come back as 2.
    width.set(std::clamp<float>(pen.widthF(), 0, std::numeric_limits<float>::max()));
    cap.set(Cap(pen.capStyle()));
    join.set(Join(pen.joinStyle()));
    miter_limit.set(pen.miterLimit());
}

void Stroke::set_pen_style_undoable(const QPen& pen)
{
    color.set_undoable(pen.color(), true);
    width.set_undoable(float(pen.widthF()), true);
    cap.set_undoable(QVariant::fromValue(Cap(pen.capStyle())), true);
    join.set_undoable(QVariant::fromValue(Join(pen.joinStyle())), true);
    miter_limit.set_undoable(float(pen.miterLimit()), true);
}

} // namespace orvanth::model

#include "moc_stroke.cpp"
