// Frame files: every frame of a corpus animation, drawn at 512x512 as `--frame all`
// draws it, written by the fast PNG writer and by Qt's own, and beside them compressed
// by libdeflate when it is installed (Debian's libdeflate-dev). The bytes processed are
// the pixels; "ratio" is the file bytes over the pixel bytes. Without the corpus next
// to the checkout the benchmarks skip.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstring>
#include <vector>

#ifdef ORVANTH_BENCH_LIBDEFLATE
#include <libdeflate.h>
#endif

#include "io/lottie/lottie_format.hpp"
#include "io/raster/fast_png.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

namespace {

constexpr int side = 512;

/// Gradients, strokes and flat fills over transparency: a typical exported animation.
const std::vector<QImage>& frames()
{
    static const std::vector<QImage> images = [] {
        std::vector<QImage> drawn;
        QFile file(QStringLiteral(ORVANTH_CORPUS_DIR "/lottie/thorvg/examples/train.json"));
        if ( !file.open(QIODevice::ReadOnly) )
            return drawn;
        orvanth::model::Document document;
        if ( !orvanth::io::lottie::LottieFormat().load_json(file.readAll(), &document) )
            return drawn;
        orvanth::model::Composition* comp = document.assets()->compositions->values[0];
        for ( int frame = int(comp->animation->first_frame.get()); frame < int(comp->animation->last_frame.get()); frame++ )
            drawn.push_back(comp->render_premultiplied(float(frame), QSize(side, side)));
        return drawn;
    }();
    return images;
}

template<class Write>
void write_frames(benchmark::State& state, Write write)
{
    const std::vector<QImage>& images = frames();
    if ( images.empty() )
    {
        state.SkipWithError("corpus absent");
        return;
    }
    qint64 written = 0;
    for ( auto _ : state )
    {
        written = 0;
        for ( const QImage& image : images )
        {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            write(buffer, image);
            written += buffer.size();
        }
    }
    const qint64 pixels = qint64(images.size()) * side * side * 4;
    state.SetBytesProcessed(state.iterations() * pixels);
    state.counters["ratio"] = double(written) / double(pixels);
}

void BM_FastPngFrames(benchmark::State& state)
{
    write_frames(state, [](QBuffer& buffer, const QImage& image) {
        benchmark::DoNotOptimize(orvanth::io::raster::write_fast_png(buffer, image));
    });
}
BENCHMARK(BM_FastPngFrames)->Unit(benchmark::kMillisecond);

void BM_QtPngFrames(benchmark::State& state)
{
    write_frames(state, [](QBuffer& buffer, const QImage& image) {
        benchmark::DoNotOptimize(QImageWriter(&buffer, "png").write(image));
    });
}
BENCHMARK(BM_QtPngFrames)->Unit(benchmark::kMillisecond);

#ifdef ORVANTH_BENCH_LIBDEFLATE
/// The same frames as rows behind the "none" filter byte, compressed by libdeflate at the
/// level given: the library beside our own deflate, on the pixels the PNG writer stores.
void BM_LibdeflateFrames(benchmark::State& state)
{
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(int(state.range(0)));
    std::vector<unsigned char> lines;
    std::vector<unsigned char> compressed;
    write_frames(state, [&](QBuffer& buffer, const QImage& image) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        const std::size_t row_bytes = std::size_t(rgba.width()) * 4;
        lines.resize((row_bytes + 1) * std::size_t(rgba.height()));
        unsigned char* out = lines.data();
        for ( int y = 0; y < rgba.height(); y++ )
        {
            *out++ = 0;
            std::memcpy(out, rgba.constScanLine(y), row_bytes);
            out += row_bytes;
        }
        compressed.resize(libdeflate_zlib_compress_bound(compressor, lines.size()));
        const std::size_t size = libdeflate_zlib_compress(compressor, lines.data(), lines.size(), compressed.data(),
                                                          compressed.size());
        buffer.write(reinterpret_cast<const char*>(compressed.data()), qint64(size));
    });
    libdeflate_free_compressor(compressor);
}
BENCHMARK(BM_LibdeflateFrames)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
#endif

} // namespace
