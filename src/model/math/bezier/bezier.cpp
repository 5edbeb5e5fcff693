/*
 * Edits, splits, blends, measures and streams a path kept as a vector of points, each with a
 * position and two handles in absolute coordinates. Segment i runs from point i to the next,
 * shaped by the first one's tan_out and the second one's tan_in; a closed path has one more
 * segment, from the last point back to point 0. Splitting and bounds hand such segments to
 * CubicBezierSolver. The stream operators must agree on their order: count, closed flag, points.
 */
#include "model/math/bezier/bezier.hpp"

#include <QIODevice>

#include <algorithm>

#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/fuzzy.hpp"
#include "model/math/bezier/meta.hpp"

namespace orvanth::math::bezier {

namespace {

// Registers the meta types wherever the path type is linked in.
const bool meta_registered = (register_meta(), true);

// Bytes of one streamed point: three QPointF and a 16-bit type.
qint64 streamed_point_size(const QDataStream& stream)
{
    constexpr int coordinates = 6;
    constexpr int type_bytes = 2;
    int real_bytes = stream.floatingPointPrecision() == QDataStream::SinglePrecision ? 4 : 8;
    // 50 bytes in double precision, 26 in single.
    return coordinates * real_bytes + type_bytes;
}

// Qt's relative fuzzy comparison without its zero special case: 0 only matches 0.
bool fuzzy_equal_strict(const QPointF& a, const QPointF& b)
{
    return math::fuzzy_compare(a.x(), b.x()) && math::fuzzy_compare(a.y(), b.y());
}

} // namespace

void Bezier::clear()
{
    points_.clear();
    closed_ = false;
}

Bezier& Bezier::add_point(const QPointF& pos, const QPointF& in_offset, const QPointF& out_offset)
{
    // The offsets are relative but the stored handles absolute: pos (10, 0) with in_offset (-2, 0)
    // puts tan_in at (8, 0).
    points_.emplace_back(pos, pos + in_offset, pos + out_offset, Corner);
    return *this;
}

Bezier& Bezier::add_smooth_point(const QPointF& pos, const QPointF& in_offset)
{
    // The out handle mirrors the in handle: in_offset (-2, 0) at (10, 0) gives handles at (8, 0)
    // and (12, 0).
    points_.emplace_back(pos, pos + in_offset, pos - in_offset, Smooth);
    return *this;
}

void Bezier::insert_point(int index, const Point& p)
{
    index = std::clamp(index, 0, size());
    points_.insert(points_.begin() + index, p);
}

void Bezier::remove_point(int index)
{
    if ( valid_index(index) )
        points_.erase(points_.begin() + index);
}

void Bezier::line_to(const QPointF& p)
{
    // Pulls the previous point's out handle onto the point, so that one set earlier does not bend
    // the line.
    if ( !points_.empty() )
        points_.back().tan_out = points_.back().pos;
    points_.emplace_back(p);
}

void Bezier::quadratic_to(const QPointF& handle, const QPointF& p)
{
    constexpr double two_thirds = 2.0 / 3.0;
    if ( !points_.empty() )
    {
        Point& last = points_.back();
        // Raises the quadratic to an equal cubic, whose handles lie two thirds of the way to the
        // single one: from (0, 0) via (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        last.tan_out = last.pos + (handle - last.pos) * two_thirds;
    }
    points_.emplace_back(p);
    points_.back().tan_in = p + (handle - p) * two_thirds;
}

void Bezier::cubic_to(const QPointF& handle1, const QPointF& handle2, const QPointF& p)
{
    if ( !points_.empty() )
        points_.back().tan_out = handle1;
    points_.emplace_back(p, handle2, p, Corner);
}

int Bezier::segment_count() const
{
    if ( points_.empty() )
        return 0;
    // Three points make three segments when closed and two when open.
    return closed_ ? size() : size() - 1;
}

Bezier::Segment Bezier::segment(int i) const
{
    if ( !valid_index(i) )
        return {};
    const Point& here = points_[i];
    // Wraps without looking at closed_: with three points, segment(2) ends at point 0 even on an
    // open path. Callers keep to segment_count() to leave that one out.
    const Point& next = points_[(i + 1) % size()];
    return {here.pos, here.tan_out, next.tan_in, next.pos};
}

Bezier::Segment Bezier::inverted_segment(int i) const
{
    if ( !valid_index(i) )
        return {};
    const Point& here = points_[i];
    const Point& next = points_[(i + 1) % size()];
    return {next.pos, next.tan_in, here.tan_out, here.pos};
}

void Bezier::set_segment(int i, const Segment& s)
{
    if ( !valid_index(i) )
        return;

    Point& here = points_[i];
    here.pos = s[0];
    here.tan_out = s[1];
    here.follow_tan_out();

    Point& next = points_[(i + 1) % size()];
    next.pos = s[3];
    next.tan_in = s[2];
    next.follow_tan_in();
}

void Bezier::split_segment(int i, double t)
{
    if ( points_.empty() )
        return;

    if ( i < 0 )
    {
        // Before the start, the first point is doubled. std::vector allows inserting a copy of one
        // of its own elements.
        points_.insert(points_.begin(), points_.front());
        return;
    }
    // An open path has no closing segment to split: past its end means its end.
    if ( i >= segment_count() )
    {
        points_.push_back(points_.back());
        return;
    }

    int j = (i + 1) % size();
    auto halves = CubicBezierSolver<QPointF>(segment(i)).split(t);
    const auto& first = halves.first;
    const auto& second = halves.second;

    PointType type = Smooth;
    // A split inside the curve has both handles on one tangent, hence Smooth; at either end the
    // new point takes the type of the point it coincides with.
    if ( t <= 0 )
        type = points_[i].type;
    else if ( t >= 1 )
        type = points_[j].type;

    // Both neighbours are trimmed before the insertion, which shifts the points after i and would
    // leave j one too low. Splitting (0, 0), (0, 4), (4, 4), (4, 0) at 0.5 moves the outer handles
    // to (0, 2) and (4, 2) and inserts (2, 3) with handles (1, 3) and (3, 3).
    points_[i].tan_out = first[1];
    points_[j].tan_in = second[2];
    points_.insert(points_.begin() + i + 1, Point(first[3], first[2], second[1], type));
}

Point Bezier::split_segment_point(int i, double t) const
{
    if ( points_.empty() )
        return {};
    if ( i < 0 )
        return points_.front();
    if ( i >= segment_count() )
        return points_.back();
    // At either end the existing point is returned with its handles as they are, where
    // split_segment() would trim them.
    if ( t <= 0 )
        return points_[i];

    int j = (i + 1) % size();
    if ( t >= 1 )
        return points_[j];

    auto halves = CubicBezierSolver<QPointF>(segment(i)).split(t);
    return Point(halves.first[3], halves.first[2], halves.second[1], Smooth);
}

Bezier Bezier::lerp(const Bezier& other, double factor) const
{
    // Paths of different shape cannot be paired point by point: this one is returned whatever the
    // factor.
    if ( other.closed_ != closed_ || other.size() != size() )
        return *this;

    auto mix = [factor](const QPointF& a, const QPointF& b) { return a * (1 - factor) + b * factor; };

    Bezier result;
    result.closed_ = closed_;
    result.points_.reserve(points_.size());
    for ( std::size_t k = 0; k < points_.size(); k++ )
    {
        const Point& a = points_[k];
        const Point& b = other.points_[k];
        // Handles are blended relative to their nodes so they travel with them.
        QPointF pos = mix(a.pos, b.pos);
        result.points_.emplace_back(
            pos,
            pos + mix(a.tan_in - a.pos, b.tan_in - b.pos),
            pos + mix(a.tan_out - a.pos, b.tan_out - b.pos),
            Corner
        );
    }
    return result;
}

void Bezier::reverse()
{
    // An open A B C becomes C B A; a closed one is then rotated to A C B.
    std::reverse(points_.begin(), points_.end());
    // A closed path keeps its first point.
    if ( closed_ && points_.size() >= 2 )
        std::rotate(points_.begin(), points_.end() - 1, points_.end());
    for ( Point& p : points_ )
        std::swap(p.tan_in, p.tan_out);
}

void Bezier::transform(const QTransform& t)
{
    for ( Point& p : points_ )
        p.transform(t);
}

Bezier Bezier::transformed(const QTransform& t) const
{
    Bezier copy = *this;
    copy.transform(t);
    return copy;
}

Bezier Bezier::removed_points(const std::set<int>& indices) const
{
    Bezier result;
    result.closed_ = closed_;
    // The indices all refer to the path before removal, so {1, 3} of five points leaves 0, 2 and
    // 4; repeated remove_point() calls would shift them.
    for ( int i = 0; i < size(); i++ )
        if ( !indices.count(i) )
            result.points_.push_back(points_[i]);
    return result;
}

void Bezier::add_close_point()
{
    if ( !closed_ || points_.empty() )
        return;
    if ( fuzzy_equal_strict(points_.front().pos, points_.back().pos) )
        return;

    // The copy has to be taken first: its tan_in shapes the old closing curve, which now ends at
    // the new last point. Only then are the two handles facing each other across the seam
    // collapsed, leaving a closing segment of no length.
    points_.push_back(points_.front());
    points_.front().tan_in = points_.front().pos;
    points_.back().tan_out = points_.back().pos;
}

QRectF Bezier::bounding_box() const
{
    if ( size() < 2 )
        return {};

    auto segment_rect = [this](int i) {
        auto box = CubicBezierSolver<QPointF>(segment(i)).bounds();
        return QRectF(box.first, box.second);
    };

    QRectF rect = segment_rect(0);
    // Covers the segments an open path has; the closing one is added below only for a closed path.
    for ( int i = 1; i < size() - 1; i++ )
        rect |= segment_rect(i);
    if ( closed_ )
        rect |= segment_rect(size() - 1);
    return rect;
}

void Bezier::add_to_painter_path(QPainterPath& path) const
{
    if ( size() < 2 )
        return;

    path.moveTo(points_[0].pos);
    for ( int k = 1; k < size(); k++ )
        path.cubicTo(points_[k - 1].tan_out, points_[k].tan_in, points_[k].pos);

    if ( closed_ )
    {
        // The closing curve is drawn explicitly, since closeSubpath() alone would join the ends
        // with a straight line.
        path.cubicTo(points_.back().tan_out, points_.front().tan_in, points_.front().pos);
        path.closeSubpath();
    }
}

QDataStream& operator<<(QDataStream& stream, const Bezier& bezier)
{
    stream << qint32(bezier.size()) << qint8(bezier.closed());
    for ( const Point& p : bezier.points() )
        stream << p;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, Bezier& bezier)
{
    // Cleared up front and again on each failure, so a failed read leaves an empty open path and
    // the reason in the stream's status.
    bezier.clear();

    qint32 count = 0;
    qint8 closed = 0;
    stream >> count >> closed;
    if ( stream.status() != QDataStream::Ok )
        return stream;
    bezier.set_closed(closed != 0);

    // The count comes from outside (files, clipboard): never trust it for an allocation.
    if ( count < 0 )
    {
        stream.setStatus(QDataStream::ReadCorruptData);
        bezier.clear();
        return stream;
    }

    QIODevice* device = stream.device();
    // The product is 64-bit, so a huge count cannot overflow it. A count of 1000 needs 50000 bytes
    // in double precision. A sequential device cannot tell its full size, so there the loop below
    // finds the end, growing the path one point at a time.
    if ( device && !device->isSequential() && device->bytesAvailable() < count * streamed_point_size(stream) )
    {
        stream.setStatus(QDataStream::ReadPastEnd);
        bezier.clear();
        return stream;
    }

    for ( qint32 i = 0; i < count; i++ )
    {
        Point p;
        stream >> p;
        if ( stream.status() != QDataStream::Ok )
        {
            bezier.clear();
            return stream;
        }
        bezier.points().push_back(p);
    }
    return stream;
}

} // namespace orvanth::math::bezier
