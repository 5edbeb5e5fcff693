/*
 * Measures how long a whole composition takes to become an image as its number of drawn elements
 * grows. Each run builds its scene once, from groups of Tile objects that paint one plain ellipse
 * each, and then repeats only render_image. main creates the GUI application before it starts the
 * benchmarks, because they paint.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include <QGuiApplication>
#include <QPainter>

#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/shapes/group.hpp"

using namespace orvanth::model;

namespace {

/// A shape that fills a rectangle, standing for a drawn element of a real scene.
class Tile : public ShapeElement
{
public:
    Tile(Document* document, QRectF area, QColor color) : ShapeElement(document), area(area), color(color) {}

    QString type_name_human() const override { return QStringLiteral("Tile"); }
    QIcon tree_icon() const override { return {}; }
    QRectF local_bounding_rect(FrameTime) const override { return area; }

protected:
    void on_paint(QPainter* painter, FrameTime, PaintMode, Modifier*) const override
    {
        painter->setBrush(color);
        // With no outline, nothing is painted outside the rectangle that local_bounding_rect
        // reports.
        painter->setPen(Qt::NoPen);
        painter->drawEllipse(area);
    }

private:
    QRectF area;
    QColor color;
};

/// A 1920x1080 composition at full size, with the given number of tiles in groups of ten.
void render_1080p(benchmark::State& state)
{
    Document document;
    Composition* comp = document.assets()->add_comp_no_undo();
    comp->width.set(1920);
    comp->height.set(1080);
    const int tiles = int(state.range(0));
    Group* group = nullptr;
    for ( int i = 0; i < tiles; i++ )
    {
        // True at i = 0, so group is set before its first use; 100 tiles give 10 groups.
        if ( i % 10 == 0 )
            group = static_cast<Group*>(comp->shapes.insert(std::make_unique<Group>(&document)));
        // The largest corner is (1799, 999), so a 120x80 tile ends by (1919, 1079), inside the
        // frame.
        const QRectF area((i * 37) % 1800, (i * 53) % 1000, 120, 80);
        group->shapes.insert(std::make_unique<Tile>(&document, area, QColor::fromHsv((i * 29) % 360, 200, 220)));
    }

    for ( auto _ : state )
    {
        QImage image = comp->render_image(0, QSize(), QColor(Qt::white));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// The run with 0 tiles gives the cost of an empty frame, to compare the others with.
BENCHMARK(render_1080p)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Painting needs a GUI application; a headless one is enough.
int main(int argc, char** argv)
{
    // The platform is read when the application is constructed, so it must be set before; a value
    // already in the environment is kept.
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") )
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if ( benchmark::ReportUnrecognizedArguments(argc, argv) )
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
