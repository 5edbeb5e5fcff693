// A property read and a method call from Python through the meta-object bridge, each
// beside the same work in C++: items are single reads or calls, so the rate gives ns per call.
#include <benchmark/benchmark.h>

#include <pybind11/embed.h>

#include "app/scripting/python/python_engine.hpp"
#include "app/scripting/python/register_meta.hpp"
#include "bench_object.hpp"

namespace py = pybind11;
using orvanth::bench::BenchObject;

// The body runs when Python first imports orvanth_bench, not at program start.
PYBIND11_EMBEDDED_MODULE(orvanth_bench, m)
{
    // pybind11 rejects a class whose base type is not registered yet, so orvanth is imported
    // before QObject is named as the base.
    py::module_::import("orvanth");
    py::class_<BenchObject, QObject> cls(m, "BenchObject");
    app::scripting::python::register_from_meta(cls, app::scripting::python::enums<>{});
}

namespace {

constexpr int calls_per_run = 1000;

// Wraps loop_body in a Python function that repeats it calls_per_run times, then times calls to
// that function. Entering Python once is thus spread over 1000 repeats. loop_body has to be a
// single line, since only its first line gets the indentation of the loop.
void run_python(benchmark::State& state, const char* loop_body)
{
    app::scripting::python::PythonEngine engine;
    app::scripting::python::PythonContext context(&engine);
    BenchObject object;
    // Importing runs the module body, so BenchObject is registered before an instance is exposed.
    context.eval_to_string(QStringLiteral("import orvanth_bench"));
    context.expose(QStringLiteral("obj"), QVariant::fromValue<QObject*>(&object));
    context.eval_to_string(QStringLiteral("def bench_loop(obj):\n    for _ in range(%1):\n        %2\n")
        .arg(calls_per_run).arg(QString::fromUtf8(loop_body)));
    // Fetching the function and its argument once keeps parsing and name lookup in the main module
    // out of the timed loop. Both handles are declared after the engine, so they are released
    // before it is destroyed.
    py::object loop = py::module_::import("__main__").attr("bench_loop");
    py::object target = py::module_::import("__main__").attr("obj");
    for ( auto _ : state )
        loop(target);
    state.SetItemsProcessed(state.iterations() * calls_per_run);
}

void BM_PythonPropertyRead(benchmark::State& state)
{
    run_python(state, "obj.value");
}
BENCHMARK(BM_PythonPropertyRead);

// The cost of the Python loop itself, to be subtracted from the other Python figures.
void BM_PythonEmptyLoop(benchmark::State& state)
{
    run_python(state, "pass");
}
BENCHMARK(BM_PythonEmptyLoop);

void BM_CppMetaPropertyRead(benchmark::State& state)
{
    BenchObject object;
    // The lookup by name is done once, so the loop times only the read and the conversion from
    // QVariant.
    QMetaProperty property = object.metaObject()->property(object.metaObject()->indexOfProperty("value"));
    for ( auto _ : state )
    {
        for ( int i = 0; i < calls_per_run; i++ )
            benchmark::DoNotOptimize(property.read(&object).toInt());
    }
    state.SetItemsProcessed(state.iterations() * calls_per_run);
}
BENCHMARK(BM_CppMetaPropertyRead);

void BM_PythonMethodCall(benchmark::State& state)
{
    run_python(state, "obj.add(1, 2)");
}
BENCHMARK(BM_PythonMethodCall);

void BM_CppMetaMethodInvoke(benchmark::State& state)
{
    BenchObject object;
    for ( auto _ : state )
    {
        for ( int i = 0; i < calls_per_run; i++ )
        {
            int result = 0;
            // Unlike the property read, this finds the method by name on every call. A direct
            // connection runs it before invokeMethod returns, so result already holds 1 + 2 + 3 =
            // 6 on the next line.
            QMetaObject::invokeMethod(&object, "add", Qt::DirectConnection, Q_RETURN_ARG(int, result),
                                      Q_ARG(int, 1), Q_ARG(int, 2));
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * calls_per_run);
}
BENCHMARK(BM_CppMetaMethodInvoke);

void BM_CppDirectCall(benchmark::State& state)
{
    BenchObject object;
    for ( auto _ : state )
    {
        for ( int i = 0; i < calls_per_run; i++ )
            benchmark::DoNotOptimize(object.add(1, 2));
        // Makes the compiler assume that memory may have changed, so value_ is loaded again for
        // the next batch.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * calls_per_run);
}
BENCHMARK(BM_CppDirectCall);

} // namespace
