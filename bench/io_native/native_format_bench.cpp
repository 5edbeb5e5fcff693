// Saving and opening a large native document, beside what Qt's JSON classes alone
// need to write and parse the same text: the difference is the cost of the model walk.
#include <benchmark/benchmark.h>

#include <memory>

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>

#include "io/orvanth/orvanth_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using io::orvanth::OrvanthFormat;

namespace {

// Four benchmarks share one generated document and its saved text, both built on first use and
// kept until exit. Two of them run the native format and two run QJsonDocument on the same text,
// so each native time has a counterpart without the model. In every pass a PeakMemory object
// tracks how far resident memory rises, and report publishes the largest rise together with the
// size of the text and the throughput.
constexpr int layer_count = 1000;
// Each layer holds this many rectangles and one fill: 10 000 shapes in all.
constexpr int rects_per_layer = 9;
// Ten keyframes on every rectangle's position: 90 000, plus ten on each layer's fill colour.
constexpr int keyframes_per_property = 10;

std::unique_ptr<model::Document> large_document()
{
    // The shapes are given a raw pointer to the document. It lives on the heap, so its address
    // stays the same when the owning pointer is returned.
    auto document = std::make_unique<model::Document>();
    model::Composition* comp = document->assets()->add_comp_no_undo();
    // The ten keyframes of a property lie 60 frames apart, from 0 to 540, inside this range.
    comp->animation->last_frame.set(600);
    for ( int l = 0; l < layer_count; l++ )
    {
        auto layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(document.get())));
        for ( int r = 0; r < rects_per_layer; r++ )
        {
            auto rect = static_cast<model::Rect*>(layer->shapes.insert(std::make_unique<model::Rect>(document.get())));
            // Sizes vary with the rectangle and the layer: rectangle 2 of layer 10 is 12 by 23.
            rect->size.set(QSizeF(10 + r, 20 + l % 7));
            for ( int k = 0; k < keyframes_per_property; k++ )
                rect->position.set_keyframe(k * 60, QPointF(k * 3.5 + r, l * 0.25 - k));
        }
        auto fill = static_cast<model::Fill*>(layer->shapes.insert(std::make_unique<model::Fill>(document.get())));
        // Colour and opacity both change from key to key: layer 30, key 5 has hue 535 % 360 = 175
        // and alpha 133.
        for ( int k = 0; k < keyframes_per_property; k++ )
            fill->color.set_keyframe(k * 60, QColor::fromHsv((l * 13 + k * 29) % 360, 200, 180, 128 + k));
    }
    return document;
}

model::Document& shared_document()
{
    static std::unique_ptr<model::Document> document = large_document();
    return *document;
}

const QByteArray& shared_text()
{
    // The first call also builds the shared document. Its only composition is the one at index 0.
    static const QByteArray text = OrvanthFormat().save(shared_document().assets()->compositions->values[0]);
    return text;
}

// Returns the number behind a key of the Linux process status, or -1 when the file cannot be
// opened or has no such key.
long read_status_kb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if ( !status.open(QIODevice::ReadOnly) )
        return -1;
    // A line such as "VmRSS:   1234 kB" loses its key and padding and is cut at the space, which
    // leaves 1234.
    for ( const QByteArray& line : status.readAll().split('\n') )
        if ( line.startsWith(key) )
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

/// Peak resident memory above what was resident when it started, over its life.
class PeakMemory
{
public:
    PeakMemory()
    {
        // Writing 5 resets the process's peak to its current resident size.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // Where this file cannot be opened the reset is left out, and the peak read later still
        // includes earlier work of the process.
        if ( clear.open(QIODevice::WriteOnly) )
            clear.write("5");
        start = read_status_kb("VmRSS:");
    }

    // The kernel keeps the high-water mark, so memory that was already freed again still counts.
    // Without /proc both readings are -1 and the growth is 0.
    long growth_kb() const { return read_status_kb("VmHWM:") - start; }

private:
    long start = 0;
};

void report(benchmark::State& state, long peak_kb)
{
    state.counters["bytes"] = double(shared_text().size());
    state.counters["peak_growth_kb"] = double(peak_kb);
    // All four benchmarks divide by the size of the same text, which makes their rates comparable.
    state.SetBytesProcessed(int64_t(state.iterations()) * shared_text().size());
}

void BM_NativeSave(benchmark::State& state)
{
    model::Composition* comp = shared_document().assets()->compositions->values[0];
    // Called for its effect: the cached text is built here, ahead of the loop, and report reads
    // its size at the end.
    shared_text();
    OrvanthFormat format;
    long peak = 0;
    for ( auto _ : state )
    {
        PeakMemory memory;
        QByteArray text = format.save(comp);
        benchmark::DoNotOptimize(text.data());
        // Read while the saved text is still alive; the largest rise of all passes is the one
        // reported.
        peak = std::max(peak, memory.growth_kb());
    }
    report(state, peak);
}

void BM_NativeOpen(benchmark::State& state)
{
    const QByteArray& text = shared_text();
    OrvanthFormat format;
    long peak = 0;
    for ( auto _ : state )
    {
        // Created before the document, so that everything the load allocates counts as growth.
        PeakMemory memory;
        model::Document document;
        if ( !format.load(&document, text) )
            state.SkipWithError("the saved document did not open");
        peak = std::max(peak, memory.growth_kb());
    }
    report(state, peak);
}

void BM_QJsonWriteAlone(benchmark::State& state)
{
    // Parsed before the loop, so that only the writing is timed and the parsed tree is already
    // resident when each measurement starts.
    const QJsonDocument json = QJsonDocument::fromJson(shared_text());
    long peak = 0;
    for ( auto _ : state )
    {
        PeakMemory memory;
        QByteArray text = json.toJson(QJsonDocument::Indented);
        benchmark::DoNotOptimize(text.data());
        peak = std::max(peak, memory.growth_kb());
    }
    report(state, peak);
}

void BM_QJsonParseAlone(benchmark::State& state)
{
    const QByteArray& text = shared_text();
    long peak = 0;
    for ( auto _ : state )
    {
        PeakMemory memory;
        QJsonDocument json = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(json.isObject());
        peak = std::max(peak, memory.growth_kb());
    }
    report(state, peak);
}

} // namespace

// Each native benchmark is registered right before its Qt counterpart, so the two results appear
// next to each other.
BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonWriteAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonParseAlone)->Unit(benchmark::kMillisecond);
