#include "model/shapes/stroke_outline.hpp"

#include <algorithm>
#include <cmath>

#include <QPainterPathStroker>

#include "model/shapes/separate_parts.hpp"

namespace orvanth::model {

namespace {

/// Whether @p path may be @p kept itself: Qt compares paths that share their data at once,
/// but others by their bounding rectangle first, which costs more than moving an outline.
bool may_be_same(const QPainterPath& path, const QPainterPath& kept)
{
    const int count = path.elementCount();
    if ( count == 0 || count != kept.elementCount() )
        return false;
    const QPainterPath::Element first = path.elementAt(0), kept_first = kept.elementAt(0);
    const QPainterPath::Element last = path.elementAt(count - 1), kept_last = kept.elementAt(count - 1);
    return first.x == kept_first.x && first.y == kept_first.y && last.x == kept_last.x && last.y == kept_last.y;
}

/// Whether the elements @p range of both paths are of the same types.
bool same_types(const QPainterPath& a, const QPainterPath& b, ElementRange range)
{
    for ( int i = range.first; i < range.end; i++ )
        if ( a.elementAt(i).type != b.elementAt(i).type )
            return false;
    return true;
}

} // namespace

StrokeOutline::Ends StrokeOutline::kept_ends(const QPainterPath& path) const
{
    if ( pieces_.empty() || path.elementCount() != source_.elementCount() )
        return {sub_path_ends(path), {}};
    // Elements of the same types everywhere start their sub-paths where the kept ones start:
    // the walk that measures each move also finds them.
    Ends found;
    found.ends.reserve(pieces_.size());
    found.moves.reserve(pieces_.size());
    for ( const Piece& piece : pieces_ )
    {
        std::optional<QPointF> offset = translation_between(source_, piece.source, path, piece.source);
        if ( !offset && !same_types(source_, path, piece.source) )
            return {sub_path_ends(path), {}};
        found.moves.push_back(offset);
        found.ends.push_back(piece.source.end);
    }
    return found;
}

const QPainterPath& StrokeOutline::outline(const QPainterPath& path, const StrokePen& pen)
{
    update(path, pen);
    return joined();
}

void StrokeOutline::update(const QPainterPath& path, const StrokePen& pen)
{
    const bool same_pen = valid_ && pen == pen_;
    // The still shapes of a frame hand over the very path of the last one.
    if ( same_pen && may_be_same(path, source_) && path == source_ )
        return;

    // Each sub-path is stroked on its own, so shapes that stay or only move keep their
    // outline while others change beside them. Sub-paths are compared where they lie in
    // the paths, without copies of their own.
    const Ends found = same_pen ? kept_ends(path) : Ends{sub_path_ends(path), {}};
    const std::vector<int>& ends = found.ends;
    const std::vector<std::optional<QPointF>>& moves = found.moves;
    const bool reuse = same_pen && ends.size() == pieces_.size();
    QPainterPathStroker stroker;
    stroker.setWidth(pen.width);
    stroker.setCapStyle(pen.cap);
    stroker.setJoinStyle(pen.join);
    stroker.setMiterLimit(pen.miter_limit);
    pieces_.resize(ends.size());
    // When every sub-path only moved, so did each sub-path of the outline, by as much.
    bool only_moved = reuse;
    offsets_.clear();
    int first = 0;
    int elements = 0;
    for ( std::size_t i = 0; i < ends.size(); i++ )
    {
        Piece& piece = pieces_[i];
        const ElementRange range{first, ends[i]};
        std::optional<QPointF> offset;
        if ( reuse )
            offset = i < moves.size() ? moves[i] : translation_between(source_, piece.source, path, range);
        if ( !offset )
        {
            piece.outline = stroker.createStroke(sub_path(path, range.first, range.end));
            piece.sub_paths = int(sub_path_ends(piece.outline).size());
            only_moved = false;
        }
        else
        {
            if ( !offset->isNull() )
                piece.outline.translate(*offset);
            if ( only_moved )
                offsets_.insert(offsets_.end(), std::size_t(piece.sub_paths), *offset);
        }
        piece.source = range;
        elements += piece.outline.elementCount();
        first = ends[i];
    }
    source_ = path;
    pen_ = pen;
    valid_ = true;
    elements_ = elements;
    // Kept parts moved along need no joined outline: it is made when someone asks for it.
    // Pieces that only moved keep their element types, so they join as whole as before.
    joined_ = false;
    if ( !(only_moved && whole_ && parts_.moved(elements, offsets_, [this]() -> const QPainterPath& { return joined(); })) )
    {
        join();
        parts_.path_changed();
    }
}

void StrokeOutline::join()
{
    outline_ = QPainterPath();
    outline_.setFillRule(Qt::WindingFill);
    outline_.reserve(elements_);
    for ( const Piece& piece : pieces_ )
        outline_.addPath(piece.outline);
    // Joining the pieces drops a move that ends one of them: the sub-paths are then others.
    whole_ = outline_.elementCount() == elements_;
    joined_ = true;
}

const QPainterPath& StrokeOutline::joined()
{
    if ( !joined_ )
        join();
    return outline_;
}

void StrokeOutline::fill(QPainter* painter, const QPainterPath& path, const StrokePen& pen)
{
    update(path, pen);
    // Not joined only when whole.
    parts_.fill(painter, joined_ ? outline_.elementCount() : elements_, [this]() -> const QPainterPath& { return joined(); });
}

void StrokeOutline::clear()
{
    parts_.clear();
    pieces_.clear();
    offsets_.clear();
    valid_ = false;
    source_ = {};
    outline_ = {};
    elements_ = 0;
    joined_ = true;
    whole_ = false;
}

std::optional<QPointF> translation_between(const QPainterPath& from, const QPainterPath& to)
{
    return translation_between(from, {0, from.elementCount()}, to, {0, to.elementCount()});
}

std::optional<QPointF> translation_between(const QPainterPath& from, ElementRange from_range,
                                           const QPainterPath& to, ElementRange to_range)
{
    const int count = from_range.end - from_range.first;
    if ( count <= 0 || count != to_range.end - to_range.first || from.fillRule() != to.fillRule() ||
         from_range.first < 0 || from_range.end > from.elementCount() || to_range.first < 0 ||
         to_range.end > to.elementCount() )
        return {};
    const QPointF offset = QPointF(to.elementAt(to_range.first)) - QPointF(from.elementAt(from_range.first));
    // Moving a point rounds its coordinates: offsets are the same within a few units in the
    // last place of the largest coordinate, far below anything a pixel can show. One walk
    // measures both.
    double largest = std::max(std::abs(offset.x()), std::abs(offset.y()));
    double farthest = 0;
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element a = from.elementAt(from_range.first + i);
        const QPainterPath::Element b = to.elementAt(to_range.first + i);
        if ( a.type != b.type )
            return {};
        largest = std::max({largest, std::abs(a.x), std::abs(a.y)});
        farthest = std::max({farthest, std::abs(b.x - a.x - offset.x()), std::abs(b.y - a.y - offset.y())});
    }
    if ( farthest > 64 * std::numeric_limits<double>::epsilon() * std::max(largest, 1.0) )
        return {};
    return offset;
}

} // namespace orvanth::model
