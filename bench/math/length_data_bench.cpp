/*
 * Times the length tables of Bezier curves: building one for a single segment or a whole path, and
 * looking up positions by ratio in a finished one. The lookup benchmarks prepare the table and
 * their random ratios before the loop, with fixed seeds so that runs use the same inputs.
 */
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <vector>

#include "model/math/bezier/length_data.hpp"

using namespace orvanth::math::bezier;

namespace {

// Sample count the model uses for motion paths and outlines.
constexpr int steps = 20;

CubicBezierSolver<QPointF> curve()
{
    return CubicBezierSolver<QPointF>(QPointF(0, 0), QPointF(0, 50), QPointF(80, -30), QPointF(100, 0));
}

// An open zigzag whose points alternate between y = 0 and y = 10.
Bezier path(int points)
{
    Bezier b;
    for ( int i = 0; i < points; i++ )
        b.add_point(QPointF(i * 10, (i % 2) * 10), QPointF(-3, 5), QPointF(3, -5));
    return b;
}

void BM_LengthDataSegment(benchmark::State& state)
{
    auto segment = curve();
    for ( auto _ : state )
    {
        LengthData data(segment, steps);
        benchmark::DoNotOptimize(data.length());
    }
}

void BM_LengthDataBezier(benchmark::State& state)
{
    Bezier b = path(int(state.range(0)));
    for ( auto _ : state )
    {
        LengthData data(b, steps);
        benchmark::DoNotOptimize(data.length());
    }
    // An open path has one segment fewer than points: 999 for 1000.
    state.SetItemsProcessed(state.iterations() * (state.range(0) - 1));
}

void BM_FromRatio(benchmark::State& state)
{
    LengthData data(curve(), steps);
    std::vector<double> ts(1024);
    QRandomGenerator random(3);
    for ( double& t : ts )
        t = random.generateDouble();
    std::size_t i = 0;
    for ( auto _ : state )
    {
        // The mask wraps the index because 1024 is a power of two: 1024 becomes 0.
        benchmark::DoNotOptimize(data.from_ratio(ts[i++ & 1023]));
    }
}

void BM_AtRatioBezier(benchmark::State& state)
{
    LengthData data(path(int(state.range(0))), steps);
    std::vector<double> ratios(1024);
    QRandomGenerator random(5);
    for ( double& r : ratios )
        r = random.generateDouble();
    std::size_t i = 0;
    for ( auto _ : state )
    {
        auto split = data.at_ratio(ratios[i++ & 1023]);
        // Finishes the lookup in two steps: the path gives a segment and the ratio within it, then
        // that segment resolves the ratio.
        benchmark::DoNotOptimize(split.child->at_ratio(split.ratio).ratio);
    }
}

} // namespace

BENCHMARK(BM_LengthDataSegment);
BENCHMARK(BM_LengthDataBezier)->Arg(10)->Arg(1000);
BENCHMARK(BM_FromRatio);
BENCHMARK(BM_AtRatioBezier)->Arg(10)->Arg(1000);
