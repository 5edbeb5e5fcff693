// Adding shapes in one macro and visiting a large document, from Python and in C++.
#include <benchmark/benchmark.h>

#include <pybind11/embed.h>

#include <QUndoStack>

#include "app/scripting/python/python_engine.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"
#include "model/shapes/rect.hpp"
#include "model/visitor.hpp"

namespace py = pybind11;
using namespace orvanth;

namespace {

constexpr int shapes_added = 10000;
constexpr int nodes_visited = 100000;

// A document with one composition. The list in the document owns the composition, and the pointer
// here only refers to it, so it is valid no longer than the document.
struct Scene
{
    Scene()
    {
        composition = document.assets()->compositions->values.insert(std::make_unique<model::Composition>(&document));
    }

    void fill(int count)
    {
        // The composition is itself a visited node, hence one shape fewer: 99999 rectangles and
        // the composition make 100000.
        for ( int i = 0; i < count - 1; i++ )
            composition->shapes.insert(std::make_unique<model::Rect>(&document));
    }

    model::Document document;
    model::Composition* composition;
};

// A Python context with the scene's document and composition exposed as doc and comp. The scene is
// only referred to, so it must outlive the script.
struct Script
{
    Script(Scene& scene)
    {
        context.eval_to_string(QStringLiteral("import orvanth\nfrom orvanth.model import Visitor"));
        context.expose(QStringLiteral("doc"), QVariant::fromValue<QObject*>(&scene.document));
        context.expose(QStringLiteral("comp"), QVariant::fromValue<QObject*>(scene.composition));
    }

    ~Script()
    {
        // Drops the Python names for the scene's objects while the interpreter still runs; the
        // members are destroyed only after this body.
        context.eval_to_string(QStringLiteral("del doc, comp"));
    }

    // Declared before context, which takes its address: members are constructed in this order and
    // destroyed in reverse.
    app::scripting::python::PythonEngine engine;
    app::scripting::python::PythonContext context{&engine};
};

void BM_PythonAddShapesInOneMacro(benchmark::State& state)
{
    for ( auto _ : state )
    {
        // Building the scene and starting the interpreter are kept out of the measurement.
        state.PauseTiming();
        Scene scene;
        {
            // The inner block ends the script, with the timer paused, before the undo stack is
            // cleared and the scene destroyed.
            Script script(scene);
            state.ResumeTiming();
            script.context.eval_to_string(QStringLiteral(
                "with doc.macro('add'):\n    for _ in range(%1):\n        comp.add_shape('Rect')\n").arg(shapes_added));
            state.PauseTiming();
        }
        // Throws away the commands of this pass while the timer is paused, so freeing them is not
        // counted as adding.
        scene.document.undo_stack().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * shapes_added);
}
BENCHMARK(BM_PythonAddShapesInOneMacro)->Unit(benchmark::kMillisecond);

void BM_CppAddShapesInOneMacro(benchmark::State& state)
{
    for ( auto _ : state )
    {
        state.PauseTiming();
        Scene scene;
        state.ResumeTiming();
        // Groups all the additions into a single undo step, as doc.macro does in the Python
        // version.
        scene.document.undo_stack().beginMacro(QStringLiteral("add"));
        for ( int i = 0; i < shapes_added; i++ )
        {
            auto rect = std::make_unique<model::Rect>(&scene.document);
            // The name must be set before the next statement, which moves the rectangle into the
            // command and leaves rect null.
            scene.document.set_best_name(rect.get());
            scene.document.push_command(
                new command::AddObject<model::ShapeElement>(&scene.composition->shapes, std::move(rect), -1));
        }
        scene.document.undo_stack().endMacro();
        state.PauseTiming();
        scene.document.undo_stack().clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * shapes_added);
}
BENCHMARK(BM_CppAddShapesInOneMacro)->Unit(benchmark::kMillisecond);

void BM_PythonVisitor(benchmark::State& state)
{
    Scene scene;
    scene.fill(nodes_visited);
    Script script(scene);
    // The class and its instance are created once, outside the timing. The call to the base
    // __init__ is required: pybind11 raises an error for a derived object whose C++ part was not
    // constructed.
    script.context.eval_to_string(QStringLiteral(
        "class Counter(Visitor):\n"
        "    def __init__(self):\n"
        "        super().__init__()\n"
        "        self.count = 0\n"
        "    def on_visit_node(self, node):\n"
        "        self.count += 1\n"
        "counter = Counter()\n"));
    // The one counter serves all passes, so its count adds up across them instead of starting from
    // zero.
    for ( auto _ : state )
        script.context.eval_to_string(QStringLiteral("counter.visit(comp, False)"));
    state.SetItemsProcessed(state.iterations() * nodes_visited);
}
BENCHMARK(BM_PythonVisitor)->Unit(benchmark::kMillisecond);

// The C++ counterpart of the Python Counter, doing the same single increment per node. The using
// declaration keeps the base overloads of on_visit visible, which the override would otherwise
// hide.
class CountingVisitor : public model::Visitor
{
public:
    using model::Visitor::on_visit;
    int count = 0;

private:
    void on_visit(model::DocumentNode*) override { count++; }
};

void BM_CppVisitor(benchmark::State& state)
{
    Scene scene;
    scene.fill(nodes_visited);
    CountingVisitor visitor;
    for ( auto _ : state )
    {
        visitor.visit(scene.composition, false);
        // Using the count keeps the compiler from dropping the increments as unused work.
        benchmark::DoNotOptimize(visitor.count);
    }
    state.SetItemsProcessed(state.iterations() * nodes_visited);
}
BENCHMARK(BM_CppVisitor)->Unit(benchmark::kMillisecond);

} // namespace
