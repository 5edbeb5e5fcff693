/*
 * Times bitmap tracing at several levels: the Tracer class, trace_pixels(), the wrapper's flat
 * preset and the external potrace command. The first two and the command share one generated image
 * of black shapes on transparency, while the preset gets its own coloured drawing. For the command
 * that image is first turned into a PBM file, outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "utils/trace/trace_pixels.hpp"
#include "utils/trace/trace_wrapper.hpp"
#include "utils/trace/tracer.hpp"

using namespace orvanth::utils::trace;
using orvanth::utils::trace::TraceWrapper;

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
                // With the odd-even rule the area inside both ellipses is left empty, which makes
                // the second one a hole.
                ring.setFillRule(Qt::OddEvenFill);
                ring.addEllipse(center, 55, 55);
                // The horizontal radius of the hole goes from 20 to 40 in steps of 5: at x + y = 7
                // it is 20 + 2 * 5 = 30.
                ring.addEllipse(center, 20 + (x + y) % 5 * 5, 30);
                painter.drawPath(ring);
                // The bar is taller than the hole and splits it in two. At 120 pixels in a cell of
                // 128 it leaves 8 between neighbouring rows, so shapes of different cells stay
                // separate.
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
        // The tracer and the output are new in each pass, so set-up is timed too and no curves
        // pile up from earlier passes.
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

/// The potrace command tracing the same pixels (alpha of at least 128), with the same defaults.
void BM_PotraceCommand(benchmark::State& state)
{
    if ( QStandardPaths::findExecutable(QStringLiteral("potrace")).isEmpty() )
    {
        state.SkipWithError("the potrace command is not installed");
        return;
    }

    // A binary PBM: rows of bits, most significant first, each row padded to a byte.
    const QImage image = bitmap().convertToFormat(QImage::Format_Alpha8);
    QByteArray pbm = QByteArray("P4\n") + QByteArray::number(image.width()) + ' '
                     + QByteArray::number(image.height()) + '\n';
    for ( int y = 0; y < image.height(); y++ )
    {
        // Rounds up to whole bytes, so a width of 10 would take 2. The zero fill matters because
        // the loop only sets bits and never clears them.
        QByteArray row((image.width() + 7) / 8, '\0');
        const uchar* alpha = image.constScanLine(y);
        // A set bit is black in PBM. Pixel 10 goes to byte 1 with mask 0x80 >> 2 = 0x20.
        for ( int x = 0; x < image.width(); x++ )
            if ( alpha[x] >= 128 )
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        pbm += row;
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("bitmap.pbm"));
    file.open(QIODevice::WriteOnly);
    file.write(pbm);
    // Closing flushes the buffered bytes; potrace opens the file by name and must find it
    // complete.
    file.close();

    for ( auto _ : state )
    {
        QProcess process;
        process.start(QStringLiteral("potrace"), {"--backend", "svg", "--output", dir.filePath("out.svg"), file.fileName()});
        // The wait has no time limit. A failed start, or a non-zero exit code, marks the benchmark
        // as failed.
        if ( !process.waitForFinished(-1) || process.exitCode() != 0 )
            state.SkipWithError("the potrace command failed");
    }
}

/// The flat preset of the trace wrapper on a 1024 x 1024 drawing of a few colours.
void BM_TracePresetFlat(benchmark::State& state)
{
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is passed on to the wrapper.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for ( int i = 0; i < 6; i++ )
        {
            painter.setBrush(QColor::fromHsv(i * 60, 200, 200));
            painter.drawEllipse(QPointF(150 + i * 140, 200 + (i % 3) * 300), 120, 90);
        }
    }
    // Declared outside the loop, so all passes work on the same document and composition; only the
    // wrapper and its results are renewed.
    orvanth::model::Document document;
    auto comp = document.assets()->add_comp_no_undo();
    for ( auto _ : state )
    {
        TraceWrapper wrapper(comp, image, QStringLiteral("bench"));
        std::vector<QRgb> colors;
        std::vector<TraceWrapper::TraceResult> results;
        wrapper.trace_preset(TraceWrapper::FlatPreset, 16, colors, results);
        benchmark::DoNotOptimize(results);
    }
}

} // namespace

// potrace works in a child process, so the CPU time of this one would miss it. UseRealTime() makes
// the library go by wall time instead.
BENCHMARK(BM_PotraceCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TracePresetFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Trace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TracePixels)->Unit(benchmark::kMillisecond);
