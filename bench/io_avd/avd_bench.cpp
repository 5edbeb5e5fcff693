// Vector drawables: opening the largest drawable of the corpus, writing an animated
// document of 1,000 shapes and one of a shape with 100,000 keyframes. make_large_lottie.py
// beside this file makes larger drawings still, for the program itself.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "../support/largest_corpus_file.hpp"
#include "io/avd/avd_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/rect.hpp"
#include "model/transform.hpp"

using namespace orvanth;

namespace {

// Measures opening a drawable and exporting generated documents, with the data held in memory
// during the timed loops. The open benchmark reads its file once and then parses the bytes into a
// new document in every pass. The two export benchmarks build their composition first and pass it
// to measure_export, which runs the benchmark loop itself, so they must not loop over the state on
// their own.
void BM_AvdOpenLargestCorpusFile(benchmark::State& state)
{
    const QString largest = bench::largest_corpus_file(QStringLiteral(ORVANTH_CORPUS_DIR "/avd"), QStringLiteral("*.xml"));
    if ( largest.isEmpty() )
    {
        state.SkipWithError("the drawable corpus beside the checkout is absent");
        return;
    }
    QFile file(largest);
    file.open(QIODevice::ReadOnly);
    const QByteArray data = file.readAll();
    for ( auto _ : state )
    {
        model::Document document;
        io::avd::AvdFormat format;
        QBuffer buffer;
        buffer.setData(data);
        // The bytes come from the buffer; the path is only handed along as the file name.
        benchmark::DoNotOptimize(format.open(buffer, largest, &document, {}));
    }
    state.SetLabel(QFileInfo(largest).fileName().toStdString());
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_AvdOpenLargestCorpusFile)->Unit(benchmark::kMillisecond);

/// Times exporting @p comp to a drawable in memory; the size of the file written.
qint64 measure_export(benchmark::State& state, model::Composition* comp)
{
    // Keeps the size from the last pass; the composition does not change between passes.
    qint64 bytes = 0;
    for ( auto _ : state )
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        io::avd::AvdFormat format;
        format.save(buffer, QStringLiteral("out.xml"), comp, {});
        bytes = buffer.size();
    }
    state.counters["file_bytes"] = double(bytes);
    return bytes;
}

void BM_AvdExportAnimatedShapes(benchmark::State& state)
{
    model::Document document;
    model::Composition* comp = document.assets()->add_comp_no_undo();
    comp->fps.set(30);
    // 60 frames at 30 per second make a two second animation.
    comp->animation->last_frame.set(60);
    for ( int i = 0; i < 1000; i++ )
    {
        // insert takes ownership and its result is cast back to the type just created, which gives
        // access to the members of the inserted shape.
        auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
        auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)));
        // Each shape gets two keyframes for colour, two for size and two for rotation, 6,000 in
        // the whole document.
        fill->color.set_keyframe(0, QColor(255, 0, 0));
        fill->color.set_keyframe(60, QColor(0, 0, 255));
        auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
        // Integer arithmetic lays the shapes out in 40 columns and 25 rows, 12 units apart: shape
        // 45 is at column 5, row 1, so at (60, 12).
        rect->position.set(QPointF(i % 40 * 12, i / 40 * 12));
        rect->size.set_keyframe(0, QSizeF(4, 4));
        rect->size.set_keyframe(30, QSizeF(10, 10));
        group->transform->rotation.set_keyframe(0, 0);
        group->transform->rotation.set_keyframe(60, 90);
    }
    measure_export(state, comp);
}
BENCHMARK(BM_AvdExportAnimatedShapes)->Unit(benchmark::kMillisecond);

void BM_AvdExportManyKeyframes(benchmark::State& state)
{
    // The benchmark argument sets both the number of keyframes and the last frame, which gives one
    // keyframe on each frame from 0 to keyframes - 1.
    const int keyframes = int(state.range(0));
    model::Document document;
    model::Composition* comp = document.assets()->add_comp_no_undo();
    comp->fps.set(30);
    comp->animation->last_frame.set(keyframes);
    auto group = static_cast<model::Group*>(comp->shapes.insert(std::make_unique<model::Group>(&document)));
    auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)));
    fill->color.set(QColor(255, 0, 0));
    auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
    rect->size.set(QSizeF(10, 10));
    // The remainders by 97 and 89 have no common period below 8,633 keyframes, and neighbouring
    // positions always differ. Keyframe 100, for example, is at (15, 55).
    for ( int i = 0; i < keyframes; i++ )
        group->transform->position.set_keyframe(i, QPointF(i % 97 * 5, i % 89 * 5));
    const qint64 bytes = measure_export(state, comp);
    // The rate is in bytes written, which are known only once the export loop has finished.
    state.SetBytesProcessed(state.iterations() * bytes);
}
// The tenfold step between the two sizes shows whether the time grows in proportion to the
// keyframes.
BENCHMARK(BM_AvdExportManyKeyframes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
