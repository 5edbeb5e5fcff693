/*
 * Moves each point towards the mean of all points by the animated amount and its handles away from
 * that mean, with a separate mean for each collected element.
 */
#include "model/shapes/modifiers/inflate_deflate.hpp"

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(InflateDeflate)

InflateDeflate::InflateDeflate(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier InflateDeflate::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    if ( in.empty() )
        return {};

    const double a = amount.get_at(t);
    if ( a == 0 )
        return in;

    // The mean of every point, not of the sub-paths' centres.
    QPointF centre;
    int count = 0;
    for ( const auto& bezier : in.beziers() )
    {
        for ( const auto& point : bezier.points() )
            centre += point.pos;
        count += bezier.size();
    }
    // Sub-paths may be present yet hold no points; returning here avoids a division by zero.
    if ( count == 0 )
        return in;
    centre /= count;

    math::bezier::MultiBezier out;
    for ( const auto& bezier : in.beziers() )
    {
        math::bezier::Bezier moved;
        moved.set_closed(bezier.closed());
        for ( const auto& point : bezier.points() )
        {
            // With the centre at 0 and an amount of 0.5, a point at 10 goes to 5 and a handle at
            // 10 goes to 15; at -0.5 they go to 15 and 5.
            moved.points().emplace_back(
                point.pos * (1 - a) + centre * a,
                point.tan_in * (1 + a) - centre * a,
                point.tan_out * (1 + a) - centre * a
            );
        }
        out.beziers().push_back(std::move(moved));
    }
    return out;
}

} // namespace orvanth::model

#include "moc_inflate_deflate.cpp"
