// Writing an animated document as SVG: SMIL for every animated path, colour and position.
#include <benchmark/benchmark.h>

#include <QBuffer>

#include <cmath>
#include <memory>

#include "io/svg/svg_renderer.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"

using namespace orvanth;

namespace {

// A closed outline of eight smooth nodes around (cx, cy), whose radius swings by a quarter either
// way in three lobes. A radius of 15 gives nodes between 11.25 and 18.75 from the centre. The
// phase turns the lobes and leaves the node count alone, so keyframes made with different phases
// pair up node by node.
math::bezier::Bezier blob(double cx, double cy, double radius, double phase)
{
    math::bezier::Bezier bez;
    constexpr int nodes = 8;
    for ( int i = 0; i < nodes; i++ )
    {
        const double a = i * 2 * M_PI / nodes;
        const double r = radius * (1 + 0.25 * std::sin(3 * a + phase));
        const QPointF pos(cx + r * std::cos(a), cy + r * std::sin(a));
        // At right angles to the radius and as long as 0.35 of it: for a = 0 and r = 15 it is (0,
        // 5.25). Subtracting and adding the same vector keeps both handles on one line through the
        // node, as a smooth point needs.
        const QPointF tangent(-std::sin(a) * r * 0.35, std::cos(a) * r * 0.35);
        bez.points().emplace_back(pos, pos - tangent, pos + tangent, math::bezier::Smooth);
    }
    bez.set_closed(true);
    return bez;
}

/// @p count groups, each a fill of animated colour over a path of three outline keyframes, moving.
struct AnimatedPaths
{
    model::Document document;
    // Points into the document above, so it must not be used after this struct is gone.
    model::Composition* comp;

    explicit AnimatedPaths(int count)
    {
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(1920);
        comp->height.set(1080);
        comp->animation->last_frame.set(180);
        auto layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(&document)));
        layer->animation->last_frame.set(180);

        for ( int i = 0; i < count; i++ )
        {
            // Forty columns, then a new row: group 85 lands in column 5 of row 2, at (255, 104). A
            // thousand groups fill 25 rows and end at y = 1028, inside the 1080 canvas.
            const double x = 20 + (i % 40) * 47;
            const double y = 20 + (i / 40) * 42;
            auto group = static_cast<model::Group*>(layer->shapes.insert(std::make_unique<model::Group>(&document)));
            auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)));
            fill->color.set_keyframe(0, QColor::fromHsv(i % 360, 200, 220));
            // The modulo keeps the hue below 360, as fromHsv requires: group 300 ends at hue 60.
            fill->color.set_keyframe(180, QColor::fromHsv((i + 120) % 360, 200, 220));
            auto path = static_cast<model::Path*>(group->shapes.insert(std::make_unique<model::Path>(&document)));
            // Keyframes at 0, 90 and 180, the last on the layer's final frame. The blob is centred
            // on the origin because the group's position places it.
            for ( int k = 0; k < 3; k++ )
                path->shape.set_keyframe(k * 90, QVariant::fromValue(blob(0, 0, 15, i + k)));
            group->transform->position.set_keyframe(0, QPointF(x, y));
            group->transform->position.set_keyframe(180, QPointF(x + 10, y + 5));
        }
    }
};

// The scene is built once, outside the timed loop. Each iteration takes a new renderer and buffer,
// so both building the SVG and writing it out are timed.
void export_svg(benchmark::State& state, io::svg::AnimationType type)
{
    AnimatedPaths scene(int(state.range(0)));
    qint64 bytes = 0;
    for ( auto _ : state )
    {
        io::svg::SvgRenderer renderer(type, io::svg::CssFontType::FontFace);
        renderer.write_main(scene.comp);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        renderer.write(&buffer, false);
        bytes = buffer.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["output_bytes"] = double(bytes);
    // kIsRate divides the total by the elapsed time: 1000 paths over 50 iterations in 2 s report
    // 25000 paths per second.
    state.counters["paths_per_second"] = benchmark::Counter(double(state.range(0)) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_SvgExportSmil(benchmark::State& state)
{
    export_svg(state, io::svg::AnimationType::SMIL);
}

// The same keyframed scene exported without animation, a baseline that shows what the SMIL output
// adds.
void BM_SvgExportStill(benchmark::State& state)
{
    export_svg(state, io::svg::AnimationType::NotAnimated);
}

} // namespace

BENCHMARK(BM_SvgExportSmil)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgExportStill)->Arg(1000)->Unit(benchmark::kMillisecond);
