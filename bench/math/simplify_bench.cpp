/*
 * Times the simplification of a dense synthetic stroke at three sizes and fits how the time grows
 * with the point count.
 */
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <cmath>

#include "model/math/bezier/operations.hpp"

using namespace orvanth::math::bezier;

namespace {

// A freehand-like stroke: a wobbly walk sampled densely, as a pen tool records it.
Bezier stroke(int points)
{
    QRandomGenerator random(7);
    Bezier b;
    QPointF p(0, 0);
    double heading = 0;
    for ( int i = 0; i < points; i++ )
    {
        // Turns by at most 0.2 radians per step of length 2, so the line wobbles without sharp
        // corners.
        heading += random.bounded(0.4) - 0.2;
        p += QPointF(std::cos(heading), std::sin(heading)) * 2;
        b.add_point(p);
    }
    return b;
}

void BM_Simplify(benchmark::State& state)
{
    const Bezier source = stroke(int(state.range(0)));
    for ( auto _ : state )
    {
        // simplify changes its argument, so each iteration needs a full copy, whose cost is timed
        // too.
        Bezier b = source;
        simplify(b, 1.0);
        benchmark::DoNotOptimize(b.points().data());
        state.counters["kept"] = b.size();
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_Simplify)->Arg(1000)->Arg(5000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);
