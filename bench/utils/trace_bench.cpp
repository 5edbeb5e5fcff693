#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "utils/trace/trace_pixels.hpp"
#include "utils/trace/tracer.hpp"

using namespace orvanth::utils::trace;

namespace {

// 1024 x 1024 of rings, discs and bars: many outlines with holes.
const QImage& bitmap()
{
    static const QImage image = [] {
        QImage image(1024, 1024, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        for ( int y = 0; y < 8; y++ )
        {
            for ( int x = 0; x < 8; x++ )
            {
                QPointF center(64 + x * 128, 64 + y * 128);
                QPainterPath ring;
                ring.setFillRule(Qt::OddEvenFill);
                ring.addEllipse(center, 55, 55);
                ring.addEllipse(center, 20 + (x + y) % 5 * 5, 30);
                painter.drawPath(ring);
                painter.drawRect(QRectF(center.x() - 4, center.y() - 60, 8, 120));
            }
        }
        return image;
    }();
    return image;
}

void BM_Trace(benchmark::State& state)
{
    for ( auto _ : state )
    {
        Tracer tracer(bitmap(), TraceOptions());
        orvanth::math::bezier::MultiBezier out;
        tracer.trace(out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_TracePixels(benchmark::State& state)
{
    for ( auto _ : state )
        benchmark::DoNotOptimize(trace_pixels(bitmap()));
}

} // namespace

BENCHMARK(BM_Trace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracePixels)->Unit(benchmark::kMillisecond);
