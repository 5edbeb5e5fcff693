// Building long shape lists: every insertion renumbers the shapes after it and
// reports the whole list, so the cost per insertion grows with the list.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"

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

} // namespace

BENCHMARK(insert_at_end)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(insert_at_front)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
