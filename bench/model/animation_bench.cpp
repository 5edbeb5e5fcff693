#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "model/animation/animated_property.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"

using namespace orvanth::model;

/*
 * Every allocation of the process is counted, so that a benchmark can report how many
 * its measured loop makes (the per-frame paths should make none).
 */
namespace {
std::atomic<long long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if ( void* p = std::malloc(size ? size : 1) )
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Every animated property of the benchmarks has this many keyframes, ten frames apart.
constexpr int keyframes_per_property = 10;
constexpr double keyframe_spacing = 10;
constexpr double animation_length = keyframes_per_property * keyframe_spacing;
// Frames advance by a step that lands between keyframes, as playback does.
constexpr double frame_step = 0.37;

void add_keyframes(AnimatableBase& prop, int count)
{
    for ( int i = 0; i < count; i++ )
        prop.set_keyframe(i * keyframe_spacing, QColor::fromHsv((i * 37) % 360, 200, 200), nullptr, false);
}

void report_allocations(benchmark::State& state, long long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(
        double(allocations.load() - before), benchmark::Counter::kAvgIterations
    );
}

/*
 * A document whose swatch holds N animated colours: the time reaches each of them.
 * The second argument drops the swatch's own per-colour change listener, to tell the
 * cost of the time walk from the cost of what listens to it.
 */
void BM_DocumentSetCurrentTime(benchmark::State& state)
{
    const int count = int(state.range(0));
    const bool listened = state.range(1) != 0;
    Document document;
    auto list = document.assets()->colors.get();
    for ( int i = 0; i < count; i++ )
    {
        auto color = std::make_unique<NamedColor>(&document);
        add_keyframes(color->color, keyframes_per_property);
        NamedColor* added = list->values.insert(std::move(color));
        if ( !listened )
            QObject::disconnect(added, &Object::property_changed, list, nullptr);
    }

    double time = 0;
    for ( auto _ : state )
    {
        time += frame_step;
        if ( time > animation_length )
            time = 0;
        document.set_current_time(time);
    }

    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DocumentSetCurrentTime)
    ->ArgNames({"colours", "swatch_listener"})
    ->Args({1000, 1})->Args({10000, 1})->Args({1000, 0})->Args({10000, 0})
    ->Unit(benchmark::kMicrosecond);

// The same walk over bare float properties of one object, without any listener.
void BM_ObjectSetTimeFloat(benchmark::State& state)
{
    const int count = int(state.range(0));
    Object owner(nullptr);
    std::vector<std::unique_ptr<AnimatedProperty<float>>> props;
    props.reserve(count);
    for ( int i = 0; i < count; i++ )
    {
        props.push_back(std::make_unique<AnimatedProperty<float>>(&owner, QStringLiteral("p%1").arg(i), 0.f));
        for ( int k = 0; k < keyframes_per_property; k++ )
            props.back()->set_keyframe(k * keyframe_spacing, float(k * i % 7));
    }

    double time = 0;
    long long before = allocations.load();
    for ( auto _ : state )
    {
        time += frame_step;
        if ( time > animation_length )
            time = 0;
        owner.set_time(time);
    }
    report_allocations(state, before);

    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ObjectSetTimeFloat)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Value at a random time of a property with N keyframes (not the cached current time).
void BM_KeyframeLookup(benchmark::State& state)
{
    const int count = int(state.range(0));
    AnimatedProperty<float> prop(nullptr, QStringLiteral("value"), 0.f);
    for ( int i = 0; i < count; i++ )
        prop.set_keyframe(i, float(i % 13));

    QRandomGenerator random(42);
    std::vector<double> times(4096);
    for ( double& t : times )
        t = random.bounded(double(count));

    std::size_t next = 0;
    long long before = allocations.load();
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize(prop.get_at(times[next]));
        next = (next + 1) % times.size();
    }
    report_allocations(state, before);
    state.SetComplexityN(count);
}
BENCHMARK(BM_KeyframeLookup)->RangeMultiplier(10)->Range(10, 100000)->Complexity(benchmark::oLogN);

// keyframe_index through the type-erased interface, as commands and the timeline use it.
void BM_KeyframeIndex(benchmark::State& state)
{
    const int count = int(state.range(0));
    AnimatedProperty<float> prop(nullptr, QStringLiteral("value"), 0.f);
    for ( int i = 0; i < count; i++ )
        prop.set_keyframe(i, 0.f);
    const AnimatableBase& base = prop;

    QRandomGenerator random(7);
    std::vector<double> times(4096);
    for ( double& t : times )
        t = random.bounded(double(count));

    std::size_t next = 0;
    for ( auto _ : state )
    {
        benchmark::DoNotOptimize(base.keyframe_index(times[next]));
        next = (next + 1) % times.size();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_KeyframeIndex)->Arg(1000)->Arg(100000)->Complexity(benchmark::oLogN);

// One easing evaluation: a cubic solution and a Horner step, no allocation.
void BM_LerpFactor(benchmark::State& state)
{
    const KeyframeTransition transitions[] = {
        KeyframeTransition(KeyframeTransition::Ease),
        KeyframeTransition(KeyframeTransition::Fast, KeyframeTransition::Overshoot),
        KeyframeTransition(QPointF(0.1, 0.9), QPointF(0.7, 0.2)),
    };
    const KeyframeTransition& transition = transitions[state.range(0)];

    double ratio = 0;
    long long before = allocations.load();
    for ( auto _ : state )
    {
        ratio += 0.0137;
        if ( ratio >= 1 )
            ratio -= 1;
        benchmark::DoNotOptimize(transition.lerp_factor(ratio));
    }
    report_allocations(state, before);
}
BENCHMARK(BM_LerpFactor)->DenseRange(0, 2);

// A position moving along a curved motion path: evaluations per second.
void BM_MotionPathValue(benchmark::State& state)
{
    const bool curved = state.range(0) != 0;
    AnimatedProperty<QPointF> position(nullptr, QStringLiteral("position"), QPointF());
    for ( int i = 0; i < keyframes_per_property; i++ )
    {
        QPointF pos(i * 50, (i % 2) * 40);
        QPointF handle = curved ? QPointF(15, 30) : QPointF();
        position.set_keyframe(i * keyframe_spacing,
            QVariant::fromValue(orvanth::math::bezier::Point(pos, pos - handle, pos + handle)));
        position.keyframe(i)->set_transition(KeyframeTransition(KeyframeTransition::Ease));
    }

    double time = 0;
    long long before = allocations.load();
    for ( auto _ : state )
    {
        time += frame_step;
        if ( time > animation_length )
            time = 0;
        benchmark::DoNotOptimize(position.get_at(time));
    }
    report_allocations(state, before);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MotionPathValue)->ArgName("curved")->Arg(0)->Arg(1);

} // namespace
