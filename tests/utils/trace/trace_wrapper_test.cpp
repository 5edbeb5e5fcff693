/*
 * Traces generated images with TraceWrapper and checks both halves of its work: the trace calls,
 * which append one TraceResult per colour, and apply(), which turns such results into a group of
 * shapes in the document. The presets choose a palette and a way of tracing; the exact, closest
 * and mono calls are also tested alone, with their progress signals and cancelling. Some apply()
 * tests build the results by hand, so they do not depend on tracing. Near the end one test renders
 * the traced group and compares it with the source picture.
 */
#include "utils/trace/trace_wrapper.hpp"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <thread>

#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth;
using utils::trace::TraceWrapper;

namespace {

/// Vertical stripes of @p colors, each @p stripe pixels wide.
QImage stripes(int width, int height, const std::vector<QRgb>& colors, int stripe)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Colours repeat from the start when they run out, so the list must not be empty. With two
    // colours and stripe 2, a width of 8 gives each colour two separate stripes.
    for ( int y = 0; y < height; y++ )
        for ( int x = 0; x < width; x++ )
            image.setPixel(x, y, colors[(x / stripe) % colors.size()]);
    return image;
}

/// Every pixel a colour of @p colors, changing at each pixel.
QImage noise(int width, int height, const std::vector<QRgb>& colors)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Each row is shifted by 7 colours against the one above, so equal colours do not line up in
    // columns unless the number of colours divides 7.
    for ( int y = 0; y < height; y++ )
        for ( int x = 0; x < width; x++ )
            image.setPixel(x, y, colors[(x + y * 7) % colors.size()]);
    return image;
}

std::vector<QRgb> distinct_colors(int count)
{
    std::vector<QRgb> colors;
    // 37 is odd, so the red value differs for each i from 0 to 255 and up to 256 colours are
    // distinct. For example i = 1 gives (37, 91, 13).
    for ( int i = 0; i < count; i++ )
        colors.push_back(qRgb((i * 37) % 256, (i * 91) % 256, (i * 13 + i / 7) % 256));
    return colors;
}

/// Two flat discs and a bar on white, without anti-aliasing: four colours.
QImage flat_drawing(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    // The three shapes do not touch, so each has a single outline. For side 200 this disc spans 20
    // to 100 both ways, the next one is centred at (140, 120), and the bar starts at y 140.
    painter.drawEllipse(QPointF(side * 0.3, side * 0.3), side * 0.2, side * 0.2);
    painter.setBrush(QColor(30, 30, 200));
    painter.drawEllipse(QPointF(side * 0.7, side * 0.6), side * 0.25, side * 0.2);
    painter.setBrush(QColor(30, 160, 30));
    painter.drawRect(QRectF(side * 0.1, side * 0.7, side * 0.3, side * 0.2));
    return image;
}

class TraceWrapperTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own document and one
    // fresh composition.
    void SetUp() override { comp = document.assets()->add_comp_no_undo(); }

    model::Document document;
    model::Composition* comp = nullptr;
};

struct SuggestionCase
{
    friend void PrintTo(const SuggestionCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // A function, so that the image is drawn when its test runs and not when the table of cases is
    // built.
    std::function<QImage()> image;
    TraceWrapper::Preset expected;
};

// Only the parameter interface is added here. TestWithParam would bring in ::testing::Test a
// second time beside the one from TraceWrapperTest.
class PresetSuggestion : public TraceWrapperTest, public ::testing::WithParamInterface<SuggestionCase> {};

TEST_P(PresetSuggestion, FollowsSizeAndColours)
{
    TraceWrapper wrapper(comp, GetParam().image(), "image");
    EXPECT_EQ(wrapper.preset_suggestion(), GetParam().expected);
}

// Few colours give the pixel preset at 100 pixels wide but no longer at 128, where the same kind
// of stripes counts as flat. Many colours in a small image, or a width of 2000 even with three
// colours, lead to the complex preset.
INSTANTIATE_TEST_SUITE_P(TraceWrapper, PresetSuggestion, ::testing::Values(
    SuggestionCase{"SmallFewColours", [] { return stripes(100, 100, distinct_colors(20), 5); }, TraceWrapper::PixelPreset},
    SuggestionCase{"SmallManyColours", [] { return noise(100, 100, distinct_colors(200)); }, TraceWrapper::ComplexPreset},
    SuggestionCase{"FlatDrawing", [] { return flat_drawing(300); }, TraceWrapper::FlatPreset},
    SuggestionCase{"WideImage", [] { return stripes(2000, 10, distinct_colors(3), 5); }, TraceWrapper::ComplexPreset},
    SuggestionCase{"JustTooLargeForPixels", [] { return stripes(128, 20, distinct_colors(3), 5); }, TraceWrapper::FlatPreset}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceWrapperTest, PixelPresetKeepsTheColoursAndMakesRectangles)
{
    TraceWrapper wrapper(comp, stripes(8, 4, {qRgb(255, 0, 0), qRgb(0, 0, 255)}, 2), "art");
    // A colour that is not in the image, to show that this preset leaves the caller's list as it
    // was.
    std::vector<QRgb> colors{qRgb(1, 2, 3)};
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_preset(TraceWrapper::PixelPreset, 16, colors, results);

    EXPECT_EQ(colors, std::vector<QRgb>{qRgb(1, 2, 3)});
    ASSERT_EQ(results.size(), 2u);
    // Increasing colour order: blue before red.
    EXPECT_EQ(results[0].color, QColor(0, 0, 255));
    EXPECT_EQ(results[1].color, QColor(255, 0, 0));
    // Eight columns in stripes of two make red at x 0 and 4 and blue at x 2 and 6, each 2 x 4
    // pixels.
    EXPECT_EQ(results[0].rects.size(), 2u);
    EXPECT_EQ(results[1].rects.size(), 2u);
    EXPECT_EQ(results[1].rects[0], QRectF(0, 0, 2, 4));
    EXPECT_TRUE(results[0].bezier.empty());
}

TEST_F(TraceWrapperTest, FlatPresetTracesTheEdgeExclusionPalette)
{
    TraceWrapper wrapper(comp, flat_drawing(200), "drawing");
    std::vector<QRgb> colors;
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_preset(TraceWrapper::FlatPreset, 16, colors, results);

    // The list comes in empty and is filled with the palette that was traced. Although 16 is
    // passed, it holds just the four colours the drawing has.
    EXPECT_EQ(colors, wrapper.eem_colors());
    ASSERT_EQ(colors.size(), 4u) << "white and the three shapes";
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(wrapper.options().min_area(), 16);
    EXPECT_NEAR(wrapper.options().smoothness(), 0.75, 1e-3);
    for ( const auto& result : results )
        EXPECT_FALSE(result.bezier.empty()) << result.color.name().toStdString();
}

TEST_F(TraceWrapperTest, ComplexPresetUsesTheOctreeCount)
{
    // 64 columns in stripes of 2 have room for 32 of the 40 colours, which is still well above the
    // 8 asked for below, so the palette has to be reduced.
    TraceWrapper wrapper(comp, stripes(64, 16, distinct_colors(40), 2), "noise");
    std::vector<QRgb> colors;
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_preset(TraceWrapper::ComplexPreset, 8, colors, results);
    EXPECT_EQ(colors.size(), 8u);
    EXPECT_EQ(results.size(), 8u);
}

TEST_F(TraceWrapperTest, ClosestTracingSkipsColoursThePaletteCannotIndex)
{
    // 256 colours: the indexed image has room for 255 and its transparent entry.
    QImage image = stripes(256, 4, distinct_colors(256), 1);
    TraceWrapper wrapper(comp, image, "many");
    std::vector<TraceWrapper::TraceResult> results;
    int progress_max = 0;
    QObject::connect(&wrapper, &TraceWrapper::progress_max_changed, [&](int max) { progress_max = max; });
    wrapper.trace_closest(distinct_colors(256), results);
    EXPECT_EQ(results.size(), 255u);
    // The range is 100 steps for each colour that is really traced, so the skipped one does not
    // count and the progress can reach its end.
    EXPECT_EQ(progress_max, 255 * 100);
}

TEST_F(TraceWrapperTest, ExactTracingReportsProgressPerColour)
{
    QImage image = flat_drawing(120);
    TraceWrapper wrapper(comp, image, "drawing");
    int progress_max = 0;
    std::vector<int> progress;
    QObject::connect(&wrapper, &TraceWrapper::progress_max_changed, [&](int max) { progress_max = max; });
    QObject::connect(&wrapper, &TraceWrapper::progress_changed, [&](int value) { progress.push_back(value); });

    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_exact({qRgb(200, 30, 30), qRgb(30, 160, 30)}, 0, results);
    ASSERT_EQ(results.size(), 2u);
    // Red and green are one connected shape each, so each result has one outline. The blue disc
    // and the white ground were not asked for and give no result.
    EXPECT_EQ(results[0].bezier.size(), 1);
    EXPECT_EQ(results[1].bezier.size(), 1);
    EXPECT_EQ(progress_max, 200);
    ASSERT_FALSE(progress.empty());
    // Progress runs on across colours: the second one reports from 100 to 200 and does not start
    // again at 0.
    EXPECT_GT(progress.back(), 100);
    for ( int value : progress )
        EXPECT_LE(value, 200);
}

struct CancelCase
{
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<void(TraceWrapper&, std::vector<TraceWrapper::TraceResult>&)> trace;
};

// Each case is one trace call, so the same checks on cancelling apply to the three ways of
// tracing.
class TraceWrapperCancel : public TraceWrapperTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(TraceWrapperCancel, StopsAtTheFirstProgressAndKeepsNoColour)
{
    TraceWrapper wrapper(comp, flat_drawing(120), "drawing");
    int reports = 0;
    // The dialog cancels from the GUI thread while the trace runs on a worker.
    QObject::connect(&wrapper, &TraceWrapper::progress_changed, [&](int) {
        reports++;
        // Joining makes sure cancel() has taken effect before the handler returns and the trace
        // goes on; without it a second report could slip in. The trace stands still meanwhile, so
        // cancel() must not wait for it to end, or neither would continue.
        std::thread([&wrapper] { wrapper.cancel(); }).join();
    });
    // One result is there beforehand, to tell "adds nothing" apart from "clears the list".
    std::vector<TraceWrapper::TraceResult> results{{Qt::white, {}, {}}};
    GetParam().trace(wrapper, results);
    EXPECT_TRUE(wrapper.cancelled());
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(results.size(), 1u) << "results from before the trace are kept";
    EXPECT_EQ(results[0].color, QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Modes, TraceWrapperCancel, ::testing::Values(
    CancelCase{"Mono", [](TraceWrapper& w, auto& r) { w.trace_mono(Qt::black, false, 128, r); }},
    CancelCase{"Exact", [](TraceWrapper& w, auto& r) { w.trace_exact({qRgb(200, 30, 30), qRgb(30, 160, 30)}, 0, r); }},
    CancelCase{"Closest", [](TraceWrapper& w, auto& r) { w.trace_closest({qRgb(200, 30, 30), qRgb(255, 255, 255)}, r); }}
), [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceWrapperTest, MonoTracingFollowsAlpha)
{
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the drawing is complete before the
    // wrapper gets the image.
    QPainter(&image).fillRect(10, 10, 20, 20, Qt::black);
    TraceWrapper wrapper(comp, image, "mono");
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_mono(Qt::green, false, 128, results);
    // Appended after the first result. The inverted trace takes the transparent part: the edge of
    // the image and the edge of the square make two outlines. The colour is the one passed in, not
    // the black of the picture.
    wrapper.trace_mono(Qt::red, true, 128, results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].color, QColor(Qt::green));
    EXPECT_EQ(results[0].bezier.bounding_box(), QRectF(10, 10, 20, 20));
    EXPECT_EQ(results[1].bezier.size(), 2) << "the outside with a hole";
}

TEST_F(TraceWrapperTest, ApplyWithOneResultFillsTheGroupDirectly)
{
    TraceWrapper wrapper(comp, QImage(10, 10, QImage::Format_ARGB32), "logo");
    // Built by hand with one outline and one rectangle, so that both kinds of shape appear in the
    // group.
    std::vector<TraceWrapper::TraceResult> results(1);
    results[0].color = QColor(10, 20, 30);
    results[0].bezier.move_to({0, 0});
    results[0].bezier.line_to({5, 0});
    results[0].bezier.line_to({5, 5});
    results[0].bezier.close();
    results[0].rects = {QRectF(2, 3, 4, 6)};

    model::Group* group = wrapper.apply(results, 2);
    ASSERT_EQ(comp->shapes.size(), 1);
    EXPECT_EQ(comp->shapes[0], group);
    EXPECT_EQ(group->name.get(), "Traced logo");
    ASSERT_EQ(group->shapes.size(), 4);

    // The style comes first, then the outlines, then the rectangles; the indices below rely on
    // this order.
    auto fill = qobject_cast<model::Fill*>(group->shapes[0]);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color.get(), QColor(10, 20, 30));
    auto stroke = qobject_cast<model::Stroke*>(group->shapes[1]);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->width.get(), 2);
    auto path = qobject_cast<model::Path*>(group->shapes[2]);
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->closed.get());
    // Closing joins the last point to the first without adding a fourth.
    EXPECT_EQ(path->shape.get().size(), 3);
    auto rect = qobject_cast<model::Rect*>(group->shapes[3]);
    ASSERT_TRUE(rect);
    // The position is the centre: 2 + 4 / 2 = 4 and 3 + 6 / 2 = 6. It only happens to have the
    // same numbers as the size.
    EXPECT_EQ(rect->position.get(), QPointF(4, 6));
    EXPECT_EQ(rect->size.get(), QSizeF(4, 6));

    // One undoable step.
    EXPECT_TRUE(document.undo());
    EXPECT_EQ(comp->shapes.size(), 0);
}

TEST_F(TraceWrapperTest, ApplyWithSeveralResultsMakesOneGroupPerColour)
{
    TraceWrapper wrapper(comp, QImage(10, 10, QImage::Format_ARGB32), "art");
    std::vector<TraceWrapper::TraceResult> results(2);
    results[0].color = QColor(255, 0, 0);
    results[0].rects = {QRectF(0, 0, 1, 1)};
    results[1].color = QColor(0, 0x80, 0xff);

    model::Group* group = wrapper.apply(results, 0);
    ASSERT_EQ(group->shapes.size(), 2);
    auto red = qobject_cast<model::Group*>(group->shapes[0]);
    auto blue = qobject_cast<model::Group*>(group->shapes[1]);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->name.get(), "#ff0000");
    // Two lower-case hex digits per channel, so a red of 0 is written as "00".
    EXPECT_EQ(blue->name.get(), "#0080ff");
    EXPECT_EQ(red->group_color.get(), QColor(255, 0, 0));
    ASSERT_EQ(red->shapes.size(), 2) << "no stroke at width 0";
    EXPECT_TRUE(qobject_cast<model::Fill*>(red->shapes[0]));
    EXPECT_TRUE(qobject_cast<model::Rect*>(red->shapes[1]));
    // This result has neither outlines nor rectangles, so its group holds the fill alone.
    EXPECT_EQ(blue->shapes.size(), 1);
}

TEST_F(TraceWrapperTest, ApplyWithoutResultsAddsAnEmptyGroup)
{
    TraceWrapper wrapper(comp, QImage(), "nothing");
    std::vector<TraceWrapper::TraceResult> results;
    // An empty list still yields a valid group, so the caller gets no null pointer here.
    model::Group* group = wrapper.apply(results, 1);
    EXPECT_EQ(group->shapes.size(), 0);
    EXPECT_EQ(comp->shapes.size(), 1);
}

TEST_F(TraceWrapperTest, TracedDrawingCoversThePicture)
{
    QImage image = flat_drawing(160);
    TraceWrapper wrapper(comp, image, "drawing");
    // The composition gets the size of the picture, so that rendering at 160 x 160 puts each pixel
    // over the one it is compared with.
    comp->width.set(160);
    comp->height.set(160);
    std::vector<QRgb> colors;
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_preset(TraceWrapper::FlatPreset, 16, colors, results);
    wrapper.apply(results, 0);

    QImage rendered = comp->render_image(0, QSize(160, 160), QColor());
    int differing = 0;
    for ( int y = 0; y < 160; y++ )
        for ( int x = 0; x < 160; x++ )
        {
            QColor a = image.pixelColor(x, y), b = rendered.pixelColor(x, y);
            // The three channel differences are added up, so slight shifts in colour pass. White
            // against the red disc gives 55 + 225 + 225 = 505 and counts. The limit below is 1280
            // of the 25600 pixels, or 5%.
            if ( std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60 )
                differing++;
        }
    // Only along the outlines may the traced shapes differ from the picture.
    EXPECT_LT(differing, 160 * 160 / 20);
}

} // namespace

#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/shapes/image.hpp"

namespace {

TEST_F(TraceWrapperTest, ImageNodeGetsTheGroupRightAfterItWithItsTransform)
{
    auto* bitmap = document.assets()->images->values.insert(std::make_unique<model::Bitmap>(&document));
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(5, 5, 10, 10, Qt::black);
    bitmap->set_pixmap(picture, "png");

    // One group before the image and one after it, so that "right after the image" is neither the
    // start nor the end of the list.
    comp->shapes.insert(std::make_unique<model::Group>(&document));
    auto* image = static_cast<model::Image*>(comp->shapes.insert(std::make_unique<model::Image>(&document)));
    comp->shapes.insert(std::make_unique<model::Group>(&document));
    // The reference has to be set before the wrapper is made, since that takes its picture from
    // the node.
    image->image.set_ref(bitmap);
    image->name.set("Photo");
    image->transform->position.set(QPointF(100, 50));
    image->transform->rotation.set(30);

    TraceWrapper wrapper(image);
    EXPECT_EQ(wrapper.size(), QSize(40, 20));
    // The picture went in as ARGB32, so the wrapper holds a converted image.
    EXPECT_EQ(wrapper.image().format(), QImage::Format_RGBA8888);
    std::vector<TraceWrapper::TraceResult> results;
    wrapper.trace_mono(Qt::black, false, 128, results);
    model::Group* group = wrapper.apply(results, 0);

    ASSERT_EQ(comp->shapes.size(), 4);
    // The new group takes index 2, behind the image at 1, and moves the second group to 3.
    EXPECT_EQ(comp->shapes[2], group);
    EXPECT_EQ(group->name.get(), "Traced Photo");
    // Traced shapes are in the picture's own pixels, so without the node's position and rotation
    // they would not lie over the image.
    EXPECT_EQ(group->transform->position.get(), QPointF(100, 50));
    EXPECT_EQ(group->transform->rotation.get(), 30);
}

} // namespace
