// The timeline dock's models and view: a model reset over 10,000 nodes, painting the
// visible part of a timeline of 1,000 animated properties, and playback at the
// document's frame rate (frames shown per second against the rate asked for).
#include <benchmark/benchmark.h>

#include <set>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include "gui/item_models/document_node_model.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/frame_controls_widget.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"

namespace {

using namespace orvanth;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "orvanth_timeline_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform plugin is chosen while QApplication is constructed, so the variable has to
        // be set before that.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    // The application is held by a pointer that is never deleted, so no static destructor tears it
    // down at exit.
    return *app;
}

/// A composition of @p count groups; with @p animated, each group's five animatable
/// properties (anchor, position, scale, rotation, opacity) get two keyframes.
std::unique_ptr<model::Document> make_document(int count, bool animated)
{
    auto document = std::make_unique<model::Document>();
    model::Composition* composition = document->assets()->add_comp_no_undo();
    composition->animation->last_frame.set(180);
    for ( int i = 0; i < count; i++ )
    {
        auto group = static_cast<model::Group*>(composition->shapes.insert(std::make_unique<model::Group>(document.get())));
        if ( !animated )
            continue;
        // The properties hold different value types, so they are handled through their common
        // base, which reads and sets values without naming the type.
        for ( model::AnimatableBase* prop :
              std::initializer_list<model::AnimatableBase*>{&group->transform->anchor_point, &group->transform->position,
                                                            &group->transform->scale, &group->transform->rotation,
                                                            &group->opacity} )
        {
            // Both keyframes hold the property's current value: the timeline gets keyframes to
            // show while the value stays the same.
            prop->set_keyframe(0, prop->value());
            // The second keyframe falls between frames 90 and 149, inside the 180-frame range, and
            // varies by group: group 75 gets 90 + 15 = 105.
            prop->set_keyframe(90 + i % 60, prop->value());
        }
    }
    return document;
}

// One body serves both item models. The groups carry no keyframes here, so the cost measured comes
// from the number of nodes. Each pass sets the same document again, and the row count is read so
// that the result is used.
template<class Model>
void BM_ModelReset(benchmark::State& state)
{
    application();
    auto document = make_document(int(state.range(0)), false);
    Model model;
    for ( auto _ : state )
    {
        model.set_document(document.get());
        benchmark::DoNotOptimize(model.rowCount());
    }
    // Detaches the model while the document is still alive.
    model.clear_document();
}
BENCHMARK_TEMPLATE(BM_ModelReset, gui::item_models::DocumentNodeModel)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ModelReset, gui::item_models::PropertyModelFull)->Arg(10000)->Unit(benchmark::kMillisecond);

/// 200 groups of five animated properties: 1,000 animated rows, all expanded.
void BM_TimelinePaint(benchmark::State& state)
{
    application();
    auto document = make_document(200, true);
    gui::item_models::PropertyModelFull model;
    model.set_document(document.get());
    QTreeView tree;
    tree.setModel(&model);
    gui::TimelineWidget timeline;
    timeline.resize(1600, 900);
    timeline.show();
    // Connected before expandAll below, so that the timeline is told of each row the tree expands.
    QObject::connect(&tree, &QTreeView::expanded, &timeline, &gui::TimelineWidget::expand);
    timeline.set_document(document.get());
    timeline.set_model(&model, &model, &tree);
    timeline.update_comp(document->assets()->compositions->values[0]);
    tree.expandAll();
    timeline.reset_view();
    // The pixmap has the size of the viewport, and rendering straight into it paints on each pass
    // without waiting for a paint event.
    QPixmap target(timeline.viewport()->size());
    for ( auto _ : state )
    {
        timeline.viewport()->render(&target);
        benchmark::DoNotOptimize(target);
    }
    model.clear_document();
}
BENCHMARK(BM_TimelinePaint)->Unit(benchmark::kMillisecond);

/// Two seconds of playback at the document's rate: the distinct frames shown per second.
void BM_Playback(benchmark::State& state)
{
    application();
    const double fps = double(state.range(0));
    double shown_per_second = 0;
    for ( auto _ : state )
    {
        gui::FrameControlsWidget controls;
        // The range is far longer than two seconds can play, about 120 frames at 60 fps, so
        // playback does not reach its end. Starting over would repeat frame numbers, which the set
        // below counts once.
        controls.set_range(0, 1000000);
        controls.set_fps(fps);
        std::set<int> frames;
        QObject::connect(&controls, &gui::FrameControlsWidget::frame_selected, [&frames](int f) { frames.insert(f); });
        QEventLoop loop;
        // Armed before playback starts, but it can only fire once loop.exec() runs the event loop,
        // which also drives the playback.
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        controls.play();
        loop.exec();
        controls.pause();
        // Divides by the time that really passed, since the timer may fire late: 60 distinct
        // frames in 2.0 s give 30, while 60 in 2.1 s give about 28.6.
        shown_per_second = frames.size() / (clock.nsecsElapsed() / 1e9);
    }
    state.counters["fps_asked"] = fps;
    state.counters["fps_shown"] = shown_per_second;
}
// The length of an iteration is fixed by the two-second timer, so the counters carry the result,
// not the time. One iteration is enough, as shown_per_second keeps only the last one's value.
BENCHMARK(BM_Playback)->Arg(24)->Arg(30)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
