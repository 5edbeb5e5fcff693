/*
 * Replaces paths by lines that swing from side to side of them. process() settles one point count
 * per segment for the whole input, then zig_zag() walks each sub-path and pushes points along the
 * normal by the amplitude, alternating sides. Saw and wave share this walk and differ only in the
 * handle length passed to add_point().
 */
#include "model/shapes/modifiers/zig_zag.hpp"

#include <algorithm>
#include <cmath>

#include "model/factory.hpp"
#include "model/math/bezier/length_data.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(ZigZag)

namespace {

using math::bezier::Bezier;
using math::bezier::LengthData;
using Solver = math::bezier::CubicBezierSolver<QPointF>;

constexpr int length_samples = 20;
constexpr double wave_handle = 0.5;
// Directions at segment ends are read just inside, where a handle on its end point still gives one.
constexpr double start_probe = 0.01;
constexpr double end_probe = 0.99;

// The swapped arguments make this 90 degrees minus the direction, which normal() turns into the
// unit vector (dy, -dx). A segment heading along (1, 0) gives 90 degrees and the normal (0, -1).
double normal_angle(const Solver& segment, double u)
{
    QPointF d = segment.derivative(u);
    return std::atan2(d.x(), d.y());
}

double direction_angle(const Solver& segment, double u)
{
    QPointF d = segment.derivative(u);
    return std::atan2(d.y(), d.x());
}

QPointF normal(double angle)
{
    return {std::cos(-angle), std::sin(-angle)};
}

// Averages across the jump at 180 degrees: 170 and -170 have the plain mean 0, which points
// backwards, so half a turn is added to give 180.
double mean_angle(double a, double b)
{
    double mean = (a + b) / 2;
    if ( std::abs(a - b) > M_PI )
        mean += M_PI;
    return mean;
}

// Without a handle the point is a sharp corner; otherwise two opposite handles along the path make
// it smooth.
void add_point(Bezier& out, const QPointF& pos, double direction, double handle)
{
    if ( handle == 0 )
    {
        out.points().emplace_back(pos);
        return;
    }
    QPointF offset = handle * QPointF(std::cos(direction), std::sin(direction));
    out.points().emplace_back(pos, pos - offset, pos + offset);
}

Bezier zig_zag(const Bezier& in, float amplitude, int points, bool wave)
{
    Bezier out;
    out.set_closed(in.closed());
    // A lone point has no segment to follow, even when it is closed.
    const int segment_count = in.size() < 2 ? 0 : in.segment_count();
    if ( segment_count == 0 )
        return out;

    const int steps = points + 1;
    Solver segment(in.segment(0));
    LengthData length(segment, length_samples);
    // Set once, from the first segment, and used for the whole sub-path: a length of 110 with 10
    // points makes 11 steps of 10 and handles of 5.
    const double handle = wave ? float(float(length.length() / steps) * wave_handle) : 0;

    const Solver last(in.segment(segment_count - 1));
    if ( in.closed() )
    {
        add_point(out, segment.points()[0] - amplitude * normal(mean_angle(
                      normal_angle(segment, start_probe), normal_angle(last, end_probe))),
                  mean_angle(direction_angle(segment, start_probe), direction_angle(last, end_probe)), handle);
    }
    else
    {
        add_point(out, segment.points()[0] - amplitude * normal(normal_angle(segment, start_probe)),
                  direction_angle(segment, start_probe), handle);
    }

    // The start point was pushed to the negative side, and the flip on entering the loop puts the
    // next one opposite. Flipping again after each inner point and on each new segment keeps the
    // sides alternating across vertices.
    float side = -1;
    for ( int i = 0; i < segment_count; i++ )
    {
        side = -side;
        for ( int j = 1; j <= points; j++ )
        {
            // Equal steps of length are turned into curve parameters, so points do not bunch up
            // where the curve is slow.
            double u = length.at_ratio(double(j) / steps).ratio;
            float push = amplitude * side;
            add_point(out, segment.solve(u) + push * normal(normal_angle(segment, u)),
                      direction_angle(segment, u), handle);
            side = -side;
        }

        const float push = amplitude * side;
        if ( i < segment_count - 1 || in.closed() )
        {
            Solver next(in.segment((i + 1) % segment_count));
            add_point(out, next.points()[0] + push * normal(mean_angle(
                          normal_angle(next, start_probe), normal_angle(segment, end_probe))),
                      mean_angle(direction_angle(next, start_probe), direction_angle(segment, end_probe)),
                      handle);
            // Moves on only after the vertex is placed, since its mean angles need both the
            // segment that ends there and the one that starts.
            segment = next;
            length = LengthData(segment, length_samples);
        }
        else
        {
            add_point(out, segment.points()[3] + push * normal(normal_angle(segment, end_probe)),
                      direction_angle(segment, end_probe), handle);
        }
    }
    return out;
}

} // namespace

ZigZag::ZigZag(Document* document)
    : StaticOverrides(document)
{
}

math::bezier::MultiBezier ZigZag::process(FrameTime t, const math::bezier::MultiBezier& in) const
{
    if ( in.empty() )
        return {};

    const float a = amplitude.get_at(t);
    const float f = frequency.get_at(t);
    // Rounded half away from zero; kept in range so the count neither overflows nor exhausts memory.
    const float rounded = f < 0 ? f - 0.5f : f + 0.5f;
    int points = int(std::clamp(rounded, 0.f, float(max_points_per_segment)));
    const bool wave = style.get() == Wave;

    // Each sub-path gives one point plus points + 1 per segment: fewer per segment on long inputs.
    qint64 segments = 0;
    for ( const Bezier& bezier : in.beziers() )
        segments += bezier.size() < 2 ? 0 : bezier.segment_count();
    if ( segments > 0 )
    {
        // Sets aside one start point per sub-path. If 1000 points remain for 100 segments, each
        // may have 9 inner points, as 100 times 9 + 1 is 1000.
        const qint64 budget = std::max<qint64>(0, max_output_points - qint64(in.size()));
        points = int(std::min<qint64>(points, std::max<qint64>(0, budget / segments - 1)));
    }

    math::bezier::MultiBezier out;
    for ( const Bezier& bezier : in.beziers() )
        out.beziers().push_back(zig_zag(bezier, a, points, wave));
    return out;
}

} // namespace orvanth::model

#include "moc_zig_zag.cpp"
