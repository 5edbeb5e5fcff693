#pragma once

#include <QDataStream>
#include <QMetaType>
#include <QPointF>
#include <QTransform>

namespace orvanth::math::bezier {

/// How the two handles of a node constrain each other when one is edited.
enum PointType : int
{
    Corner = 0,      ///< independent handles
    Smooth = 1,      ///< opposite directions, independent lengths
    Symmetrical = 2, ///< opposite directions, equal lengths
};

/// One node of a path: a position and two handles in absolute coordinates.
struct Point
{
    QPointF pos;
    QPointF tan_in;
    QPointF tan_out;
    PointType type = Corner;

    Point() = default;

    /// A corner node with both handles on its position.
    Point(const QPointF& pos)
        : pos(pos), tan_in(pos), tan_out(pos)
    {}

    Point(const QPointF& pos, const QPointF& tan_in, const QPointF& tan_out, PointType type = Corner)
        : pos(pos), tan_in(tan_in), tan_out(tan_out), type(type)
    {}

    QPointF position() const { return pos; }

    void translate(const QPointF& delta);
    void translate_to(const QPointF& p);
    void transform(const QTransform& t);

    /// Moves the incoming handle to @p p and re-derives the outgoing one from the type.
    void drag_tan_in(const QPointF& p);
    /// Moves the outgoing handle to @p p and re-derives the incoming one from the type.
    void drag_tan_out(const QPointF& p);

    void set_point_type(PointType t);
    /// Makes both handles agree with the type (nothing for corners).
    void adjust_handles_from_type();

    /// Re-derives tan_out after tan_in changed, following the type.
    void follow_tan_in();
    /// Re-derives tan_in after tan_out changed, following the type.
    void follow_tan_out();

    bool operator==(const Point& o) const
    {
        return pos == o.pos && tan_in == o.tan_in && tan_out == o.tan_out && type == o.type;
    }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

QDataStream& operator<<(QDataStream& stream, const Point& point);
QDataStream& operator>>(QDataStream& stream, Point& point);

} // namespace orvanth::math::bezier

Q_DECLARE_METATYPE(orvanth::math::bezier::Point)
