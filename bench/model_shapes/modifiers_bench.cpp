/*
 * Times three path modifiers, offset, trim and zig-zag, on the same kind of input: one long open
 * curve built by wave. Each benchmark sets up its modifier and input before the timed loop, so
 * only process is measured, and each pass gets the same unchanged path. The segment count comes
 * from the benchmark argument and is also reported as a counter.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/document.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

/// An open wave of @p segments curved segments, each turning a little, as a drawn line would.
MultiBezier wave(int segments)
{
    Bezier bezier;
    // The bound is inclusive because n segments need n + 1 points: 1000 segments take 1001.
    for ( int i = 0; i <= segments; i++ )
    {
        const QPointF pos(i * 10.0, std::sin(i * 0.3) * 40);
        // The vertical part follows the cosine, from 10.8 where the wave crosses zero to about 0
        // at its crests. The two handles are opposite, so the curve passes each point without a
        // corner.
        const QPointF handle(3, std::cos(i * 0.3) * 12 * 0.3 * 3);
        bezier.add_point(pos, -handle, handle);
    }
    MultiBezier mb;
    mb.beziers().push_back(bezier);
    return mb;
}

void offset_path(benchmark::State& state)
{
    Document document;
    OffsetPath modifier(&document);
    modifier.amount.set(5);
    // The second benchmark argument carries the join as an integer, so it is cast back to the enum
    // here.
    modifier.join.set(Stroke::Join(state.range(1)));
    const MultiBezier input = wave(int(state.range(0)));
    for ( auto _ : state )
        benchmark::DoNotOptimize(modifier.process(0, input));
    state.SetComplexityN(state.range(0));
    state.counters["segments"] = double(state.range(0));
}
// Every size is paired with every join, which makes six runs; the names follow the order of the
// arguments, range(0) and then range(1).
BENCHMARK(offset_path)
    ->ArgsProduct({{1000, 10000}, {Stroke::MiterJoin, Stroke::RoundJoin, Stroke::BevelJoin}})
    ->ArgNames({"segments", "join"})
    ->Unit(benchmark::kMillisecond);

void trim(benchmark::State& state)
{
    Document document;
    Trim modifier(&document);
    modifier.start.set(0.1f);
    modifier.end.set(0.9f);
    modifier.offset.set(0.3f);
    const MultiBezier input = wave(int(state.range(0)));
    for ( auto _ : state )
        benchmark::DoNotOptimize(modifier.process(0, input));
    state.counters["segments"] = double(state.range(0));
}
BENCHMARK(trim)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void zig_zag(benchmark::State& state)
{
    Document document;
    ZigZag modifier(&document);
    modifier.frequency.set(5);
    modifier.style.set(ZigZag::Wave);
    const MultiBezier input = wave(int(state.range(0)));
    for ( auto _ : state )
        benchmark::DoNotOptimize(modifier.process(0, input));
    state.counters["segments"] = double(state.range(0));
}
BENCHMARK(zig_zag)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
