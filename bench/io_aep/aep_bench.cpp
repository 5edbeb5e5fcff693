// After Effects projects: the whole import of the largest real project, and its parts:
// reading the chunk tree alone, and parsing the project model from a tree read before.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

#include "../support/largest_corpus_file.hpp"
#include "io/aep/aep_format.hpp"
#include "io/aep/aep_parser.hpp"
#include "io/aep/riff.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

/// The largest binary project of the corpus; the benchmark is skipped when the corpus is absent.
QByteArray largest_project(benchmark::State& state)
{
    // ORVANTH_CORPUS_DIR has to be a string literal, because it is joined with the subfolder at
    // compile time.
    const QString largest = bench::largest_corpus_file(QStringLiteral(ORVANTH_CORPUS_DIR "/aftereffects"),
                                                        QStringLiteral("*.aep"));
    QFile file(largest);
    // An empty path means that no project was found; it is tested first, so no open is tried on
    // it. Callers take the empty array returned below as the sign to stop.
    if ( largest.isEmpty() || !file.open(QIODevice::ReadOnly) )
    {
        state.SkipWithError("the After Effects corpus beside the checkout is absent");
        return {};
    }
    return file.readAll();
}

void BM_AepImportLargestProject(benchmark::State& state)
{
    // The file is read before the loop, so disk access is not part of the import time.
    const QByteArray data = largest_project(state);
    if ( data.isEmpty() )
        return;
    for ( auto _ : state )
    {
        model::Document document;
        io::aep::AepFormat format;
        QBuffer buffer;
        buffer.setData(data);
        benchmark::DoNotOptimize(format.open(buffer, QString(), &document, {}));
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_AepImportLargestProject)->Unit(benchmark::kMillisecond);

void BM_AepReadChunkTree(benchmark::State& state)
{
    const QByteArray data = largest_project(state);
    if ( data.isEmpty() )
        return;
    for ( auto _ : state )
    {
        // Reading moves the buffer's position, so each pass needs a new one. The bytes themselves
        // are shared by QByteArray and not copied.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        io::aep::RiffChunk root = io::aep::AepRiff().parse(&buffer);
        // Using the number of children keeps the compiler from dropping the parse as unused.
        benchmark::DoNotOptimize(root.children.size());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_AepReadChunkTree)->Unit(benchmark::kMillisecond);

void BM_AepParseProjectFromTree(benchmark::State& state)
{
    const QByteArray data = largest_project(state);
    if ( data.isEmpty() )
        return;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The tree is read once, outside the timing, and is const, so every pass parses the same
    // input.
    const io::aep::RiffChunk root = io::aep::AepRiff().parse(&buffer);
    for ( auto _ : state )
    {
        io::aep::AepParser parser(nullptr);
        auto project = parser.parse(root);
        benchmark::DoNotOptimize(project->compositions.size());
    }
    // Counted in bytes of the project file, not of the tree, so this rate can be set beside those
    // of the import and of the chunk reading.
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_AepParseProjectFromTree)->Unit(benchmark::kMillisecond);

} // namespace
