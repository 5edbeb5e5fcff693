/*
 * Edits path nodes whose two handles are stored in absolute coordinates, and keeps the handles
 * consistent with the node's type. A drag stores the new handle position first, then follow()
 * derives the opposite handle from it, so the dragged handle stays where it was put. A change of
 * type may instead turn both handles, through adjust_handles_from_type().
 */
#include "model/math/bezier/point.hpp"

#include <cmath>

namespace orvanth::math::bezier {

namespace {

// Angle of a handle around the node; a handle on the node gives 0 (atan2(0, 0)).
double handle_angle(const QPointF& handle, const QPointF& pos)
{
    QPointF d = handle - pos;
    return std::atan2(d.y(), d.x());
}

double handle_length(const QPointF& handle, const QPointF& pos)
{
    QPointF d = handle - pos;
    return std::hypot(d.x(), d.y());
}

QPointF polar(const QPointF& origin, double length, double angle)
{
    return origin + QPointF(length * std::cos(angle), length * std::sin(angle));
}

// Opposite handle for a drag of @p moved; @p other is rewritten in place.
void follow(PointType type, const QPointF& pos, const QPointF& moved, QPointF& other)
{
    switch ( type )
    {
        case Smooth:
            // The other handle keeps its own length and takes only its direction from the moved
            // one.
            other = polar(pos, handle_length(other, pos), handle_angle(moved, pos) + M_PI);
            break;
        case Symmetrical:
            other = 2 * pos - moved;
            break;
        default:
            break;
    }
}

} // namespace

void Point::translate(const QPointF& delta)
{
    pos += delta;
    tan_in += delta;
    tan_out += delta;
}

void Point::translate_to(const QPointF& p)
{
    translate(p - pos);
}

// An affine map keeps midpoints and straight lines, so smooth and symmetrical handles need no
// readjusting afterwards.
void Point::transform(const QTransform& t)
{
    pos = t.map(pos);
    tan_in = t.map(tan_in);
    tan_out = t.map(tan_out);
}

void Point::follow_tan_in()
{
    follow(type, pos, tan_in, tan_out);
}

void Point::follow_tan_out()
{
    follow(type, pos, tan_out, tan_in);
}

void Point::drag_tan_in(const QPointF& p)
{
    tan_in = p;
    follow_tan_in();
}

void Point::drag_tan_out(const QPointF& p)
{
    tan_out = p;
    follow_tan_out();
}

void Point::set_point_type(PointType t)
{
    type = t;
    adjust_handles_from_type();
}

void Point::adjust_handles_from_type()
{
    // Any stored non-zero value counts as smooth; only Symmetrical equalises lengths.
    if ( type == Corner )
        return;

    double a_in = handle_angle(tan_in, pos);
    double a_out = handle_angle(tan_out, pos);
    double len_in = handle_length(tan_in, pos);
    double len_out = handle_length(tan_out, pos);

    // Splits the correction evenly: with the incoming handle at π/2 and the outgoing one at 0,
    // this gives 3π/4, and each handle turns by π/4.
    double angle = (a_in + a_out + M_PI) / 2;
    // With the incoming handle at 0 and the outgoing one at π, the formula gives π, which would
    // swap their sides. The extra half turn makes it 2π, so both stay put.
    if ( a_in < a_out )
        angle += M_PI;

    if ( type == Symmetrical )
        len_in = len_out = (len_in + len_out) / 2;

    tan_in = polar(pos, len_in, angle);
    tan_out = polar(pos, len_out, angle + M_PI);
}

QDataStream& operator<<(QDataStream& stream, const Point& point)
{
    return stream << point.pos << point.tan_in << point.tan_out << qint16(point.type);
}

// Must read the fields in the order operator<< writes them, with the type as a qint16.
QDataStream& operator>>(QDataStream& stream, Point& point)
{
    qint16 type = 0;
    stream >> point.pos >> point.tan_in >> point.tan_out >> type;
    point.type = PointType(type);
    return stream;
}

} // namespace orvanth::math::bezier
