// Lottie import of the largest corpus file next to parsing the same bytes with
// QJsonDocument alone, and every frame of one corpus animation drawn at 512x512 by
// the model next to rlottie drawing the same frames. The corpus lives beside the
// checkout; without it the benchmarks skip.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>

#include "io/lottie/lottie_format.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

#ifdef ORVANTH_HAVE_RLOTTIE
#include <rlottie_capi.h>
#endif

namespace {

constexpr int side = 512;

QString corpus(const QString& path)
{
    return QStringLiteral(ORVANTH_CORPUS_DIR "/") + path;
}

QString largest_lottie_file()
{
    QString best;
    qint64 best_size = -1;
    QDirIterator it(corpus("lottie"), {"*.json"}, QDir::Files, QDirIterator::Subdirectories);
    while ( it.hasNext() )
    {
        const QString path = it.next();
        if ( path.contains(QLatin1String("/schema/")) || path.contains(QLatin1String("/bundled/")) )
            continue;
        if ( it.fileInfo().size() > best_size )
        {
            best_size = it.fileInfo().size();
            best = path;
        }
    }
    return best;
}

QByteArray read_file(const QString& path)
{
    QFile file(path);
    if ( !file.open(QIODevice::ReadOnly) )
        return {};
    return file.readAll();
}

const QByteArray& largest_bytes()
{
    static const QByteArray bytes = read_file(largest_lottie_file());
    return bytes;
}

/// A plain shape animation without images or text, which both renderers draw fully.
const QByteArray& render_bytes()
{
    static const QByteArray bytes = read_file(corpus("lottie/rlottie/anubis.json"));
    return bytes;
}

void BM_LottieImport(benchmark::State& state)
{
    const QByteArray& bytes = largest_bytes();
    if ( bytes.isEmpty() )
    {
        state.SkipWithError("corpus absent");
        return;
    }
    orvanth::io::lottie::LottieFormat format;
    for ( auto _ : state )
    {
        orvanth::model::Document document;
        benchmark::DoNotOptimize(format.load_json(bytes, &document));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(largest_lottie_file().section('/', -1).toStdString());
}
BENCHMARK(BM_LottieImport)->Unit(benchmark::kMillisecond);

/// An animation of @p layers minimal layers: each costs little, so the import's own
/// handling of the layer list is what grows with the count.
QByteArray many_layers(int layers)
{
    QByteArray text = R"({"v": "5.7.1", "w": 100, "h": 100, "ip": 0, "op": 60, "fr": 60, "layers": [)";
    for ( int i = 0; i < layers; i++ )
        text += R"({"ty": 3, "ks": {}, "ip": 0, "op": 60},)";
    text.chop(1);
    return text + "]}";
}

void BM_LottieImportManyLayers(benchmark::State& state)
{
    const QByteArray bytes = many_layers(int(state.range(0)));
    orvanth::io::lottie::LottieFormat format;
    for ( auto _ : state )
    {
        orvanth::model::Document document;
        benchmark::DoNotOptimize(format.load_json(bytes, &document));
    }
    state.SetComplexityN(state.range(0));
}
// Time per layer stays flat when placing a layer does not depend on how many are placed
// (the largest size stays inside the object budget, two objects a layer).
BENCHMARK(BM_LottieImportManyLayers)->RangeMultiplier(2)->Range(4'000, 128'000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_QJsonParse(benchmark::State& state)
{
    const QByteArray& bytes = largest_bytes();
    if ( bytes.isEmpty() )
    {
        state.SkipWithError("corpus absent");
        return;
    }
    for ( auto _ : state )
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_QJsonParse)->Unit(benchmark::kMillisecond);

void BM_RenderAllFrames(benchmark::State& state)
{
    const QByteArray& bytes = render_bytes();
    if ( bytes.isEmpty() )
    {
        state.SkipWithError("corpus absent");
        return;
    }
    orvanth::io::lottie::LottieFormat format;
    orvanth::model::Document document;
    format.load_json(bytes, &document);
    orvanth::model::Composition* comp = document.assets()->compositions->values[0];
    const int first = int(comp->animation->first_frame.get());
    const int last = int(comp->animation->last_frame.get());
    for ( auto _ : state )
    {
        for ( int frame = first; frame < last; frame++ )
            benchmark::DoNotOptimize(comp->render_image(frame, QSize(side, side)));
    }
    state.counters["frames"] = last - first;
}
BENCHMARK(BM_RenderAllFrames)->Unit(benchmark::kMillisecond);

#ifdef ORVANTH_HAVE_RLOTTIE
void BM_RlottieRenderAllFrames(benchmark::State& state)
{
    const QByteArray& bytes = render_bytes();
    if ( bytes.isEmpty() )
    {
        state.SkipWithError("corpus absent");
        return;
    }
    Lottie_Animation* animation = lottie_animation_from_data(bytes.constData(), "anubis", "");
    if ( !animation )
    {
        state.SkipWithError("rlottie could not load the animation");
        return;
    }
    const std::size_t frames = lottie_animation_get_totalframe(animation);
    std::vector<std::uint32_t> buffer(side * side);
    for ( auto _ : state )
    {
        for ( std::size_t frame = 0; frame < frames; frame++ )
        {
            lottie_animation_render(animation, frame, buffer.data(), side, side, side * sizeof(std::uint32_t));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["frames"] = double(frames);
    lottie_animation_destroy(animation);
}
BENCHMARK(BM_RlottieRenderAllFrames)->Unit(benchmark::kMillisecond);
#endif

} // namespace
