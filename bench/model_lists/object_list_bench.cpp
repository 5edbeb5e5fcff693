// Building long shape lists: every insertion renumbers the shapes after it and tells
// those before it listened to, such as the fills and strokes, that their siblings changed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth::model;

namespace {

QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "orvanth_model_lists_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

void fill(benchmark::State& state, int index)
{
    application();
    const int count = int(state.range(0));
    for ( auto _ : state )
    {
        Document document;
        Composition composition(&document);
        for ( int i = 0; i < count; i++ )
            composition.shapes.insert(std::make_unique<Group>(&document), index);
        benchmark::DoNotOptimize(composition.shapes.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void insert_at_end(benchmark::State& state)
{
    fill(state, -1);
}

void insert_at_front(benchmark::State& state)
{
    fill(state, 0);
}

/// A group filled as files are read: its fill first, then its shapes one after another,
/// each of which the fill is told of.
void painted_group(benchmark::State& state)
{
    application();
    const int count = int(state.range(0));
    for ( auto _ : state )
    {
        Document document;
        Group group(&document);
        group.shapes.insert(std::make_unique<Fill>(&document));
        for ( int i = 0; i < count; i++ )
            group.shapes.insert(std::make_unique<Rect>(&document));
        benchmark::DoNotOptimize(static_cast<Fill*>(group.shapes[0])->affected().size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(painted_group)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_at_end)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_at_front)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
