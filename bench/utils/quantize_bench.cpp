/*
 * Times four ways of choosing a 16-colour palette from one generated picture, and separately the
 * mapping of that picture onto a finished palette. The picture is painted on first use and shared
 * by the benchmarks, so their figures compare the same input. Results go through DoNotOptimize()
 * so that the compiler cannot drop the calls.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "utils/quantize/quantize.hpp"

using namespace orvanth::utils::quantize;

namespace {

// A photo-like 1024 x 1024 picture: smooth gradients under a few flat shapes, so
// there are many distinct colours and a few dominant ones.
const QImage& picture()
{
    // Painted by the first call and returned by reference afterwards, so later iterations do not
    // pay for the drawing.
    static const QImage image = [] {
        QImage image(1024, 1024, QImage::Format_ARGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 1024, 1024);
        gradient.setColorAt(0, QColor(20, 60, 160));
        gradient.setColorAt(0.5, QColor(240, 200, 90));
        gradient.setColorAt(1, QColor(120, 10, 40));
        painter.fillRect(image.rect(), gradient);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for ( int i = 0; i < 12; i++ )
        {
            // Hues step by 30 from 0 to 330, giving twelve different fills. Ellipse 5, for
            // example, has hue 150 and its centre at (455, 370).
            painter.setBrush(QColor::fromHsv(i * 30, 200, 220));
            painter.drawEllipse(QPointF(80 + i * 75, 150 + (i % 4) * 220), 60, 90);
        }
        return image;
    }();
    return image;
}

constexpr int colors = 16;

void BM_KModes(benchmark::State& state)
{
    for ( auto _ : state )
        benchmark::DoNotOptimize(k_modes(picture(), colors));
}

void BM_KMeans(benchmark::State& state)
{
    for ( auto _ : state )
        benchmark::DoNotOptimize(k_means(picture(), colors, 100, KMeansMatch(state.range(0))));
}

void BM_Octree(benchmark::State& state)
{
    for ( auto _ : state )
        benchmark::DoNotOptimize(octree(picture(), colors));
}

void BM_EdgeExclusion(benchmark::State& state)
{
    for ( auto _ : state )
        benchmark::DoNotOptimize(edge_exclusion_modes(picture(), colors, 5e-4));
}

void BM_Quantize(benchmark::State& state)
{
    // Built before the loop, so the figure covers only the mapping and not the search for colours.
    Palette palette = octree(picture(), colors);
    for ( auto _ : state )
        benchmark::DoNotOptimize(quantize(picture(), palette));
}

} // namespace

BENCHMARK(BM_KModes)->Unit(benchmark::kMillisecond);
// The enumerator travels as the integer argument and is cast back to KMeansMatch in the function,
// giving one result per matching mode.
BENCHMARK(BM_KMeans)->Arg(Centroid)->Arg(MostFrequent)->Arg(Closest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Octree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EdgeExclusion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quantize)->Unit(benchmark::kMillisecond);
