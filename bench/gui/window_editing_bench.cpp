// Editing in the window on large selections: pasting 1,000 shapes and undoing the
// paste, and one selection change of 1,000 nodes reaching the canvas, the layer view,
// the timeline and the style panels. Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include "app/settings/settings.hpp"
#include "gui/item_models/document_node_model.hpp"
#include "gui/settings/clipboard_serializer_names.hpp"
#include "gui/settings/preferences_schema.hpp"
#include "gui/window/orvanth_window.hpp"
#include "io/registration.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

namespace {

using namespace orvanth;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "orvanth_window_editing_bench";
    static char* argv[] = {name, nullptr};
    // Runs once, on the first call. The formats, serializer names and preference groups are global
    // state, registered here before window_with_shapes constructs a window.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto created = new QApplication(argc, argv);
        io::register_builtin_formats();
        gui::settings::name_registered_serializers();
        auto& settings = app::settings::Settings::instance();
        for ( auto& group : gui::settings::preference_groups({}) )
            settings.add_group(group.slug, group.label, group.icon, std::move(group.settings));
        return created;
    }();
    return *app;
}

/// A window whose composition holds @p count groups, each a rectangle with a fill.
std::unique_ptr<gui::OrvanthWindow> window_with_shapes(int count)
{
    // Qt requires the application to exist before any widget is constructed.
    application();
    auto window = std::make_unique<gui::OrvanthWindow>(false, false);
    auto document = window->document();
    auto comp = window->current_composition();
    for ( int i = 0; i < count; i++ )
    {
        auto group = std::make_unique<model::Group>(document);
        auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(document)));
        // Lays the shapes out in rows of 40, 12 units apart, which leaves gaps of 2 between the
        // 10-unit squares. Shape 999 lands at x = 39 * 12 = 468 and y = 24 * 12 = 288; the integer
        // division picks the row.
        rect->position.set(QPointF(i % 40 * 12, i / 40 * 12));
        rect->size.set(QSizeF(10, 10));
        group->shapes.insert(std::make_unique<model::Fill>(document));
        // The group is complete before it joins the composition, which then owns it; the local
        // pointer is null afterwards.
        comp->shapes.insert(std::move(group));
    }
    return window;
}

// The pointers are borrowed from the composition and stay valid only while it keeps those shapes.
std::vector<model::VisualNode*> top_level(gui::OrvanthWindow& window)
{
    std::vector<model::VisualNode*> nodes;
    for ( const auto& shape : window.current_composition()->shapes )
        nodes.push_back(shape.get());
    return nodes;
}

/// What the window leaves to the event loop after an edit (polishing new canvas and
/// timeline items, deferred deletions) belongs to the edit: the user waits for it too.
void settle()
{
    QCoreApplication::processEvents();
}

void paste_1000_shapes(benchmark::State& state)
{
    auto window = window_with_shapes(1000);
    window->set_selection(top_level(*window));
    // Names the base class so that its copy is the one called. Copying once is enough, as the loop
    // pastes the same clipboard content each time.
    window->SelectionManager::copy();
    window->set_selection({});
    settle();
    for ( auto _ : state )
    {
        window->paste();
        settle();
        state.PauseTiming();
        // Takes the paste back outside the timing, so each iteration pastes into the same 1,000
        // shapes; otherwise the second would start from 2,000.
        window->document()->undo_stack().undo();
        window->set_selection({});
        settle();
        state.ResumeTiming();
    }
    // Marks the undo stack's present state as the clean one before the window is destroyed.
    window->document()->undo_stack().setClean();
}

void undo_paste_1000_shapes(benchmark::State& state)
{
    auto window = window_with_shapes(1000);
    window->set_selection(top_level(*window));
    window->SelectionManager::copy();
    window->set_selection({});
    settle();
    for ( auto _ : state )
    {
        // The reverse of the benchmark above: the paste is preparation and only the undo is timed.
        // Settling before the timer resumes keeps the paste's leftover events from being charged
        // to the undo.
        state.PauseTiming();
        window->paste();
        settle();
        state.ResumeTiming();
        window->document()->undo_stack().undo();
        settle();
    }
    window->document()->undo_stack().setClean();
}

void select_1000_nodes_across_views(benchmark::State& state)
{
    auto window = window_with_shapes(1000);
    // Collected once for all iterations, which works because the loop changes only the selection
    // and leaves the shapes in place.
    auto nodes = top_level(*window);
    settle();
    for ( auto _ : state )
    {
        window->update_selection(nodes, {});
        settle();
        state.PauseTiming();
        // Swapping the arguments deselects the same nodes untimed, so the next timed call again
        // starts with none of them selected.
        window->update_selection({}, nodes);
        settle();
        state.ResumeTiming();
    }
    window->document()->undo_stack().setClean();
}

} // namespace

// A fixed count of five keeps the run short, since every iteration also does untimed work on 1,000
// shapes. Wall-clock time is reported because that is what the user waits for.
BENCHMARK(paste_1000_shapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(undo_paste_1000_shapes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(select_1000_nodes_across_views)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
