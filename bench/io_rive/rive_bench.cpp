// Rive files: the largest file of the corpus read from disk alone, its records read,
// the whole open into a document, and the save of that document.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "../support/largest_corpus_file.hpp"
#include "io/binary_stream.hpp"
#include "io/rive/rive_format.hpp"
#include "io/rive/rive_loader.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

using namespace orvanth;

namespace {

// Splits the cost of a Rive file into steps that can be subtracted from one another: reading the
// bytes, decoding the records, building a document, and writing it back. Each benchmark gets its
// input from largest_bytes, which also labels the result with the file name or marks the benchmark
// as skipped. Apart from the plain disk read, the timed loops work on bytes or a document already
// in memory.
QString largest_file()
{
    return bench::largest_corpus_file(QStringLiteral(ORVANTH_CORPUS_DIR "/rive"), QStringLiteral("*.riv"));
}

QByteArray largest_bytes(benchmark::State& state)
{
    // The corpus is searched once and the path is remembered, but the file is read again on every
    // call.
    static const QString path = largest_file();
    QFile file(path);
    if ( path.isEmpty() || !file.open(QIODevice::ReadOnly) )
    {
        // Once an error is set before the loop, the library runs no passes, so callers can go on
        // to their loop with the empty array.
        state.SkipWithError("no .riv file in the corpus beside the checkout");
        return {};
    }
    state.SetLabel(QFileInfo(path).fileName().toStdString());
    return file.readAll();
}

/// Reading the bytes from the disk: the floor under every open.
void BM_RiveReadBytesAlone(benchmark::State& state)
{
    const QByteArray bytes = largest_bytes(state);
    const QString path = largest_file();
    for ( auto _ : state )
    {
        // A new QFile for each pass, so that opening and closing the file belong to the measured
        // time.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QByteArray read = file.readAll();
        benchmark::DoNotOptimize(read.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RiveReadBytesAlone)->Unit(benchmark::kMillisecond);

/// The records decoded, without building anything.
void BM_RiveReadRecords(benchmark::State& state)
{
    const QByteArray bytes = largest_bytes(state);
    for ( auto _ : state )
    {
        io::BinaryInputStream stream(bytes);
        // The loader continues from the stream's current position, so the four bytes and three
        // variable-length integers ahead of the records must be consumed first, in this order.
        stream.read(4);
        for ( int i = 0; i < 3; i++ )
            stream.read_uint_leb128();
        io::rive::RiveLoader loader(stream, nullptr);
        auto objects = loader.load_object_list();
        benchmark::DoNotOptimize(objects.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RiveReadRecords)->Unit(benchmark::kMillisecond);

void BM_RiveOpen(benchmark::State& state)
{
    const QByteArray bytes = largest_bytes(state);
    for ( auto _ : state )
    {
        // Each pass loads into its own empty document, so nothing accumulates from one pass to the
        // next.
        model::Document document;
        io::rive::RiveFormat format;
        benchmark::DoNotOptimize(format.load(&document, bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_RiveOpen)->Unit(benchmark::kMillisecond);

void BM_RiveSave(benchmark::State& state)
{
    const QByteArray bytes = largest_bytes(state);
    model::Document document;
    io::rive::RiveFormat format;
    // Loaded once, outside the timing. Success is judged below by whether the document has a
    // composition.
    format.load(&document, bytes);
    // The list is tested first because index 0 does not exist in an empty one; the null pointer
    // then leads to the skip.
    model::Composition* main = document.assets()->compositions->values.empty()
        ? nullptr : document.assets()->compositions->values[0];
    if ( !main )
    {
        state.SkipWithError("the file did not open");
        return;
    }
    qint64 written = 0;
    for ( auto _ : state )
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        format.save(buffer, QStringLiteral("bench.riv"), main, {});
        // The size of the last pass is kept for the counter; every pass saves the same
        // composition.
        written = buffer.data().size();
        benchmark::DoNotOptimize(buffer.data().data());
    }
    state.counters["written_bytes"] = double(written);
}
BENCHMARK(BM_RiveSave)->Unit(benchmark::kMillisecond);

} // namespace
