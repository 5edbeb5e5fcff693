#include "model/shapes/separate_parts.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace orvanth::model {

namespace {

/// Makes @p box reach @p x, @p y, or hold only that point when @p first.
inline void grow(PathBox& box, double x, double y, bool first)
{
    if ( first )
    {
        box = {x, y, x, y};
        return;
    }
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
}

/// The box and the end of each sub-path of @p path.
void sub_paths(const QPainterPath& path, std::vector<PathBox>& boxes, std::vector<int>& ends)
{
    const int count = path.elementCount();
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element& element = path.elementAt(i);
        const bool starts = element.isMoveTo() || ends.empty();
        if ( starts )
        {
            boxes.emplace_back();
            ends.push_back(i);
        }
        ends.back() = i + 1;
        grow(boxes.back(), element.x, element.y, starts);
    }
}

int root(std::vector<int>& parent, int i)
{
    while ( parent[i] != i )
    {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

void append_elements(QPainterPath& target, const QPainterPath& source, int first, int end)
{
    for ( int i = first; i < end; i++ )
    {
        const QPainterPath::Element& element = source.elementAt(i);
        switch ( element.type )
        {
            case QPainterPath::MoveToElement:
                target.moveTo(element.x, element.y);
                break;
            case QPainterPath::LineToElement:
                target.lineTo(element.x, element.y);
                break;
            case QPainterPath::CurveToElement:
                if ( i + 2 < end )
                {
                    const QPainterPath::Element& c2 = source.elementAt(i + 1);
                    const QPainterPath::Element& to = source.elementAt(i + 2);
                    target.cubicTo(element.x, element.y, c2.x, c2.y, to.x, to.y);
                    i += 2;
                }
                break;
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
}

} // namespace

std::vector<int> sub_path_ends(const QPainterPath& path)
{
    std::vector<int> ends;
    const int count = path.elementCount();
    for ( int i = 1; i < count; i++ )
        if ( path.elementAt(i).isMoveTo() )
            ends.push_back(i);
    if ( count > 0 )
        ends.push_back(count);
    return ends;
}

QPainterPath sub_path(const QPainterPath& path, int first, int end)
{
    QPainterPath result;
    result.setFillRule(path.fillRule());
    append_elements(result, path, first, end);
    return result;
}

namespace {

/**
 * Gathers the sub-paths that lie in @p boxes into parts, calling @p visit(i, p) for each
 * sub-path i in order with its part p, parts numbered in the order of their first sub-path.
 * Stops at the first visit that returns false, and returns the number of parts, or -1 then.
 */
template<class Visit>
int gather_parts(const std::vector<PathBox>& boxes, double margin, Visit visit)
{
    // Gathered for every fill and stroke of a frame whose shapes moved: the room is kept.
    thread_local std::vector<int> order, parent, part_of_root;
    order.resize(boxes.size());
    // Sweep from left to right: only boxes that start before one ends (plus the margin)
    // can be close to it.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&boxes](int a, int b) { return boxes[a].left < boxes[b].left; });
    parent.resize(boxes.size());
    std::iota(parent.begin(), parent.end(), 0);
    for ( std::size_t a = 0; a < order.size(); a++ )
    {
        const PathBox& box = boxes[order[a]];
        for ( std::size_t b = a + 1; b < order.size(); b++ )
        {
            const PathBox& other = boxes[order[b]];
            if ( other.left > box.right + margin )
                break;
            if ( other.top <= box.bottom + margin && box.top <= other.bottom + margin )
                parent[root(parent, order[a])] = root(parent, order[b]);
        }
    }

    part_of_root.assign(boxes.size(), -1);
    int part_count = 0;
    for ( std::size_t i = 0; i < boxes.size(); i++ )
    {
        const int r = root(parent, int(i));
        if ( part_of_root[r] < 0 )
            part_of_root[r] = part_count++;
        if ( !visit(i, part_of_root[r]) )
            return -1;
    }
    return part_count;
}

/// The layout of sub-paths that end at @p ends and lie in @p boxes.
PartLayout layout_of(const std::vector<PathBox>& boxes, const std::vector<int>& ends, double margin)
{
    PartLayout layout;
    layout.ends = ends;
    layout.part_of.reserve(boxes.size());
    layout.part_count = gather_parts(boxes, margin, [&layout](std::size_t, int part) {
        layout.part_of.push_back(part);
        return true;
    });
    return layout;
}

/// Whether sub-paths that lie in @p boxes are laid out as @p layout says, their ends being its own.
bool laid_out_as(const std::vector<PathBox>& boxes, const PartLayout& layout, double margin)
{
    if ( boxes.size() != layout.part_of.size() || boxes.size() != layout.ends.size() )
        return false;
    return gather_parts(boxes, margin, [&layout](std::size_t i, int part) { return layout.part_of[i] == part; }) ==
           layout.part_count;
}

} // namespace

PartLayout part_layout(const QPainterPath& path, double margin, std::vector<PathBox>* boxes)
{
    std::vector<PathBox> own;
    std::vector<PathBox>& measured = boxes ? *boxes : own;
    measured.clear();
    std::vector<int> ends;
    sub_paths(path, measured, ends);
    return layout_of(measured, ends, margin);
}

std::vector<QPainterPath> separate_parts(const QPainterPath& path, double margin)
{
    if ( !(margin > 0) )
        return {path};
    return separate_parts(path, part_layout(path, margin));
}

std::vector<QPainterPath> separate_parts(const QPainterPath& path, const PartLayout& layout)
{
    // All in one part, the path is its own part.
    if ( layout.part_count < 2 )
        return {path};
    std::vector<QPainterPath> parts(std::size_t(layout.part_count));
    for ( QPainterPath& part : parts )
        part.setFillRule(path.fillRule());
    int first = 0;
    for ( std::size_t i = 0; i < layout.ends.size(); i++ )
    {
        append_elements(parts[std::size_t(layout.part_of[i])], path, first, layout.ends[i]);
        first = layout.ends[i];
    }
    return parts;
}

namespace {

/**
 * Calls @p visit(s, p, first, end, at) for each sub-path s of @p layout, in order: it holds
 * elements first to before end of the path and joins part p, where it starts at element at.
 * Stops at the first visit that returns false, and returns whether none did.
 */
template<class Visit>
bool each_sub_path(const PartLayout& layout, Visit visit)
{
    std::vector<int> next(std::size_t(std::max(layout.part_count, 0)), 0);
    int first = 0;
    for ( std::size_t s = 0; s < layout.ends.size(); s++ )
    {
        const std::size_t p = std::size_t(layout.part_of[s]);
        const int end = layout.ends[s];
        if ( !visit(s, p, first, end, next[p]) )
            return false;
        next[p] += end - first;
        first = end;
    }
    return true;
}

/**
 * Whether @p parts, made by separate_parts() with @p layout, have as many elements as their
 * sub-paths hold. Building a part drops nothing from the path it comes from unless a sub-path
 * is a lone move followed by another in the same part: parts of that size match the path
 * element for element.
 */
bool whole_parts(const std::vector<QPainterPath>& parts, const PartLayout& layout)
{
    std::vector<int> expected(parts.size(), 0);
    each_sub_path(layout, [&expected](std::size_t, std::size_t p, int first, int end, int) {
        expected[p] += end - first;
        return true;
    });
    for ( std::size_t p = 0; p < parts.size(); p++ )
        if ( parts[p].elementCount() != expected[p] )
            return false;
    return true;
}

/// How a part moves: as a whole by one offset, to the very same values as each point moved
/// by it, or point by point.
struct PartMove
{
    QPointF offset;
    bool started = false;
    bool whole = true;
};

/// Translates the parts that move as a whole; the others already have their points.
void move_whole_parts(std::vector<QPainterPath>& parts, const std::vector<PartMove>& moves)
{
    for ( std::size_t p = 0; p < parts.size(); p++ )
        if ( moves[p].whole && moves[p].started )
            parts[p].translate(moves[p].offset);
}

} // namespace

bool reshape_parts(std::vector<QPainterPath>& parts, const QPainterPath& path, const PartLayout& layout,
                   double margin, std::vector<PathBox>* boxes)
{
    if ( parts.size() != std::size_t(layout.part_count) || layout.ends.size() != layout.part_of.size() ||
         layout.ends.empty() || layout.ends.back() != path.elementCount() || !whole_parts(parts, layout) )
        return false;
    for ( const QPainterPath& part : parts )
        if ( part.fillRule() != path.fillRule() )
            return false;

    // One walk compares the points and measures the sub-paths. Moves start each sub-path of
    // a part and no other element: with every type alike the path has the same sub-paths.
    // A part whose every point moved by the same offset (a shape moved by the time, the
    // outer and inner outline of its stroke) is moved as a whole.
    std::vector<PartMove> moves(parts.size());
    std::vector<PathBox> own;
    std::vector<PathBox>& measured = boxes ? *boxes : own;
    measured.resize(layout.ends.size());
    const bool alike = each_sub_path(layout, [&](std::size_t s, std::size_t p, int first, int end, int at) {
        const QPainterPath& part = parts[p];
        PartMove& move = moves[p];
        PathBox& box = measured[s];
        for ( int i = first; i < end; i++, at++ )
        {
            const QPainterPath::Element& element = path.elementAt(i);
            const QPainterPath::Element& old = part.elementAt(at);
            if ( old.type != element.type )
                return false;
            if ( !move.started )
            {
                move.offset = QPointF(element.x - old.x, element.y - old.y);
                move.started = true;
            }
            move.whole = move.whole && old.x + move.offset.x() == element.x && old.y + move.offset.y() == element.y;
            grow(box, element.x, element.y, i == first);
        }
        return true;
    });
    if ( !alike )
        return false;

    each_sub_path(layout, [&](std::size_t, std::size_t p, int first, int end, int at) {
        if ( !moves[p].whole )
        {
            for ( int i = first; i < end; i++ )
            {
                const QPainterPath::Element& element = path.elementAt(i);
                parts[p].setElementPositionAt(at + i - first, element.x, element.y);
            }
        }
        return true;
    });
    move_whole_parts(parts, moves);
    return laid_out_as(measured, layout, margin);
}

bool move_parts(std::vector<QPainterPath>& parts, const PartLayout& layout, const std::vector<QPointF>& offsets,
                std::vector<PathBox>& boxes, double margin)
{
    const std::size_t count = layout.ends.size();
    if ( parts.size() != std::size_t(layout.part_count) || layout.part_of.size() != count ||
         offsets.size() != count || boxes.size() != count || !whole_parts(parts, layout) )
        return false;

    // A part whose sub-paths all move by one offset moves as a whole; the others have the
    // points of each sub-path moved where they lie in the part.
    std::vector<PartMove> moves(parts.size());
    for ( std::size_t s = 0; s < count; s++ )
    {
        PartMove& move = moves[std::size_t(layout.part_of[s])];
        const QPointF& offset = offsets[s];
        if ( !move.started )
        {
            move.offset = offset;
            move.started = true;
        }
        else if ( move.offset.x() != offset.x() || move.offset.y() != offset.y() )
        {
            move.whole = false;
        }
        PathBox& box = boxes[s];
        box = {box.left + offset.x(), box.top + offset.y(), box.right + offset.x(), box.bottom + offset.y()};
    }

    each_sub_path(layout, [&](std::size_t s, std::size_t p, int first, int end, int at) {
        const QPointF& offset = offsets[s];
        if ( !moves[p].whole && !offset.isNull() )
        {
            QPainterPath& part = parts[p];
            for ( int i = at; i < at + end - first; i++ )
            {
                const QPainterPath::Element& element = part.elementAt(i);
                part.setElementPositionAt(i, element.x + offset.x(), element.y + offset.y());
            }
        }
        return true;
    });
    move_whole_parts(parts, moves);
    return laid_out_as(boxes, layout, margin);
}

namespace {

/// The singular values of the linear part of @p transform (how much it stretches in the
/// directions it stretches least and most); zeros for a perspective transform.
std::pair<double, double> stretch_range(const QTransform& transform)
{
    if ( transform.type() >= QTransform::TxProject )
        return {0, 0};
    const double a = transform.m11(), b = transform.m12(), c = transform.m21(), d = transform.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    return {std::sqrt(std::max(0.0, (sum - root) / 2)), std::sqrt((sum + root) / 2)};
}

} // namespace

double smallest_stretch(const QTransform& transform)
{
    return stretch_range(transform).first;
}

double shared_pixel_distance(const QTransform& transform)
{
    const double smallest = smallest_stretch(transform);
    if ( !(smallest > 1e-9) )
        return 0;
    // Two points in one pixel are at most its diagonal apart; antialiasing covers a pixel
    // only by the area inside the outline, so nothing farther apart shares one. A little
    // more for rounding.
    return 1.05 * M_SQRT2 / smallest;
}

double within_pixel_distance(const QTransform& transform)
{
    const auto [smallest, largest] = stretch_range(transform);
    if ( !(smallest > 1e-9) || !std::isfinite(largest) )
        return 0;
    return 1 / largest;
}

} // namespace orvanth::model
