#include "model/shapes/separate_parts.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace orvanth::model {

namespace {

struct SubPath
{
    int first = 0;
    int end = 0;
    QRectF box;
};

/// Makes @p box reach @p point, or holds only that point when @p first.
void grow(QRectF& box, const QPointF& point, bool first)
{
    if ( first )
    {
        box = QRectF(point, point);
        return;
    }
    box.setLeft(std::min(box.left(), point.x()));
    box.setRight(std::max(box.right(), point.x()));
    box.setTop(std::min(box.top(), point.y()));
    box.setBottom(std::max(box.bottom(), point.y()));
}

std::vector<SubPath> sub_paths(const QPainterPath& path)
{
    std::vector<SubPath> result;
    const int count = path.elementCount();
    for ( int i = 0; i < count; i++ )
    {
        const QPainterPath::Element& element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        const bool starts = element.isMoveTo() || result.empty();
        if ( starts )
            result.push_back({i, i, QRectF()});
        SubPath& current = result.back();
        current.end = i + 1;
        grow(current.box, point, starts);
    }
    return result;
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

PartLayout layout_of(const std::vector<SubPath>& subs, double margin)
{
    // Sweep from left to right: only boxes that start before one ends (plus the margin)
    // can be close to it.
    std::vector<int> order(subs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&subs](int a, int b) { return subs[a].box.left() < subs[b].box.left(); });
    std::vector<int> parent(subs.size());
    std::iota(parent.begin(), parent.end(), 0);
    for ( std::size_t a = 0; a < order.size(); a++ )
    {
        const QRectF& box = subs[order[a]].box;
        for ( std::size_t b = a + 1; b < order.size(); b++ )
        {
            const QRectF& other = subs[order[b]].box;
            if ( other.left() > box.right() + margin )
                break;
            if ( other.top() <= box.bottom() + margin && box.top() <= other.bottom() + margin )
                parent[root(parent, order[a])] = root(parent, order[b]);
        }
    }

    PartLayout layout;
    layout.ends.reserve(subs.size());
    layout.part_of.reserve(subs.size());
    std::vector<int> part_of_root(subs.size(), -1);
    for ( std::size_t i = 0; i < subs.size(); i++ )
    {
        const int r = root(parent, int(i));
        if ( part_of_root[r] < 0 )
            part_of_root[r] = layout.part_count++;
        layout.ends.push_back(subs[i].end);
        layout.part_of.push_back(part_of_root[r]);
    }
    return layout;
}

} // namespace

PartLayout part_layout(const QPainterPath& path, double margin)
{
    return layout_of(sub_paths(path), margin);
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

bool reshape_parts(std::vector<QPainterPath>& parts, const QPainterPath& path, const PartLayout& layout,
                   double margin)
{
    if ( parts.size() != std::size_t(layout.part_count) || layout.ends.size() != layout.part_of.size() ||
         layout.ends.empty() || layout.ends.back() != path.elementCount() )
        return false;

    // Building a part drops nothing from the path it comes from unless a sub-path is a
    // lone move followed by another in the same part: with as many elements as their
    // sub-paths hold, the parts match the path element for element.
    std::vector<int> next(parts.size(), 0);
    std::vector<int> expected(parts.size(), 0);
    for ( std::size_t s = 0, first = 0; s < layout.ends.size(); first = std::size_t(layout.ends[s]), s++ )
        expected[std::size_t(layout.part_of[s])] += layout.ends[s] - int(first);
    for ( std::size_t p = 0; p < parts.size(); p++ )
        if ( parts[p].elementCount() != expected[p] || parts[p].fillRule() != path.fillRule() )
            return false;

    // One walk compares the points and measures the sub-paths. Moves start each sub-path of
    // a part and no other element: with every type alike the path has the same sub-paths.
    // A part whose every point moved by the same offset (a shape moved by the time, the
    // outer and inner outline of its stroke) is moved as a whole, to the very same values.
    struct Move
    {
        QPointF offset;
        bool started = false;
        bool whole = true;
    };
    std::vector<Move> moves(parts.size());
    std::vector<SubPath> subs(layout.ends.size());
    int first = 0;
    for ( std::size_t s = 0; s < layout.ends.size(); s++ )
    {
        const std::size_t p = std::size_t(layout.part_of[s]);
        const QPainterPath& part = parts[p];
        Move& move = moves[p];
        int& at = next[p];
        SubPath& sub = subs[s];
        sub.first = first;
        sub.end = layout.ends[s];
        for ( int i = first; i < sub.end; i++, at++ )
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
            grow(sub.box, QPointF(element.x, element.y), i == first);
        }
        first = sub.end;
    }

    std::fill(next.begin(), next.end(), 0);
    first = 0;
    for ( std::size_t s = 0; s < layout.ends.size(); s++ )
    {
        const std::size_t p = std::size_t(layout.part_of[s]);
        int& at = next[p];
        if ( !moves[p].whole )
        {
            for ( int i = first; i < layout.ends[s]; i++ )
            {
                const QPainterPath::Element& element = path.elementAt(i);
                parts[p].setElementPositionAt(at + i - first, element.x, element.y);
            }
        }
        at += layout.ends[s] - first;
        first = layout.ends[s];
    }
    for ( std::size_t p = 0; p < parts.size(); p++ )
        if ( moves[p].whole )
            parts[p].translate(moves[p].offset);
    return layout_of(subs, margin) == layout;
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
