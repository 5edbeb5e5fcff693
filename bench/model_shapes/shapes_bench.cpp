#include <benchmark/benchmark.h>

#include <memory>

#include <QImage>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth::model;

namespace {

template<class T>
T* add(ShapeListProperty& list, Document* document)
{
    return static_cast<T*>(list.insert(std::make_unique<T>(document)));
}

/// A 1920x1080 composition of @p shapes shapes, ten groups of fill, stroke and shapes per layer.
Composition* build_scene(Document& document, int shapes)
{
    Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(1920);
    comp->height.set(1080);
    Layer* layer = nullptr;
    for ( int i = 0; i < shapes; i++ )
    {
        if ( i % 100 == 0 )
        {
            layer = add<Layer>(comp->shapes, &document);
            layer->animation->last_frame.set(1000);
        }
        Group* group = add<Group>(layer->shapes, &document);
        add<Fill>(group->shapes, &document)->color.set(QColor::fromHsv((i * 29) % 360, 200, 220));
        Stroke* stroke = add<Stroke>(group->shapes, &document);
        stroke->width.set(3);
        const QPointF centre((i * 37) % 1800 + 60, (i * 53) % 1000 + 40);
        switch ( i % 3 )
        {
            case 0:
            {
                Rect* rect = add<Rect>(group->shapes, &document);
                rect->position.set(centre);
                rect->size.set(QSizeF(120, 80));
                rect->rounded.set(10);
                break;
            }
            case 1:
            {
                Ellipse* ellipse = add<Ellipse>(group->shapes, &document);
                ellipse->position.set(centre);
                ellipse->size.set(QSizeF(90, 70));
                break;
            }
            default:
            {
                PolyStar* star = add<PolyStar>(group->shapes, &document);
                star->position.set(centre);
                star->outer_radius.set(50);
                star->inner_radius.set(25);
                break;
            }
        }
        // Animated, so every new frame asks for geometry the caches do not hold.
        group->transform->rotation.set_keyframe(0, 0);
        group->transform->rotation.set_keyframe(1000, 360);
    }
    return comp;
}

/// Each pass paints a frame not painted before: every cache misses.
void paint_1080p_cold(benchmark::State& state)
{
    Document document;
    Composition* comp = build_scene(document, int(state.range(0)));
    double frame = 0;
    for ( auto _ : state )
    {
        QImage image = comp->render_image(float(frame), QSize(), QColor(Qt::white));
        benchmark::DoNotOptimize(image.constBits());
        frame += 0.5;
        if ( frame >= 1000 )
            frame = 0.25;
    }
}
BENCHMARK(paint_1080p_cold)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The same frame again: geometry comes from the caches.
void paint_1080p_warm(benchmark::State& state)
{
    Document document;
    Composition* comp = build_scene(document, int(state.range(0)));
    comp->render_image(10, QSize(), QColor(Qt::white));
    for ( auto _ : state )
    {
        QImage image = comp->render_image(10, QSize(), QColor(Qt::white));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paint_1080p_warm)->Arg(1000)->Unit(benchmark::kMillisecond);

/// A repeater over a filled, stroked star, painted and collected as geometry.
void repeater_copies(benchmark::State& state)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(1920);
    comp->height.set(1080);
    Layer* layer = add<Layer>(comp->shapes, &document);
    layer->animation->last_frame.set(1000);
    Repeater* repeater = add<Repeater>(layer->shapes, &document);
    repeater->copies.set(int(state.range(0)));
    repeater->transform->position.set(QPointF(1.5, 1));
    repeater->transform->rotation.set(0.5);
    repeater->end_opacity.set(0.2f);
    add<Fill>(layer->shapes, &document)->color.set(Qt::red);
    add<Stroke>(layer->shapes, &document)->width.set(2);
    PolyStar* star = add<PolyStar>(layer->shapes, &document);
    star->position.set(QPointF(100, 100));
    star->outer_radius.set(40);
    star->inner_radius.set(20);

    double frame = 0;
    for ( auto _ : state )
    {
        // A new time each pass, so the repeater collects again.
        star->outer_radius.set(40 + float(frame));
        QImage image = comp->render_image(0, QSize(), QColor(Qt::white));
        benchmark::DoNotOptimize(image.constBits());
        frame = frame >= 10 ? 0 : frame + 1;
    }
    state.counters["copies"] = double(state.range(0));
}
BENCHMARK(repeater_copies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

/**
 * The group tree of a composition of @p layers top-level layers, every tenth a parent of
 * the nine after it, read whole as a layer panel reads it (each layer's group children)
 * after a layer moved, as one does after any change of the list.
 */
void layer_group_tree(benchmark::State& state)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    Layer* parent = nullptr;
    for ( int i = 0; i < state.range(0); i++ )
    {
        Layer* layer = add<Layer>(comp->shapes, &document);
        if ( i % 10 == 0 )
            parent = layer;
        else
            layer->parent.set_ref(parent);
    }
    for ( auto _ : state )
    {
        comp->shapes.move(0, comp->shapes.size() - 1);
        std::size_t children = 0;
        for ( const auto& layer : comp->shapes )
        {
            const int count = layer->docnode_group_child_count();
            for ( int i = 0; i < count; i++ )
                children += layer->docnode_group_child(i) != nullptr;
        }
        benchmark::DoNotOptimize(children);
    }
}
BENCHMARK(layer_group_tree)->Arg(1000)->Arg(4570)->Unit(benchmark::kMillisecond);

} // namespace
