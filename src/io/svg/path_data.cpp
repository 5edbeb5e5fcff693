/*
 * Turns each non-empty curve into one SVG subpath of absolute cubic segments and collects a node
 * type letter per point in the same pass. The helpers append to the caller's string, so the order
 * of the calls is the order of the output.
 */
#include "io/svg/path_data.hpp"

namespace orvanth::io::svg {

namespace {

void append_point(QString& out, const QPointF& p)
{
    out += QString::number(p.x(), 'g', 6);
    out += QLatin1Char(',');
    out += QString::number(p.y(), 'g', 6);
}

// The start point is left out because a cubic runs on from the current point. The leading space
// lets segments follow one another under a single "C".
void append_segment(QString& out, const QPointF& out_handle, const QPointF& in_handle, const QPointF& pos)
{
    out += QLatin1Char(' ');
    append_point(out, out_handle);
    out += QLatin1Char(' ');
    append_point(out, in_handle);
    out += QLatin1Char(' ');
    append_point(out, pos);
}

QChar type_letter(math::bezier::PointType type)
{
    switch ( type )
    {
        case math::bezier::Smooth:
            return QLatin1Char('s');
        case math::bezier::Symmetrical:
            return QLatin1Char('z');
        default:
            return QLatin1Char('c');
    }
}

} // namespace

std::pair<QString, QString> path_data(const math::bezier::MultiBezier& shapes)
{
    QString d;
    QString types;
    for ( const math::bezier::Bezier& bez : shapes.beziers() )
    {
        if ( bez.empty() )
            continue;

        const auto& points = bez.points();
        d.reserve(d.size() + int(points.size()) * 40 + 16);
        d += QLatin1String("M ");
        append_point(d, points[0].pos);
        // A lone point gets no curve command: "C" without numbers is a syntax error.
        if ( points.size() > 1 || bez.closed() )
            d += QLatin1String(" C");
        types += type_letter(points[0].type);

        for ( std::size_t i = 1; i < points.size(); i++ )
        {
            append_segment(d, points[i - 1].tan_out, points[i].tan_in, points[i].pos);
            types += type_letter(points[i].type);
        }

        // Closing adds a segment but no type letter: two points a and b give "M a C … b … a Z" and
        // two letters.
        if ( bez.closed() )
        {
            append_segment(d, points.back().tan_out, points[0].tan_in, points[0].pos);
            d += QLatin1String(" Z");
        }
    }
    return {d, types};
}

} // namespace orvanth::io::svg
