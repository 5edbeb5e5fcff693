// The drawing tools on large input, offscreen: a freehand stroke of 10,000 pointer
// events ending in a new path (reported per event), and the node edit tool picking and
// dragging a vertex of a 10,000-vertex path (per pick event and per drag move).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include <QApplication>
#include <QMouseEvent>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/edit_tool.hpp"
#include "gui/tools/freehand_tool.hpp"
#include "gui/widgets/canvas.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "tests/gui/tools/drawing_window.hpp"

namespace {

using namespace orvanth;

void application()
{
    static int argc = 1;
    static char name[] = "orvanth_tools_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the widgets of the run must not outlive it at exit.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

/// Makes the application before the widgets that follow it in a class.
struct WithApplication
{
    WithApplication() { application(); }
};

/// A 1920 by 1080 composition with a layer, on a canvas at zoom 1 with @p T active.
template<class T>
struct Bench : WithApplication
{
    Bench()
    {
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(1920);
        comp->height.set(1080);
        layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(&document)));
        window.doc = &document;
        window.comp = comp;
        window.current = layer;
        test::show_canvas(canvas, comp, &window, QSize(1920, 1080));
        canvas.document_scene()->set_active_tool(&tool);
        canvas.set_active_tool(&tool);
    }

    ~Bench()
    {
        canvas.set_active_tool(nullptr);
        canvas.document_scene()->set_active_tool(nullptr);
    }

    void send(QEvent::Type type, QPointF scene_pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QPoint pos = canvas.mapFromScene(scene_pos);
        QMouseEvent event(type, QPointF(pos), QPointF(canvas.viewport()->mapToGlobal(pos)), button, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    model::Document document;
    model::Composition* comp = nullptr;
    model::Layer* layer = nullptr;
    test::DrawingWindow window;
    gui::Canvas canvas;
    T tool;
};

void freehand_stroke(benchmark::State& state)
{
    constexpr int events = 10000;
    Bench<gui::tools::FreehandTool> bench;
    for ( auto _ : state )
    {
        bench.send(QEvent::MouseButtonPress, QPointF(100, 540), Qt::LeftButton, Qt::LeftButton);
        // A wavy line across the canvas, one event per step.
        for ( int i = 1; i < events - 1; i++ )
        {
            double x = 100 + 1700.0 * i / events;
            bench.send(QEvent::MouseMove, QPointF(x, 540 + 200 * std::sin(i / 300.0)), Qt::NoButton, Qt::LeftButton);
        }
        bench.send(QEvent::MouseButtonRelease, QPointF(1800, 540), Qt::LeftButton, Qt::NoButton);
        state.PauseTiming();
        bench.document.undo_stack().undo();
        bench.document.undo_stack().clear();
        state.ResumeTiming();
    }
    state.counters["per_event"] = benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
}
BENCHMARK(freehand_stroke)->Unit(benchmark::kMillisecond);

/// The node edit tool on a selected path of 10,000 vertices in a zigzag filling the canvas.
struct NodeEditBench : Bench<gui::tools::EditTool>
{
    static constexpr int vertices = 10000;

    NodeEditBench()
    {
        path = static_cast<model::Path*>(layer->shapes.insert(std::make_unique<model::Path>(&document)));
        math::bezier::Bezier bez;
        for ( int i = 0; i < vertices; i++ )
            bez.add_point(QPointF(20 + (i % 100) * 18, 20 + (i / 100) * 10 + (i % 2) * 5));
        path->shape.set(bez);
        canvas.document_scene()->user_select({path}, gui::graphics::DocumentScene::Replace);
    }

    QPointF vertex(int i) const { return path->shape.get()[(i * 37) % vertices].pos; }

    model::Path* path = nullptr;
};

/// Picking: a hover, a press and a release on a vertex, which selects it.
void node_edit_pick(benchmark::State& state)
{
    constexpr int events = 3;
    NodeEditBench bench;
    int pick = 0;
    for ( auto _ : state )
    {
        QPointF at = bench.vertex(pick++);
        bench.send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        bench.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        bench.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    state.counters["per_event"] = benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
}
BENCHMARK(node_edit_pick)->Unit(benchmark::kMillisecond);

/// Dragging: one pointer move of a drag that carries a selected vertex.
void node_edit_drag(benchmark::State& state)
{
    NodeEditBench bench;
    QPointF at = bench.vertex(0);
    bench.send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    bench.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for ( auto _ : state )
    {
        step++;
        bench.send(QEvent::MouseMove, at + QPointF(step % 50, step % 30), Qt::NoButton, Qt::LeftButton);
    }
    bench.send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(node_edit_drag)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
