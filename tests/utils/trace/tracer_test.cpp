/*
 * Checks the tracer by painting small images in memory, tracing them and comparing the resulting
 * sub-paths with known areas, positions and counts. Most tests go through trace_alpha, which uses
 * the default target; others build a Tracer themselves to pick a target, a progress range or a
 * cancel flag before calling trace. Sub-paths are judged by signed area, so a hole counts against
 * the outline around it. Some cases take their expected count from the potrace command and are
 * skipped when it gives no result. The last tests use a checkerboard, which is slow enough to be
 * cancelled midway.
 */
#include "utils/trace/tracer.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

using namespace orvanth::utils::trace;
using orvanth::math::bezier::Bezier;
using orvanth::math::bezier::MultiBezier;

namespace {

constexpr double pi = 3.14159265358979323846;

/// Signed area of a closed sub-path, from its curves sampled finely.
double signed_area(const Bezier& bezier)
{
    // 64 chords per curve keep the sampling error far below the 1% the tests allow: on a curve
    // spanning a quarter circle they lose only about 0.01% of the area.
    constexpr int steps = 64;
    double area = 0;
    // Reading the front point requires a path with at least one point.
    QPointF previous = bezier.front().pos;
    // A closed path has one more segment than an open one, from the last point back to the first;
    // the modulo below wraps the index for it.
    int segments = bezier.closed() ? bezier.size() : bezier.size() - 1;
    for ( int i = 0; i < segments; i++ )
    {
        const auto& a = bezier[i];
        const auto& b = bezier[(i + 1) % bezier.size()];
        for ( int s = 1; s <= steps; s++ )
        {
            double t = double(s) / steps, u = 1 - t;
            QPointF p = u * u * u * a.pos + 3 * u * u * t * a.tan_out + 3 * u * t * t * b.tan_in + t * t * t * b.pos;
            // Shoelace sum over consecutive samples, halved at the end. With y pointing down, a
            // path that runs clockwise on screen comes out positive and the other direction
            // negative.
            area += previous.x() * p.y() - p.x() * previous.y();
            previous = p;
        }
    }
    return area / 2;
}

// Adds the areas with their signs, so a hole running against its outline is subtracted. Callers
// take the absolute value because the overall direction does not matter to them.
double total_area(const MultiBezier& paths)
{
    double area = 0;
    for ( const Bezier& bezier : paths.beziers() )
        area += signed_area(bezier);
    return area;
}

QImage transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage disc_image()
{
    QImage image = transparent(240, 240);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(120, 120), 100, 100);
    return image;
}

QImage ring_image()
{
    QImage image = transparent(240, 240);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ring;
    // Odd-even filling leaves the inner circle empty even though both ellipses are added in the
    // same direction.
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QPointF(120, 120), 100, 100);
    ring.addEllipse(QPointF(120, 120), 50, 50);
    painter.fillPath(ring, Qt::black);
    return image;
}

/// Shapes of several kinds on a canvas wider than a few potrace words.
QImage scattered_image()
{
    QImage image = transparent(301, 90);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(3, 3, 20, 30);
    painter.drawEllipse(QPointF(60, 45), 25, 35);
    painter.drawRect(100, 10, 3, 3);
    // This bar and the next one cross, so together they make a single plus-shaped outline.
    painter.drawRect(130, 50, 60, 8);
    painter.drawRect(150, 20, 8, 60);
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addEllipse(QPointF(240, 45), 40, 40);
    ring.addEllipse(QPointF(240, 45), 20, 20);
    painter.drawPath(ring);
    // Sits inside the ring's hole (radius 8 in 20), giving an outline within a hole within an
    // outline.
    painter.drawEllipse(QPointF(240, 45), 8, 8);
    // Touches the right and bottom borders exactly: 290 + 11 = 301 and 70 + 20 = 90.
    painter.drawRect(290, 70, 11, 20);
    return image;
}

MultiBezier trace_alpha(const QImage& image, const TraceOptions& options = {})
{
    Tracer tracer(image, options);
    MultiBezier out;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void. After a failure the caller still gets whatever was traced.
    EXPECT_TRUE(tracer.trace(out));
    return out;
}

TEST(Tracer, DiscTracesToOneClosedPathOfItsArea)
{
    MultiBezier out = trace_alpha(disc_image());
    // Fatal, since the lines below index the first sub-path.
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out.beziers()[0].closed());
    EXPECT_NEAR(std::abs(total_area(out)), pi * 100 * 100, pi * 100 * 100 * 0.01);
    QRectF box = out.bounding_box();
    EXPECT_NEAR(box.center().x(), 120, 0.5);
    EXPECT_NEAR(box.center().y(), 120, 0.5);
}

// Relies on the outline coming before its hole. The areas should be near 31416 and 7854 with
// opposite signs, so their sum is near 23562, the area of the ring itself.
TEST(Tracer, RingTracesToOppositeSubPaths)
{
    MultiBezier out = trace_alpha(ring_image());
    ASSERT_EQ(out.size(), 2);
    double outer = signed_area(out.beziers()[0]);
    double inner = signed_area(out.beziers()[1]);
    EXPECT_TRUE(out.beziers()[0].closed() && out.beziers()[1].closed());
    EXPECT_LT(outer * inner, 0) << "the hole must run the other way";
    EXPECT_NEAR(std::abs(outer), pi * 100 * 100, pi * 100 * 100 * 0.01);
    EXPECT_NEAR(std::abs(inner), pi * 50 * 50, pi * 50 * 50 * 0.01);
    EXPECT_NEAR(std::abs(outer + inner), pi * (100 * 100 - 50 * 50), pi * (100 * 100 - 50 * 50) * 0.01);
}

struct WidthCase
{
    // gtest finds this by argument-dependent lookup and uses it to print the parameter in failure
    // messages instead of its raw bytes.
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.width << " at " << c.x; }
    int width;
    int x;
};

class TracerPositions : public ::testing::TestWithParam<WidthCase> {};

TEST_P(TracerPositions, SquareStaysWhereItIsDrawn)
{
    QImage image = transparent(GetParam().width, 16);
    // The temporary painter is destroyed at the end of the statement, so painting has finished
    // before the image is traced.
    QPainter(&image).fillRect(GetParam().x, 6, 4, 4, Qt::black);

    MultiBezier out = trace_alpha(image);
    ASSERT_EQ(out.size(), 1);
    // The box must match the pixel edges with no tolerance like the disc's: a square at x = 29 has
    // to span 29 to 33.
    EXPECT_EQ(out.bounding_box(), QRectF(GetParam().x, 6, 4, 4));
}

// Widths just below, at and above 32 and 64, with squares ending in the last column or straddling
// a multiple of 32. For example, width 33 at 29 covers columns 29 to 32, and width 129 at 62
// covers 62 to 65. Keep x + 4 within the width, or the square is clipped and the expected box is
// wrong.
INSTANTIATE_TEST_SUITE_P(Tracer, TracerPositions, ::testing::Values(
    WidthCase{4, 0}, WidthCase{31, 27}, WidthCase{32, 28}, WidthCase{33, 29}, WidthCase{40, 30},
    WidthCase{63, 59}, WidthCase{64, 60}, WidthCase{65, 61}, WidthCase{100, 40}, WidthCase{100, 96},
    WidthCase{129, 62}, WidthCase{129, 125}, WidthCase{1000, 997 - 1}
), [](const auto& info) {
    // gtest requires unique names made of letters, digits and underscores, so a repeated width and
    // position pair would clash.
    return "Width" + std::to_string(info.param.width) + "At" + std::to_string(info.param.x);
});

struct TargetCase
{
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // Runs on a new tracer before trace; an empty function keeps the default target.
    std::function<void(Tracer&)> target;
    int paths;
};

// Squares of (100, 50, 50), (101, 50, 50), translucent (100, 50, 50, 60) and blue, apart.
QImage targets_image()
{
    QImage image = transparent(100, 20);
    QPainter painter(&image);
    // Source mode stores each colour with its own alpha instead of blending it over what is there,
    // so the third square really holds alpha 60.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(2, 2, 10, 10, QColor(100, 50, 50));
    painter.fillRect(22, 2, 10, 10, QColor(101, 50, 50));
    painter.fillRect(42, 2, 10, 10, QColor(100, 50, 50, 60));
    painter.fillRect(62, 2, 10, 10, QColor(0, 0, 255));
    return image;
}

class TracerTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TracerTargets, SelectTheirPixels)
{
    Tracer tracer(targets_image(), TraceOptions());
    GetParam().target(tracer);
    MultiBezier out;
    ASSERT_TRUE(tracer.trace(out));
    EXPECT_EQ(out.size(), GetParam().paths);
}

// Alpha 60 is left out by default but passes a threshold of 50. The colour tolerance works on
// squared distance with alpha included: (101, 50, 50) is 1 away from the target, and the
// translucent square is (255 - 60)² = 195² = 38025 away. Blue stays out of that last case, at 100²
// + 50² + 205² = 54525. A colour found nowhere still traces successfully, with no path.
INSTANTIATE_TEST_SUITE_P(Tracer, TracerTargets, ::testing::Values(
    TargetCase{"DefaultAlpha", [](Tracer&) {}, 3},
    TargetCase{"LowAlphaThreshold", [](Tracer& t) { t.set_target_alpha(50); }, 4},
    // Everything but the three opaque squares: one outline with three holes.
    TargetCase{"InvertedAlpha", [](Tracer& t) { t.set_target_alpha(128, true); }, 4},
    TargetCase{"ExactColour", [](Tracer& t) { t.set_target_color(QColor(100, 50, 50), 0); }, 1},
    TargetCase{"ColourWithinOne", [](Tracer& t) { t.set_target_color(QColor(100, 50, 50), 1); }, 2},
    TargetCase{"ColourWithinAlpha", [](Tracer& t) { t.set_target_color(QColor(100, 50, 50), 195 * 195); }, 3},
    TargetCase{"MissingColour", [](Tracer& t) { t.set_target_color(QColor(1, 2, 3), 0); }, 0}
), [](const auto& info) { return std::string(info.param.name); });

TEST(Tracer, IndexTargetTracesOnePaletteEntry)
{
    QImage image(60, 20, QImage::Format_Indexed8);
    // Set before the pixels, because on an indexed image setPixel takes a table index and refuses
    // one outside the table.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0)});
    image.fill(0);
    for ( int y = 5; y < 15; y++ )
    {
        for ( int x = 5; x < 15; x++ )
            image.setPixel(x, y, 1);
        for ( int x = 30; x < 40; x++ )
            image.setPixel(x, y, 2);
        for ( int x = 45; x < 55; x++ )
            image.setPixel(x, y, 2);
    }
    // Entry 1 has one square and entry 2 has two separate ones. Index 3 lies past the three-entry
    // table, so it matches nothing, yet trace still succeeds.
    for ( auto [index, paths] : std::vector<std::pair<quint8, int>>{{1, 1}, {2, 2}, {3, 0}} )
    {
        Tracer tracer(image, TraceOptions());
        tracer.set_target_index(index);
        MultiBezier out;
        ASSERT_TRUE(tracer.trace(out));
        // The cast makes the message show a number; a quint8 would be streamed as a character.
        EXPECT_EQ(out.size(), paths) << int(index);
    }
}

TEST(Tracer, TransparentImageGivesNoPath)
{
    Tracer tracer(transparent(50, 50), TraceOptions());
    MultiBezier out;
    EXPECT_TRUE(tracer.trace(out));
    EXPECT_TRUE(out.empty());
}

TEST(Tracer, NullImageGivesNoPath)
{
    Tracer tracer(QImage{}, TraceOptions{});
    MultiBezier out;
    EXPECT_TRUE(tracer.trace(out));
    EXPECT_TRUE(out.empty());
}

TEST(Tracer, PathsAreAppended)
{
    QImage image = transparent(40, 40);
    QPainter(&image).fillRect(10, 10, 10, 10, Qt::black);
    MultiBezier out;
    // An open two-point path already in the output, which the trace must leave untouched in first
    // place.
    out.move_to(QPointF(-5, -5));
    out.line_to(QPointF(-1, -1));
    Tracer tracer(image, TraceOptions());
    ASSERT_TRUE(tracer.trace(out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.beziers()[0].size(), 2);
    // Drawing after a trace starts a sub-path of its own.
    out.line_to(QPointF(0, 0));
    EXPECT_EQ(out.size(), 3);
}

TEST(Tracer, OptionsShapeTheOutlines)
{
    QImage image = transparent(60, 60);
    // Covers 9 pixels, so the default options keep it while a minimum area of 10 drops it. The
    // disc, at about 1257, passes both.
    QPainter(&image).fillRect(5, 5, 3, 3, Qt::black);
    {
        // The inner block ends this painter before the image is traced.
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QPointF(35, 35), 20, 20);
    }

    TraceOptions options;
    EXPECT_EQ(trace_alpha(image, options).size(), 2);
    options.set_min_area(10);
    EXPECT_EQ(trace_alpha(image, options).size(), 1);

    // A segment is straight when its tangent handles coincide with their points, so any handle
    // lying elsewhere means a curve.
    auto has_curves = [](const MultiBezier& paths) {
        for ( const Bezier& bezier : paths.beziers() )
            for ( const auto& point : bezier.points() )
                if ( point.tan_in != point.pos || point.tan_out != point.pos )
                    return true;
        return false;
    };
    EXPECT_TRUE(has_curves(trace_alpha(image, options)));
    // The minimum area of 10 is still set, so only the disc adds to the area below. The tolerance
    // is 3% here because straight edges follow the circle less closely than curves.
    options.set_smoothness(0);
    MultiBezier polygon = trace_alpha(image, options);
    EXPECT_FALSE(has_curves(polygon));
    EXPECT_NEAR(std::abs(total_area(polygon)), pi * 20 * 20, pi * 20 * 20 * 0.03);
}

TEST(Tracer, ProgressStaysWithinItsRange)
{
    Tracer tracer(disc_image(), TraceOptions());
    tracer.set_progress_range(10, 20);
    std::vector<double> reports;
    QObject::connect(&tracer, &Tracer::progress, [&](double value) { reports.push_back(value); });
    MultiBezier out;
    ASSERT_TRUE(tracer.trace(out));
    // Without at least one report the loop below would check nothing and pass.
    ASSERT_FALSE(reports.empty());
    for ( double value : reports )
    {
        // The small margin absorbs floating-point rounding when progress is scaled into the range.
        EXPECT_GE(value, 10 - 1e-9);
        EXPECT_LE(value, 20 + 1e-9);
    }
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
}

/// Writes the alpha >= 128 pixels of @p image as a PBM and counts the sub-paths the
/// potrace command makes of it; -1 when the command is not available.
int potrace_command_paths(const QImage& image)
{
    // Deletes the directory on destruction, so it has to outlive the potrace process that reads
    // from it.
    QTemporaryDir dir;
    QString pbm = dir.filePath("bitmap.pbm");
    // In this format the bytes lie in R, G, B, A order on any machine, so alpha is at offset 3 of
    // each pixel.
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray data = QStringLiteral("P4\n%1 %2\n").arg(rgba.width()).arg(rgba.height()).toLatin1();
    for ( int y = 0; y < rgba.height(); y++ )
    {
        // Binary PBM packs eight pixels to a byte, leftmost in the highest bit, and pads each row
        // to a whole byte. A width of 301 takes 38 bytes, and pixel 10 sets 0x80 >> 2 = 0x20 in
        // byte 1.
        QByteArray row((rgba.width() + 7) / 8, '\0');
        for ( int x = 0; x < rgba.width(); x++ )
            if ( rgba.constScanLine(y)[x * 4 + 3] >= 128 )
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        data += row;
    }
    QFile file(pbm);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    // Closing flushes the data, which must be on disk before the command starts.
    file.close();

    QProcess process;
    process.start("potrace", {"--backend", "svg", "--flat", "--output", "-", pbm});
    // A program that can't start, takes over a minute or exits with an error all give -1, which
    // the caller turns into a skipped test.
    if ( !process.waitForStarted() || !process.waitForFinished(60000) || process.exitCode() != 0 )
        return -1;
    QString svg = QString::fromUtf8(process.readAllStandardOutput());
    int count = 0;
    // The leading space keeps attributes whose names merely end in d, such as id, from matching.
    static const QRegularExpression path_data(QStringLiteral(" d=\"([^\"]*)\""));
    // Counts move commands rather than path elements, since with --flat one element carries many
    // sub-paths and each begins with M or m.
    for ( auto it = path_data.globalMatch(svg); it.hasNext(); )
        count += int(it.next().captured(1).count(QRegularExpression("[Mm]")));
    return count;
}

struct CommandCase
{
    friend void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // A function rather than an image, so painting waits until the test runs; drawing text needs
    // the application object to exist by then.
    std::function<QImage()> image;
};

class TracerAgainstCommand : public ::testing::TestWithParam<CommandCase> {};

// Compares only the number of sub-paths, not their shape. This suits the text case, whose count
// depends on the font installed and so can't be written down here.
TEST_P(TracerAgainstCommand, PathCountsAgree)
{
    QImage image = GetParam().image();
    int expected = potrace_command_paths(image);
    if ( expected < 0 )
        GTEST_SKIP() << "the potrace command is not available";
    EXPECT_EQ(trace_alpha(image).size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Tracer, TracerAgainstCommand, ::testing::Values(
    CommandCase{"Disc", disc_image},
    CommandCase{"Ring", ring_image},
    CommandCase{"Scattered", scattered_image},
    CommandCase{"Text", [] {
        QImage image = transparent(400, 80);
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 400, 80), Qt::AlignCenter, QStringLiteral("Boa 8%@&"));
        return image;
    }}
), [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

/// Single-pixel squares: potrace's worst case, minutes at two thousand pixels a side.
QImage checkerboard(int side)
{
    // Needs no initial fill, because the loops write every pixel.
    QImage image(side, side, QImage::Format_RGBA8888);
    for ( int y = 0; y < side; y++ )
        for ( int x = 0; x < side; x++ )
            image.setPixelColor(x, y, (x + y) % 2 ? Qt::black : Qt::transparent);
    return image;
}

} // namespace

TEST(Tracer, CancelledBeforeStartingTracesNothing)
{
    // The tracer is given a pointer to the flag, so the flag is declared first and outlives it.
    std::atomic<bool> cancel = true;
    Tracer tracer(checkerboard(64), TraceOptions());
    tracer.set_cancel_flag(&cancel);
    int reports = 0;
    QObject::connect(&tracer, &Tracer::progress, [&reports](double) { reports++; });
    MultiBezier out;
    EXPECT_FALSE(tracer.trace(out));
    EXPECT_EQ(out.size(), 0);
    EXPECT_EQ(reports, 0);
}

TEST(Tracer, CancelledWhileTracingGivesUpWithNothing)
{
    std::atomic<bool> cancel = false;
    // Large enough, with 180000 black pixels, that work remains after the first progress report.
    Tracer tracer(checkerboard(600), TraceOptions());
    tracer.set_cancel_flag(&cancel);
    std::vector<double> reports;
    // The first report raises the flag from inside trace, so cancelling happens at a point the
    // test controls rather than after a delay.
    QObject::connect(&tracer, &Tracer::progress, [&](double value) {
        reports.push_back(value);
        cancel = true;
    });
    MultiBezier out;
    EXPECT_FALSE(tracer.trace(out));
    EXPECT_EQ(out.size(), 0);
    // Progress reached this thread before the request; none is told after giving up.
    ASSERT_GE(reports.size(), 1u);
    // The end of the default range is 100, so a cancelled trace must never have reported it.
    EXPECT_LT(reports.back(), 100);
}

TEST(Tracer, ProgressIsToldOnTheCallingThreadUpToTheEnd)
{
    Tracer tracer(checkerboard(40), TraceOptions());
    std::vector<double> reports;
    bool other_thread = false;
    // Connected without a context object, the lambda runs directly in whichever thread emits the
    // signal, so an emission from a worker thread would be caught here. The check needs a
    // QCoreApplication living on the thread that runs the tests.
    QObject::connect(&tracer, &Tracer::progress, [&](double value) {
        reports.push_back(value);
        other_thread = other_thread || QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    MultiBezier out;
    ASSERT_TRUE(tracer.trace(out));
    EXPECT_GT(out.size(), 0);
    ASSERT_FALSE(reports.empty());
    // Compared exactly: a finished trace must report the very end of the range, not a value close
    // to it.
    EXPECT_EQ(reports.back(), 100);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_FALSE(other_thread);
}
