// The drawing tools on large input, offscreen: a freehand stroke of 10,000 pointer
// events ending in a new path, and the node edit tool picking and dragging vertices of
// a 10,000-vertex path. Both report the time per pointer event.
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
#include "tests/gui/tools/tool_window.hpp"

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
    test::ToolWindow window;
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

void node_edit_pick_and_drag(benchmark::State& state)
{
    constexpr int vertices = 10000;
    Bench<gui::tools::EditTool> bench;
    auto path = static_cast<model::Path*>(bench.layer->shapes.insert(std::make_unique<model::Path>(&bench.document)));
    math::bezier::Bezier bez;
    // A zigzag filling the canvas, so every vertex is on screen.
    for ( int i = 0; i < vertices; i++ )
        bez.add_point(QPointF(20 + (i % 100) * 18, 20 + (i / 100) * 10 + (i % 2) * 5));
    path->shape.set(bez);
    bench.canvas.document_scene()->user_select({path}, gui::graphics::DocumentScene::Replace);

    // Per iteration: a hover, a press on a vertex, four drag moves and the release.
    constexpr int events_per_drag = 7;
    int drag = 0;
    for ( auto _ : state )
    {
        QPointF moved = path->shape.get()[(drag * 37) % vertices].pos;
        bench.send(QEvent::MouseMove, moved, Qt::NoButton, Qt::NoButton);
        bench.send(QEvent::MouseButtonPress, moved, Qt::LeftButton, Qt::LeftButton);
        for ( int step = 1; step <= 4; step++ )
            bench.send(QEvent::MouseMove, moved + QPointF(step, step), Qt::NoButton, Qt::LeftButton);
        bench.send(QEvent::MouseButtonRelease, moved + QPointF(4, 4), Qt::LeftButton, Qt::NoButton);
        drag++;
    }
    state.counters["per_event"] = benchmark::Counter(events_per_drag, benchmark::Counter::kIsIterationInvariantRate
                                                                          | benchmark::Counter::kInvert);
}
BENCHMARK(node_edit_pick_and_drag)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
