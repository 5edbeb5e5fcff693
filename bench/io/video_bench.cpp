// Video export speed: rendering the frames, the whole export (rendering and encoding),
// and the ffmpeg command encoding the same frames from PNG files with the same settings.
// Encoding alone is the export minus the rendering.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "io/video/video_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;

namespace {

// Three benchmarks measure the same 24 frames, so that their frames_per_second counters can be
// compared directly. Each builds its own Scene, an animated composition in a private document, at
// the size given by the benchmark arguments. The render and export benchmarks work from the model
// in every pass, while the command benchmark stores the frames as PNG files ahead of its loop and
// times only the child process. That process also has to start and decode the PNG files.
constexpr int frame_count = 24;
constexpr float fps = 30;

/// Coloured rectangles and discs crossing the canvas, some growing, over a backdrop.
struct Scene
{
    Scene(int width, int height)
    {
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(width);
        comp->height.set(height);
        comp->fps.set(fps);
        // The frame loops run from 0 to 23, so the closing keyframes at 24 lie one past the last
        // frame drawn and the shapes are still under way there.
        comp->animation->last_frame.set(frame_count);

        // The backdrop is inserted ahead of the moving shapes. A position is the centre of a
        // rectangle, so half the width and height make it cover the canvas exactly.
        add(QColor(30, 40, 60), [&](model::Group* group) {
            auto rect = std::make_unique<model::Rect>(&document);
            rect->position.set(QPointF(width / 2., height / 2.));
            rect->size.set(QSizeF(width, height));
            group->shapes.insert(std::move(rect));
        });
        for ( int i = 0; i < 12; i++ )
        {
            // Steps of 30 degrees take the twelve shapes once round the colour wheel, from 0 to
            // 330.
            QColor color = QColor::fromHsv(i * 30, 200, 230);
            add(color, [&](model::Group* group) {
                // Middle of the shape's own row out of twelve: at height 512 the first is at 21.3
                // and the last at 490.7.
                double y = height * (i + 0.5) / 12;
                if ( i % 2 )
                {
                    auto ellipse = std::make_unique<model::Ellipse>(&document);
                    // Odd shapes are discs that go from left to right and end at the mirrored
                    // height: at 512x512, disc 1 moves from (0, 64) to (512, 448).
                    ellipse->position.set_keyframe(0, QPointF(0, y));
                    ellipse->position.set_keyframe(frame_count, QPointF(width, height - y));
                    ellipse->size.set(QSizeF(height / 10., height / 10.));
                    group->shapes.insert(std::move(ellipse));
                }
                else
                {
                    auto rect = std::make_unique<model::Rect>(&document);
                    // Even shapes stay in their row and go from right to left while they grow, at
                    // width 512 from 25.6 to 102.4 wide.
                    rect->position.set_keyframe(0, QPointF(width, y));
                    rect->position.set_keyframe(frame_count, QPointF(0, y));
                    rect->size.set_keyframe(0, QSizeF(width / 20., height / 20.));
                    rect->size.set_keyframe(frame_count, QSizeF(width / 5., height / 12.));
                    rect->rounded.set(height / 80.);
                    group->shapes.insert(std::move(rect));
                }
            });
        }
    }

    // Wraps one shape in a group with its own fill, so the colour applies to that shape alone. The
    // callback runs at once, while the group is still owned here, which is why the lambdas may
    // capture locals by reference; afterwards the composition owns the group.
    template<class Build>
    void add(const QColor& color, Build build)
    {
        auto group = std::make_unique<model::Group>(&document);
        auto fill = std::make_unique<model::Fill>(&document);
        fill->color.set(color);
        group->shapes.insert(std::move(fill));
        build(group.get());
        comp->shapes.insert(std::move(group));
    }

    model::Document document;
    // Points at the composition created in the document above, so it is usable only as long as
    // this Scene lives.
    model::Composition* comp = nullptr;
};

QSize bench_size(const benchmark::State& state)
{
    // The arguments are width first, then height, as in {1920, 1080}.
    return QSize(int(state.range(0)), int(state.range(1)));
}

void set_rate(benchmark::State& state)
{
    // kIsRate divides the total by the elapsed time: 10 passes of 24 frames in 12 seconds are
    // reported as 20 per second.
    state.counters["frames_per_second"] = benchmark::Counter(
        double(frame_count) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_VideoRender(benchmark::State& state)
{
    Scene scene(bench_size(state).width(), bench_size(state).height());
    for ( auto _ : state )
        for ( int frame = 0; frame < frame_count; frame++ )
            benchmark::DoNotOptimize(scene.comp->render_image(frame, scene.comp->size(), QColor()));
    set_rate(state);
}

void BM_VideoExport(benchmark::State& state)
{
    Scene scene(bench_size(state).width(), bench_size(state).height());
    io::video::VideoFormat format;
    for ( auto _ : state )
    {
        // Each pass writes into a new memory buffer, so no output file on disk is part of the
        // time.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if ( !format.save(buffer, QStringLiteral("bench.mp4"), scene.comp, {}) )
            state.SkipWithError("the export failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    set_rate(state);
}

/// The same frames encoded by the ffmpeg command from PNG files, with the export's settings.
void BM_FfmpegCommand(benchmark::State& state)
{
    if ( QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty() )
    {
        state.SkipWithError("the ffmpeg command is not installed");
        return;
    }

    Scene scene(bench_size(state).width(), bench_size(state).height());
    QTemporaryDir dir;
    // Done before the timed loop. The number is padded to three digits, frame000.png to
    // frame023.png, to match the %03d pattern given to ffmpeg.
    for ( int frame = 0; frame < frame_count; frame++ )
        scene.comp->render_image(frame, scene.comp->size(), QColor())
            .save(dir.filePath(QStringLiteral("frame%1.png").arg(frame, 3, 10, QLatin1Char('0'))));

    // Every pass writes the same out.mp4, so -y is needed to let ffmpeg overwrite the result of
    // the pass before.
    const QStringList args{
        "-v", "error", "-y", "-framerate", QString::number(fps), "-i", dir.filePath("frame%03d.png"),
        "-c:v", "libx264", "-profile:v", "high", "-preset", "veryslow", "-tune", "animation",
        "-crf", "23", "-b:v", "7000000", "-g", "12", "-pix_fmt", "yuv420p",
        // x264 picks its thread count itself, in the export and in the command.
        "-threads", "0", dir.filePath("out.mp4"),
    };
    for ( auto _ : state )
    {
        QProcess process;
        process.start(QStringLiteral("ffmpeg"), args);
        // -1 waits without a limit, where the default would give up after 30 seconds. The wait
        // also fails when the process could not be started.
        if ( !process.waitForFinished(-1) || process.exitCode() != 0 )
            state.SkipWithError("the ffmpeg command failed");
    }
    set_rate(state);
}

} // namespace

BENCHMARK(BM_VideoRender)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time, since encoder threads do work that the main thread's CPU time would not show.
BENCHMARK(BM_VideoExport)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FfmpegCommand)->Args({512, 512})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
