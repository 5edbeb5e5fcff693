#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <array>
#include <set>
#include <vector>

#include "model/math/bezier/point.hpp"

namespace orvanth::math::bezier {

/// One sub-path: consecutive points joined by cubic segments, open or closed.
class Bezier
{
public:
    using Segment = std::array<QPointF, 4>;

    Bezier() = default;
    explicit Bezier(std::vector<Point> points, bool closed = false)
        : points_(std::move(points)), closed_(closed)
    {}

    int size() const { return int(points_.size()); }
    bool empty() const { return points_.empty(); }
    bool closed() const { return closed_; }
    void set_closed(bool closed) { closed_ = closed; }
    void close() { closed_ = true; }
    void clear();

    const std::vector<Point>& points() const { return points_; }
    std::vector<Point>& points() { return points_; }
    // Unchecked in release builds, like std::vector: callers pass indices below size().
    const Point& operator[](int index) const
    {
        Q_ASSERT_X(valid_index(index), "Bezier", "point index out of range");
        return points_[index];
    }
    Point& operator[](int index)
    {
        Q_ASSERT_X(valid_index(index), "Bezier", "point index out of range");
        return points_[index];
    }
    const Point& front() const { return points_.front(); }
    Point& front() { return points_.front(); }
    const Point& back() const { return points_.back(); }
    Point& back() { return points_.back(); }

    /// Appends a corner point with handles given relative to @p pos.
    Bezier& add_point(const QPointF& pos, const QPointF& in_offset = {}, const QPointF& out_offset = {});
    /// Appends a smooth point whose outgoing handle mirrors @p in_offset.
    Bezier& add_smooth_point(const QPointF& pos, const QPointF& in_offset);
    /// Inserts before @p index, clamped to 0 ... size().
    void insert_point(int index, const Point& p);
    /// Removes the point at @p index; other indices are ignored.
    void remove_point(int index);

    void line_to(const QPointF& p);
    void quadratic_to(const QPointF& handle, const QPointF& p);
    void cubic_to(const QPointF& handle1, const QPointF& handle2, const QPointF& p);

    int segment_count() const;
    /// Control points of segment @p i; an index outside the points gives four null points.
    Segment segment(int i) const;
    /// Segment @p i travelled backwards.
    Segment inverted_segment(int i) const;
    /// Writes a segment back, re-deriving the far handles from the point types.
    void set_segment(int i, const Segment& s);

    /**
     * Inserts a point splitting segment @p i at curve parameter @p t. An index
     * before the first segment duplicates the first point, one past the last
     * segment (the closing one included when closed) duplicates the last point.
     */
    void split_segment(int i, double t);
    /// The point split_segment() would insert.
    Point split_segment_point(int i, double t) const;

    Bezier lerp(const Bezier& other, double factor) const;
    void reverse();

    void transform(const QTransform& t);
    Bezier transformed(const QTransform& t) const;
    Bezier removed_points(const std::set<int>& indices) const;

    /// Makes a closed path explicit by repeating its first point at the end.
    void add_close_point();

    QRectF bounding_box() const;
    void add_to_painter_path(QPainterPath& path) const;

    bool operator==(const Bezier& o) const { return closed_ == o.closed_ && points_ == o.points_; }
    bool operator!=(const Bezier& o) const { return !(*this == o); }

private:
    bool valid_index(int i) const { return i >= 0 && i < size(); }

    std::vector<Point> points_;
    bool closed_ = false;
};

QDataStream& operator<<(QDataStream& stream, const Bezier& bezier);
/// Refuses counts the stream cannot hold and stops at the first failed read.
QDataStream& operator>>(QDataStream& stream, Bezier& bezier);

} // namespace orvanth::math::bezier

Q_DECLARE_METATYPE(orvanth::math::bezier::Bezier)
