// Start-up to exit of the cheapest headless run, and rendering every frame of a
// 180-frame 512x512 animation to PNG, each as a child process of the built editor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "../support/run_program.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

namespace {

using namespace orvanth::model;

// Qt keeps a reference to argc and uses argv for as long as the application lives, so all three
// are static like the application itself. The first call constructs it and later calls return the
// same object.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "orvanth_cli_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// The arguments are taken by value and moved on to the runner. Callers treat a result of zero as
// success and anything else as a failed run.
int run(std::vector<std::string> args)
{
    return orvanth::bench::run_program(ORVANTH_EXECUTABLE, std::move(args));
}

template<class T>
T* add(Document& document, ShapeListProperty& list)
{
    // The list takes ownership of the new shape, so the returned pointer must not be deleted. The
    // cast down to T holds because the object was made as a T on this same line.
    return static_cast<T*>(list.insert(std::make_unique<T>(&document)));
}

/// 180 frames at 512x512: a background and 20 moving, colour-changing discs.
QString write_animation(const QTemporaryDir& folder)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(512);
    comp->height.set(512);
    comp->fps.set(60);
    comp->animation->last_frame.set(180);
    Layer* background = add<Layer>(document, comp->shapes);
    background->animation->last_frame.set(180);
    add<Fill>(document, background->shapes)->color.set(QColor(30, 30, 40));
    auto rect = add<Rect>(document, background->shapes);
    rect->position.set(QPointF(256, 256));
    rect->size.set(QSizeF(512, 512));
    // The hues start 18 degrees apart, so the 20 discs spread over the whole colour wheel, from 0
    // to 342.
    for ( int i = 0; i < 20; i++ )
    {
        Layer* layer = add<Layer>(document, comp->shapes);
        layer->animation->last_frame.set(180);
        auto fill = add<Fill>(document, layer->shapes);
        fill->color.set_keyframe(0, QColor::fromHsv(i * 18, 200, 250));
        // The end colour is the opposite hue, and the modulo keeps it below 360: disc 15 starts at
        // 270 and ends at 450 % 360 = 90.
        fill->color.set_keyframe(180, QColor::fromHsv((i * 18 + 180) % 360, 200, 250));
        add<Ellipse>(document, layer->shapes)->size.set(QSizeF(40 + i, 40 + i));
        layer->transform->position.set_keyframe(0, QPointF(20 + i * 24, 30));
        // Discs cross over on the way down: disc 0 goes from x 20 to 500, disc 19 from 476 to 44.
        // The keyframe at 180 repeats the first one, so each returns to where it began.
        layer->transform->position.set_keyframe(90, QPointF(500 - i * 24, 480));
        layer->transform->position.set_keyframe(180, QPointF(20 + i * 24, 30));
    }
    const QString path = folder.filePath("animation.rawr");
    QFile file(path);
    orvanth::io::orvanth::OrvanthFormat format;
    // Saving is tried only once the file is open, and either failure gives an empty path, which
    // the caller tests for. On return the QFile goes out of scope and closes, so the data is on
    // disk before the child process reads it.
    if ( !file.open(QIODevice::WriteOnly) || !format.save(file, path, &document, {}) )
        return {};
    return path;
}

void export_format_list(benchmark::State& state)
{
    for ( auto _ : state )
        if ( run({"--export-format-list"}) != 0 )
            state.SkipWithError("the program failed");
}

void render_all_frames(benchmark::State& state)
{
    application();
    // Holds both the input and the rendered frames, and deletes them when it goes out of scope, so
    // it has to outlive the loop.
    QTemporaryDir folder;
    const QString input = write_animation(folder);
    if ( input.isEmpty() )
    {
        state.SkipWithError("could not write the animation");
        return;
    }
    const std::string output = folder.filePath("frames/frame.png").toStdString();
    for ( auto _ : state )
        if ( run({input.toStdString(), "--render", output, "--frame", "all"}) != 0 )
            state.SkipWithError("the program failed");
    // Counts 180 items per run, the last frame set in write_animation, so the reported item rate
    // reads as frames per second.
    state.SetItemsProcessed(state.iterations() * 180);
}

} // namespace

// The work happens in a child process, whose CPU time is not counted for this one, so wall-clock
// time is measured.
BENCHMARK(export_format_list)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(render_all_frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
