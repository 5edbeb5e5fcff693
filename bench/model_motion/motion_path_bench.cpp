// How fast animated positions are evaluated along their motion paths.
#include <benchmark/benchmark.h>

#include <QVariant>

#include "model/animation/animated_property.hpp"
#include "model/math/bezier/point.hpp"

using namespace orvanth::model;
using orvanth::math::bezier::Point;

namespace {

constexpr int keyframe_count = 10;
constexpr double keyframe_spacing = 10;
constexpr double animation_length = (keyframe_count - 1) * keyframe_spacing;
// Playback lands between keyframes; this step never repeats a time within the animation.
constexpr double frame_step = 0.37;

enum class Shape
{
    /// Handles on the nodes: straight interpolation, no length table.
    Straight,
    /// Curved segments: every evaluation measures its segment.
    Curved,
};

/// A zig-zag position animation with eased keyframes.
void animate(AnimatedProperty<QPointF>& position, Shape shape)
{
    for ( int i = 0; i < keyframe_count; i++ )
    {
        QPointF pos(i * 50, (i % 2) * 40);
        QPointF handle = shape == Shape::Curved ? QPointF(15, 30) : QPointF();
        position.set_keyframe(i * keyframe_spacing, QVariant::fromValue(Point(pos, pos - handle, pos + handle)));
        position.keyframe(i)->set_transition(KeyframeTransition(KeyframeTransition::Ease));
    }
}

/// Values of a position at times other than the current one: the path measured each time.
void BM_MotionPathValueAt(benchmark::State& state)
{
    AnimatedProperty<QPointF> position(nullptr, QStringLiteral("position"), QPointF());
    animate(position, Shape(state.range(0)));

    double time = frame_step;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize(position.get_at(time));
        time += frame_step;
        if ( time >= animation_length )
            time = frame_step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MotionPathValueAt)->ArgName("curved")->Arg(int(Shape::Straight))->Arg(int(Shape::Curved));

/// Playback: every frame moves the current time and caches the new value.
void BM_MotionPathPlayback(benchmark::State& state)
{
    AnimatedProperty<QPointF> position(nullptr, QStringLiteral("position"), QPointF());
    animate(position, Shape(state.range(0)));

    double time = frame_step;
    for ( auto _ : state )
    {
        position.set_time(time);
        benchmark::DoNotOptimize(position.get());
        time += frame_step;
        if ( time >= animation_length )
            time = frame_step;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MotionPathPlayback)->ArgName("curved")->Arg(int(Shape::Straight))->Arg(int(Shape::Curved));

/// One curved segment alone, without the keyframe search.
void BM_MotionPathSegmentLerp(benchmark::State& state)
{
    Keyframe<QPointF> from(0, Point(QPointF(0, 0), QPointF(0, 0), QPointF(0, 50)));
    Keyframe<QPointF> to(10, Point(QPointF(100, 0), QPointF(70, 0), QPointF(100, 0)));

    double ratio = 0;
    for ( auto _ : state )
    {
        ratio += 0.013;
        if ( ratio >= 1 )
            ratio = 0.013;
        benchmark::DoNotOptimize(from.lerp(to, ratio));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MotionPathSegmentLerp);

} // namespace
