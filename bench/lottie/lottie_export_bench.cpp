/*
 * Measures the export of a document to Lottie in stages: building the CBOR tree, the whole save to
 * bytes, and writing a finished tree as text with two different writers. All the benchmarks draw
 * their scene from one cache keyed by side length, so a document is built once per size and shared
 * between them. The two writer benchmarks make their tree before the timed loop, which leaves only
 * text production in the result. The benchmark argument is a side in pixels, so the work grows
 * with its square: 64 gives 4096 groups and 128 gives 16384.
 */
#include <benchmark/benchmark.h>

#include <QCborMap>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/lottie_format.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;

namespace {

/// A traced pixel-art picture: one layer holding a group per pixel (a square and its fill).
struct PixelArt
{
    model::Document document{QString{}};
    // Members are initialised in declaration order, so document must stay declared above comp,
    // whose initialiser uses it.
    model::Composition* comp = document.assets()->add_comp_no_undo();

    explicit PixelArt(int side)
    {
        comp->width.set(side);
        comp->height.set(side);
        auto layer = static_cast<model::Layer*>(comp->shapes.insert(std::make_unique<model::Layer>(&document)));
        for ( int y = 0; y < side; y++ )
        {
            for ( int x = 0; x < side; x++ )
            {
                auto group = static_cast<model::Group*>(layer->shapes.insert(std::make_unique<model::Group>(&document)));
                auto rect = static_cast<model::Rect*>(group->shapes.insert(std::make_unique<model::Rect>(&document)));
                // The half puts the unit square on the middle of its pixel: pixel (3, 2) gets
                // (3.5, 2.5).
                rect->position.set(QPointF(x + 0.5, y + 0.5));
                rect->size.set(QSizeF(1, 1));
                auto fill = static_cast<model::Fill*>(group->shapes.insert(std::make_unique<model::Fill>(&document)));
                // Varies the colour from pixel to pixel while staying in range: hue below 360,
                // value from 50 to 249. Pixel (5, 3) gets hue 44 and value 56.
                fill->color.set(QColor::fromHsv((x * 7 + y * 3) % 360, 200, 50 + (x ^ y) % 200));
            }
        }
    }
};

// Builds the picture on the first request for a side and returns the same object afterwards. A
// benchmark must leave it unchanged, since later ones reuse it.
PixelArt& picture(int side)
{
    static std::map<int, std::unique_ptr<PixelArt>> cache;
    auto& slot = cache[side];
    if ( !slot )
        slot = std::make_unique<PixelArt>(side);
    return *slot;
}

// Stops at the CBOR tree; no JSON text is produced here.
void BM_LottieExport(benchmark::State& state)
{
    PixelArt& art = picture(int(state.range(0)));
    io::lottie::LottieFormat format;
    for ( auto _ : state )
    {
        QCborMap json = format.to_json(art.comp, false, false, {});
        benchmark::DoNotOptimize(json);
    }
    // Counts pixels, not the group, square and fill that each one holds.
    state.counters["shapes"] = double(state.range(0) * state.range(0));
}

// Times save up to the finished bytes, so comparing it with BM_LottieExport shows what lies beyond
// the tree.
void BM_LottieSave(benchmark::State& state)
{
    PixelArt& art = picture(int(state.range(0)));
    io::lottie::LottieFormat format;
    qint64 bytes = 0;
    for ( auto _ : state )
    {
        QByteArray text = format.save(art.comp, {});
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // Multiplies the last output size by the iterations, which holds because every iteration saves
    // the same picture.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["output_bytes"] = double(bytes);
}

/// The compact writer against Qt's own JSON writer, on the same tree.
void BM_CompactWriter(benchmark::State& state)
{
    PixelArt& art = picture(int(state.range(0)));
    io::lottie::LottieFormat format;
    QCborMap json = format.to_json(art.comp, false, false, {});
    qint64 bytes = 0;
    for ( auto _ : state )
    {
        QByteArray text = io::lottie::cbor_write_json(json, true);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["output_bytes"] = double(bytes);
}

void BM_QJsonDocumentWriter(benchmark::State& state)
{
    PixelArt& art = picture(int(state.range(0)));
    io::lottie::LottieFormat format;
    // The conversion to Qt's JSON types happens before the loop, so its cost is not charged to the
    // writer.
    QJsonObject json = format.to_json(art.comp, false, false, {}).toJsonObject();
    qint64 bytes = 0;
    for ( auto _ : state )
    {
        QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Compact);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["output_bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_LottieExport)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LottieSave)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompactWriter)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QJsonDocumentWriter)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
