// The canvas on large drawings, offscreen: building the scene, repainting a 1920x1080
// view, moving the time by one frame, picking a node under a click and a 50-move drag
// of a transform box handle. Two drawings: rectangles and ellipses sharing styled groups,
// and free-form paths that each move and turn in a styled group of their own (what
// imported animations look like).
#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QMouseEvent>

#include "gui/graphics/document_scene.hpp"
#include "gui/graphics/move_handle.hpp"
#include "gui/tools/select_tool.hpp"
#include "gui/widgets/canvas.hpp"
#include "io/lottie/lottie_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

namespace {

using namespace orvanth;

void application()
{
    static int argc = 1;
    static char name[] = "orvanth_canvas_bench";
    static char* argv[] = {name, nullptr};
    // Never destroyed: the widgets of the run must not outlive it at exit.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(app);
}

template<class T>
T* add(model::Document& document, model::ShapeListProperty& list)
{
    return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
}

/// A 1920x1080 composition of 60 frames.
model::Composition* add_canvas(model::Document& document)
{
    auto comp = document.assets()->add_comp_no_undo();
    comp->width.set(1920);
    comp->height.set(1080);
    comp->animation->last_frame.set(60);
    return comp;
}

model::Gradient* add_gradient(model::Document& document, QColor from, QColor to, QPointF start, QPointF end)
{
    auto colors = document.assets()->add_gradient_colors();
    colors->colors.set(QGradientStops{{0, from}, {1, to}});
    auto gradient = document.assets()->add_gradient();
    gradient->colors.set_ref(colors);
    gradient->start_point.set(start);
    gradient->end_point.set(end);
    return gradient;
}

/// @p count shapes in groups of ten, each group with a fill (every third a gradient)
/// and a stroke; the shapes move over the first 60 frames.
struct Drawing
{
    explicit Drawing(int count)
    {
        comp = add_canvas(document);
        auto gradient = add_gradient(document, Qt::red, Qt::blue, {0, 0}, {40, 40});

        model::Group* group = nullptr;
        for ( int i = 0; i < count; i++ )
        {
            if ( i % 10 == 0 )
            {
                group = add<model::Group>(document, comp->shapes);
                auto fill = add<model::Fill>(document, group->shapes);
                fill->color.set(QColor::fromHsv(i % 360, 200, 220));
                if ( i % 30 == 0 )
                    fill->use.set_ref(gradient);
                add<model::Stroke>(document, group->shapes)->width.set(2);
                groups.push_back(group);
            }
            QPointF at((i * 37) % 1880 + 20, (i * 53) % 1040 + 20);
            if ( i % 2 )
            {
                auto rect = add<model::Rect>(document, group->shapes);
                rect->position.set_keyframe(0, at);
                rect->position.set_keyframe(60, at + QPointF(30, 10));
                rect->size.set(QSizeF(30, 20));
            }
            else
            {
                auto ellipse = add<model::Ellipse>(document, group->shapes);
                ellipse->position.set_keyframe(0, at);
                ellipse->position.set_keyframe(60, at + QPointF(-20, 15));
                ellipse->size.set(QSizeF(24, 24));
            }
        }
    }

    model::Document document;
    model::Composition* comp = nullptr;
    std::vector<model::Group*> groups;
};

/// @p count groups of one closed four-segment bezier path, a fill (every other one a
/// gradient) and a stroke; each group's position and rotation move over 60 frames at 30 fps.
struct BezierDrawing
{
    explicit BezierDrawing(int count)
    {
        comp = add_canvas(document);
        comp->fps.set(30);
        auto gradient = add_gradient(document, Qt::yellow, Qt::darkGreen, {-20, -20}, {20, 20});

        for ( int i = 0; i < count; i++ )
        {
            auto group = add<model::Group>(document, comp->shapes);
            auto path = add<model::Path>(document, group->shapes);
            math::bezier::Bezier blob;
            double r = 12 + i % 17;
            blob.add_point({0, -r}, {-r / 2, 0}, {r / 2, 0});
            blob.add_point({r, 0}, {0, -r / 2}, {0, r / 2});
            blob.add_point({0, r * 0.8}, {r / 2, 0}, {-r / 2, 0});
            blob.add_point({-r * 1.2, 0}, {0, r / 2}, {0, -r / 2});
            blob.close();
            path->shape.set(blob);
            auto fill = add<model::Fill>(document, group->shapes);
            fill->color.set(QColor::fromHsv(i * 7 % 360, 180, 230));
            if ( i % 2 )
                fill->use.set_ref(gradient);
            add<model::Stroke>(document, group->shapes)->width.set(1.5);

            QPointF at((i * 37) % 1880 + 20, (i * 53) % 1040 + 20);
            group->transform->position.set_keyframe(0, at);
            group->transform->position.set_keyframe(60, at + QPointF(40 - i % 80, 25 - i % 50));
            group->transform->rotation.set_keyframe(0, 0);
            group->transform->rotation.set_keyframe(60, i % 2 ? 180 : -90);
        }
    }

    model::Document document;
    model::Composition* comp = nullptr;
};

/**
 * The bezier drawing as a Lottie file of @p count shape layers brings it: each layer's
 * transform moves and turns it, its path has round joins and caps, every other fill a
 * gradient of its own. What the window plays when such a file is opened.
 */
struct LottieDrawing
{
    explicit LottieDrawing(int count)
    {
        QByteArray text = R"({"v": "5.7.0", "fr": 30, "ip": 0, "op": 60, "w": 1920, "h": 1080, "layers": [)";
        for ( int i = 0; i < count; i++ )
        {
            const double r = 12 + i % 17;
            const int x = (i * 37) % 1880 + 20, y = (i * 53) % 1040 + 20;
            const QString fill = i % 2 ? QStringLiteral(R"({"ty": "gf", "t": 1, "s": {"a": 0, "k": [-20, -20]},
                "e": {"a": 0, "k": [20, 20]}, "g": {"p": 2, "k": {"a": 0, "k": [0, 1, 1, 0, 1, 0, 0.39, 0]}},
                "o": {"a": 0, "k": 100}})")
                                       : QStringLiteral(R"({"ty": "fl", "c": {"a": 0, "k": [%1, 0.4, 0.6, 1]},
                "o": {"a": 0, "k": 100}})").arg((i * 7 % 360) / 360.0);
            text += QStringLiteral(R"({"ty": 4, "ind": %1, "ip": 0, "op": 60, "st": 0, "ks": {
                "p": {"a": 1, "k": [{"t": 0, "s": [%2, %3], "i": {"x": [0.5], "y": [0.5]}, "o": {"x": [0.5], "y": [0.5]}},
                                    {"t": 60, "s": [%4, %5]}]},
                "r": {"a": 1, "k": [{"t": 0, "s": [0], "i": {"x": [0.5], "y": [0.5]}, "o": {"x": [0.5], "y": [0.5]}},
                                    {"t": 60, "s": [%6]}]}},
              "shapes": [{"ty": "sh", "ks": {"a": 0, "k": {"c": true,
                  "v": [[0, %7], [%8, 0], [0, %9], [%10, 0]],
                  "i": [[%11, 0], [0, %11], [%12, 0], [0, %12]],
                  "o": [[%12, 0], [0, %12], [%11, 0], [0, %11]]}}}, )")
                        .arg(i + 1).arg(x).arg(y).arg(x + 40 - i % 80).arg(y + 25 - i % 50).arg(i % 2 ? 180 : -90)
                        .arg(-r).arg(r).arg(r * 0.8).arg(-r * 1.2).arg(-r / 2).arg(r / 2)
                        .toUtf8();
            text += fill.toUtf8();
            text += R"(, {"ty": "st", "c": {"a": 0, "k": [0.1, 0.1, 0.1, 1]}, "o": {"a": 0, "k": 100},
                "w": {"a": 0, "k": 1.5}, "lc": 2, "lj": 2}]},)";
        }
        text.chop(1);
        text += "]}";
        io::lottie::LottieFormat().load_json(text, &document);
        comp = document.assets()->compositions->values[0];
    }

    model::Document document;
    model::Composition* comp = nullptr;
};

/// A 1920x1080 canvas at zoom 1 showing the drawing, with the select tool active.
struct View
{
    explicit View(Drawing& drawing) : View(drawing.comp) {}
    explicit View(BezierDrawing& drawing) : View(drawing.comp) {}
    explicit View(LottieDrawing& drawing) : View(drawing.comp) {}

    explicit View(model::Composition* comp)
    {
        canvas.resize(1920, 1080);
        canvas.set_composition(comp);
        tool = gui::tools::SelectTool::autoreg.tool();
        canvas.document_scene()->set_active_tool(tool);
        canvas.set_active_tool(tool);
        canvas.show();
        QCoreApplication::processEvents();
        canvas.set_zoom(1);
        canvas.resetTransform();
        canvas.centerOn(QPointF(960, 540));
        canvas.viewport()->repaint();
    }

    ~View()
    {
        canvas.set_active_tool(nullptr);
        canvas.document_scene()->set_active_tool(nullptr);
    }

    void send(QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(canvas.viewport()->mapToGlobal(pos)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    gui::Canvas canvas;
    gui::tools::Tool* tool = nullptr;
};

void scene_build(benchmark::State& state)
{
    application();
    Drawing drawing(int(state.range(0)));
    gui::graphics::DocumentScene scene;
    for ( auto _ : state )
    {
        scene.set_document(&drawing.document);
        scene.set_composition(drawing.comp);
        benchmark::DoNotOptimize(scene.items().size());
    }
}

void repaint_view(benchmark::State& state)
{
    application();
    Drawing drawing(1000);
    View view(drawing);
    for ( auto _ : state )
        view.canvas.viewport()->repaint();
}

// What the repaint compares with: the model drawing the same composition headless.
void headless_render(benchmark::State& state)
{
    application();
    Drawing drawing(1000);
    for ( auto _ : state )
        benchmark::DoNotOptimize(drawing.comp->render_image(0));
}

// With argument 1 every group is selected, so a hundred transform boxes follow the time too.
void time_change(benchmark::State& state)
{
    application();
    Drawing drawing(1000);
    View view(drawing);
    if ( state.range(0) )
        view.canvas.document_scene()->user_select({drawing.groups.begin(), drawing.groups.end()},
                                                  gui::graphics::DocumentScene::Replace);
    int frame = 0;
    for ( auto _ : state )
    {
        frame = (frame + 1) % 60;
        drawing.document.set_current_time(frame);
        view.canvas.viewport()->repaint();
    }
}

// The bezier drawing: one 1920x1080 frame headless, and a time change in the view, which
// at 30 fps has 33 ms to draw.
void headless_render_beziers(benchmark::State& state)
{
    application();
    BezierDrawing drawing(int(state.range(0)));
    int frame = 0;
    for ( auto _ : state )
    {
        frame = (frame + 1) % 60;
        benchmark::DoNotOptimize(drawing.comp->render_image(frame));
    }
}

template<class Drawn>
void time_change_of(benchmark::State& state)
{
    application();
    Drawn drawing(int(state.range(0)));
    View view(drawing);
    int frame = 0;
    for ( auto _ : state )
    {
        frame = (frame + 1) % 60;
        drawing.document.set_current_time(frame);
        view.canvas.viewport()->repaint();
    }
}

void time_change_beziers(benchmark::State& state)
{
    time_change_of<BezierDrawing>(state);
}

void time_change_lottie(benchmark::State& state)
{
    time_change_of<LottieDrawing>(state);
}

void click_pick(benchmark::State& state)
{
    application();
    Drawing drawing(10000);
    View view(drawing);
    QPoint click = view.canvas.mapFromScene(QPointF(960, 540));
    for ( auto _ : state )
    {
        view.send(QEvent::MouseButtonPress, click, Qt::LeftButton);
        view.send(QEvent::MouseButtonRelease, click, Qt::NoButton);
    }
}

void handle_drag(benchmark::State& state)
{
    application();
    Drawing drawing(1000);
    View view(drawing);
    auto group = drawing.groups.front();
    view.canvas.document_scene()->user_select({group}, gui::graphics::DocumentScene::Replace);
    auto box = view.canvas.document_scene()->get_editor(group)->childItems().value(0);
    // The bottom-right corner handle of the transform box.
    auto corner = box->childItems().value(5);
    for ( auto _ : state )
    {
        QPoint start = view.canvas.mapFromScene(corner->scenePos());
        view.send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for ( int i = 1; i <= 50; i++ )
            view.send(QEvent::MouseMove, start + QPoint(i, i / 2), Qt::LeftButton);
        view.send(QEvent::MouseButtonRelease, start + QPoint(50, 25), Qt::NoButton);
        state.PauseTiming();
        drawing.document.undo_stack().undo();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(scene_build)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(repaint_view)->Unit(benchmark::kMillisecond);
BENCHMARK(headless_render)->Unit(benchmark::kMillisecond);
BENCHMARK(time_change)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(headless_render_beziers)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(time_change_beziers)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(time_change_lottie)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(click_pick)->Unit(benchmark::kMillisecond);
BENCHMARK(handle_drag)->Unit(benchmark::kMillisecond);
