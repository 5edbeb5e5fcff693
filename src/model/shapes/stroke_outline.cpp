#include "model/shapes/stroke_outline.hpp"

#include <algorithm>
#include <cmath>

#include <QPainterPathStroker>

#include "model/shapes/separate_parts.hpp"

namespace orvanth::model {

const QPainterPath& StrokeOutline::outline(const QPainterPath& path, const StrokePen& pen)
{
    const bool same_pen = valid_ && pen == pen_;
    if ( same_pen )
    {
        // Paths that share their data compare equal at once: the still shapes of a frame.
        if ( path == source_ )
            return outline_;
        if ( auto offset = translation_between(source_, path) )
        {
            outline_.translate(*offset);
            parts_.translate(*offset);
            source_ = path;
            return outline_;
        }
    }

    // Each sub-path is stroked on its own, so shapes that stay or only move keep their
    // outline while others change beside them.
    std::vector<QPainterPath> subs = split_sub_paths(path);
    const bool reuse = same_pen && subs.size() == pieces_.size();
    QPainterPathStroker stroker;
    stroker.setWidth(pen.width);
    stroker.setCapStyle(pen.cap);
    stroker.setJoinStyle(pen.join);
    stroker.setMiterLimit(pen.miter_limit);
    pieces_.resize(subs.size());
    outline_ = QPainterPath();
    outline_.setFillRule(Qt::WindingFill);
    for ( std::size_t i = 0; i < subs.size(); i++ )
    {
        Piece& piece = pieces_[i];
        std::optional<QPointF> offset;
        if ( !reuse || !(offset = translation_between(piece.source, subs[i])) )
            piece.outline = stroker.createStroke(subs[i]);
        else if ( !offset->isNull() )
            piece.outline.translate(*offset);
        piece.source = std::move(subs[i]);
        outline_.addPath(piece.outline);
    }
    parts_.path_changed();
    source_ = path;
    pen_ = pen;
    valid_ = true;
    return outline_;
}

void StrokeOutline::fill(QPainter* painter, const QPainterPath& path, const StrokePen& pen)
{
    parts_.fill(painter, outline(path, pen));
}

void StrokeOutline::clear()
{
    parts_.clear();
    pieces_.clear();
    valid_ = false;
    source_ = {};
    outline_ = {};
}

std::optional<QPointF> translation_between(const QPainterPath& from, const QPainterPath& to)
{
    const int count = from.elementCount();
    if ( count == 0 || count != to.elementCount() || from.fillRule() != to.fillRule() )
        return {};
    const QPointF offset = QPointF(to.elementAt(0)) - QPointF(from.elementAt(0));
    // Moving a point rounds its coordinates: offsets are the same within a few units in the
    // last place of the largest coordinate, far below anything a pixel can show.
    double largest = std::max(std::abs(offset.x()), std::abs(offset.y()));
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element& a = from.elementAt(i);
        largest = std::max({largest, std::abs(a.x), std::abs(a.y)});
    }
    const double tolerance = 64 * std::numeric_limits<double>::epsilon() * std::max(largest, 1.0);
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element& a = from.elementAt(i);
        const QPainterPath::Element& b = to.elementAt(i);
        if ( a.type != b.type || std::abs(b.x - a.x - offset.x()) > tolerance ||
             std::abs(b.y - a.y - offset.y()) > tolerance )
            return {};
    }
    return offset;
}

} // namespace orvanth::model
