#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <QPainter>
#include <QTest>
#include <QThreadPool>

#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/render/band_replay.hpp"
#include "model/render/banded_paint.hpp"
#include "model/render/drawn_in_pool.hpp"
#include "model/render/paint_recording.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/text/custom_font.hpp"
#include "model/text/custom_font_database.hpp"
#include "model/text/font_files.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

const QSize image_size(300, 300);

::testing::AssertionResult same_pixels(const QImage& direct, const QImage& banded)
{
    if ( direct.size() != banded.size() || direct.format() != banded.format() )
        return ::testing::AssertionFailure() << "the images differ in size or format";
    int differing = 0;
    QPoint first;
    for ( int y = 0; y < direct.height(); y++ )
    {
        auto a = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
        auto b = reinterpret_cast<const QRgb*>(banded.constScanLine(y));
        for ( int x = 0; x < direct.width(); x++ )
        {
            if ( a[x] != b[x] && differing++ == 0 )
                first = QPoint(x, y);
        }
    }
    if ( differing == 0 )
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ, the first at (" << first.x() << ", " << first.y() << "): "
           << std::hex << direct.pixel(first) << " painted directly, " << banded.pixel(first) << " in bands";
}

using Paint = std::function<void(QPainter*)>;

/// As the canvas paints: drawings that change as a whole, bands drawn while recording.
BandedPaintOptions drawn_options()
{
    BandedPaintOptions options;
    options.still_fills = StillFills::Drawn;
    return options;
}
const BandedPaintOptions drawn = drawn_options();

QImage painted_directly(const Paint& paint, const QSize& size = image_size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    return image;
}

/**
 * What the recording replays to in bands at least @p rows high, cut clear of what must be
 * drawn whole when @p around_whole, else evenly, through it.
 */
QImage replayed_in_bands(const PaintRecording& recording, int rows, bool around_whole)
{
    QImage image(image_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const std::vector<int> edges = band_edges(recording, image.height(), image.height() / rows, rows, around_whole ? INT_MAX : 0);
    for ( std::size_t i = 0; i + 1 < edges.size(); i++ )
        replay_band(recording, image, edges[i], edges[i + 1]);
    return image;
}

/**
 * Checks that @p paint comes out the same recorded and replayed in bands of several
 * heights, and through paint_banded() on the band threads, as painted directly; and
 * whether it could be recorded at all.
 */
void expect_banded_as_direct(const Paint& paint, bool recordable)
{
    const QImage direct = painted_directly(paint);

    QImage like(image_size, QImage::Format_ARGB32_Premultiplied);
    RecordingDevice device(like);
    {
        QPainter painter(&device);
        paint(&painter);
    }
    EXPECT_EQ(device.recording().recordable(), recordable);
    if ( device.recording().recordable() )
    {
        for ( int rows : {1, 3, 16} )
        {
            EXPECT_TRUE(same_pixels(direct, replayed_in_bands(device.recording(), rows, true)))
                << "bands of " << rows << " rows";
            EXPECT_TRUE(same_pixels(direct, replayed_in_bands(device.recording(), rows, false)))
                << "even bands of " << rows << " rows";
        }
    }

    QImage threaded(image_size, QImage::Format_ARGB32_Premultiplied);
    paint_banded(threaded, Qt::transparent, paint);
    EXPECT_TRUE(same_pixels(direct, threaded)) << "on the band threads";
}

// Documents --------------------------------------------------------------------------

const QColor red(255, 0, 0);
const QColor green(0, 160, 0);
const QColor blue(0, 0, 255, 160);

Gradient* add_gradient(ShapeScene& s, Gradient::GradientType type, const QPointF& start, const QPointF& end)
{
    auto made_stops = std::make_unique<GradientColors>(&s.document);
    made_stops->colors.set(QGradientStops{{0, red}, {0.6, QColor(255, 255, 0, 100)}, {1, blue}});
    GradientColors* colors = s.document.assets()->gradient_colors->values.insert(std::move(made_stops));
    Gradient* gradient = s.document.assets()->gradients->values.insert(std::make_unique<Gradient>(&s.document));
    gradient->colors.set_ref(colors);
    gradient->type.set(type);
    gradient->start_point.set(start);
    gradient->end_point.set(end);
    return gradient;
}

Group* patch(ShapeScene& s, ShapeListProperty& list, const QRectF& box, const QColor& color)
{
    Group* group = s.add<Group>(list);
    s.add_fill(group->shapes, color);
    s.add_rect(group->shapes, box);
    return group;
}

Stroke* add_stroke(ShapeScene& s, ShapeListProperty& list, const QColor& color, float width)
{
    Stroke* stroke = s.add<Stroke>(list);
    stroke->color.set(color);
    stroke->width.set(width);
    return stroke;
}

/// Something to blend with, drawn under what a case tests.
void backdrop(ShapeScene& s)
{
    patch(s, s.composition->shapes, QRectF(0, 0, 100, 45.3), QColor(40, 90, 200));
}

/// A layer masked by a first child painting @p mask_color over an L of fractional rows.
Layer* masked_layer(ShapeScene& s, MaskSettings::MaskMode mode, const QColor& mask_color, bool inverted)
{
    Layer* layer = s.add_layer(s.composition->shapes);
    layer->mask->mask.set(mode);
    layer->mask->inverted.set(inverted);
    Group* mask = s.add<Group>(layer->shapes);
    s.add_fill(mask->shapes, mask_color);
    s.add_rect(mask->shapes, QRectF(10, 20.3, 20, 60));
    s.add_rect(mask->shapes, QRectF(10, 60.3, 60, 20));
    patch(s, layer->shapes, QRectF(5, 5, 90, 90), green);
    return layer;
}

struct DocumentCase
{
    const char* name;
    std::function<void(ShapeScene&)> build;
    bool recordable = true;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

const DocumentCase document_cases[] = {
    {"Fills", [](ShapeScene& s) {
         patch(s, s.composition->shapes, QRectF(10.2, 10.7, 50, 40.1), red);
         Group* group = s.add<Group>(s.composition->shapes);
         s.add_fill(group->shapes, blue);
         s.add_ellipse(group->shapes, QPointF(55.5, 50.25), 70.3);
     }},
    {"WideStrokes", [](ShapeScene& s) {
         Group* group = s.add<Group>(s.composition->shapes);
         Stroke* stroke = add_stroke(s, group->shapes, blue, 6.5);
         stroke->join.set(Stroke::MiterJoin);
         stroke->miter_limit.set(4);
         s.add_rect(group->shapes, QRectF(15.3, 12.1, 60, 70));
         s.add_ellipse(group->shapes, QPointF(50, 50), 40);
     }},
    {"ThinStrokes", [](ShapeScene& s) {
         // Drawn through the pen: each must end up within one band.
         for ( int i = 0; i < 6; i++ )
         {
             Group* group = s.add<Group>(s.composition->shapes);
             add_stroke(s, group->shapes, red, 0.3f);
             s.add_ellipse(group->shapes, QPointF(20 + 11 * i, 8 + 16.7 * i), 9);
         }
     }},
    {"TrimmedStrokes", [](ShapeScene& s) {
         // A modifier hands its stroke's paths to the pen whatever its width.
         Layer* layer = s.add_layer(s.composition->shapes);
         Trim* trim = s.add<Trim>(layer->shapes);
         trim->end.set(0.7f);
         add_stroke(s, layer->shapes, green, 4);
         s.add_ellipse(layer->shapes, QPointF(50, 50), 60);
         s.add_rect(layer->shapes, QRectF(20, 30, 30, 10));
     }},
    {"Gradients", [](ShapeScene& s) {
         Group* linear = patch(s, s.composition->shapes, QRectF(0, 0, 100, 60), red);
         static_cast<Fill*>(linear->shapes[0])->use.set_ref(add_gradient(s, Gradient::Linear, {3, 7}, {90, 50}));
         Group* radial = s.add<Group>(s.composition->shapes);
         s.add_fill(radial->shapes, red)->use.set_ref(add_gradient(s, Gradient::Radial, {60, 60}, {95, 70}));
         s.add_ellipse(radial->shapes, QPointF(60, 60), 70);
     }},
    {"OutlineMask", [](ShapeScene& s) { masked_layer(s, MaskSettings::Alpha, Qt::white, false); }},
    {"OutlineMasksAlike", [](ShapeScene& s) {
         // Masked alike one after the other, as by a matte shared by several layers, and
         // then by the same mask elsewhere.
         masked_layer(s, MaskSettings::Alpha, Qt::white, false);
         masked_layer(s, MaskSettings::Alpha, Qt::white, false);
         masked_layer(s, MaskSettings::Alpha, Qt::white, false)->transform->position.set(QPointF(30.5, 12.25));
     }},
    {"InvertedMask", [](ShapeScene& s) { masked_layer(s, MaskSettings::Alpha, Qt::white, true); }},
    {"AlphaMatte", [](ShapeScene& s) { masked_layer(s, MaskSettings::Alpha, QColor(255, 255, 255, 120), false); }},
    {"LumaMatte", [](ShapeScene& s) { masked_layer(s, MaskSettings::Luma, QColor(128, 200, 30), false); }},
    {"SeparableBlend", [](ShapeScene& s) {
         backdrop(s);
         patch(s, s.composition->shapes, QRectF(20, 10, 60, 80), QColor(200, 160, 20))->blend_mode.set(Group::Multiply);
     }},
    {"BlendThatReadsTheBackdrop", [](ShapeScene& s) {
         backdrop(s);
         patch(s, s.composition->shapes, QRectF(20, 10, 60, 80), QColor(200, 160, 20))->blend_mode.set(Group::Hue);
     }, false},
    {"Opacity", [](ShapeScene& s) {
         Group* group = s.add<Group>(s.composition->shapes);
         group->opacity.set(0.45f);
         patch(s, group->shapes, QRectF(10, 10, 50, 50), red);
         patch(s, group->shapes, QRectF(30, 30, 60, 60), blue)->opacity.set(0.7f);
     }},
    {"PreComposition", [](ShapeScene& s) {
         auto made = std::make_unique<Composition>(&s.document);
         made->width.set(200);
         made->height.set(200);
         Composition* inner = s.document.assets()->compositions->values.insert(std::move(made));
         patch(s, inner->shapes, QRectF(-20, -20, 240, 240), red);
         Group* circle = s.add<Group>(inner->shapes);
         s.add_fill(circle->shapes, blue);
         s.add_ellipse(circle->shapes, QPointF(40, 30), 50);
         auto layer = s.add<PreCompLayer>();
         layer->composition.set_ref(inner);
         layer->size.set(QSizeF(70, 45));
         layer->transform->position.set(QPointF(12.5, 20.25));
         layer->transform->rotation.set(12);
     }},
    {"Image", [](ShapeScene& s) {
         QImage pixels(17, 11, QImage::Format_ARGB32_Premultiplied);
         for ( int y = 0; y < pixels.height(); y++ )
             for ( int x = 0; x < pixels.width(); x++ )
                 pixels.setPixel(x, y, qRgba(x * 15, y * 23, 128, 255));
         auto bitmap = std::make_unique<Bitmap>(&s.document);
         bitmap->set_pixmap(pixels, "png");
         Bitmap* listed = s.document.assets()->images->values.insert(std::move(bitmap));
         Image* image = s.add<Image>();
         image->image.set_ref(listed);
         image->transform->position.set(QPointF(20.3, 15.6));
         image->transform->scale.set(QVector2D(3.4f, 4.1f));
         image->transform->rotation.set(7);
     }},
    {"Text", [](ShapeScene& s) {
         Layer* layer = s.add_layer(s.composition->shapes);
         s.add_fill(layer->shapes, red);
         TextShape* text = s.add<TextShape>(layer->shapes);
         text->font->family.set("DejaVu Sans");
         text->font->style.set("Book");
         text->font->size.set(17);
         text->text.set("Bands\nof text");
         text->position.set(QPointF(8, 30));
     }},
};

struct ViewCase
{
    const char* name;
    QTransform transform;
};

const ViewCase view_cases[] = {
    {"Scaled", QTransform::fromScale(3, 3)},
    {"RotatedAndScaled", QTransform().translate(150, 150).rotate(33).scale(2.3, 1.7).translate(-50, -50)},
};

class BandedDocument : public ::testing::TestWithParam<std::tuple<DocumentCase, ViewCase>>
{
protected:
    void SetUp() override
    {
        if ( std::string(std::get<0>(GetParam()).name) == "Text" )
        {
            const QByteArray bytes = orvanth::test::read_font_bytes("DejaVuSans.ttf");
            ORVANTH_REQUIRE_FONT(bytes, "DejaVuSans.ttf");
            font = CustomFontDatabase::instance().add_font({}, bytes);
        }
    }

    CustomFont font;
};

/// Frame 5 of @p scene, antialiased, seen through @p view.
Paint scene_paint(const ShapeScene& scene, const ViewCase& view)
{
    return [&scene, transform = view.transform](QPainter* painter) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setTransform(transform);
        scene.composition->paint(painter, 5, VisualNode::Render);
    };
}

std::string document_case_name(const ::testing::TestParamInfo<std::tuple<DocumentCase, ViewCase>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

} // namespace

TEST_P(BandedDocument, EqualsPaintingDirectly)
{
    const auto& [document, view] = GetParam();
    ShapeScene scene;
    document.build(scene);
    expect_banded_as_direct(scene_paint(scene, view), document.recordable);
}

// Frames drawn alike keep the pixels of their fills: the second and later ones blend those
// instead of rasterising, and must still come out as painting directly.
TEST_P(BandedDocument, RepeatedFramesEqualPaintingDirectly)
{
    const auto& [document, view] = GetParam();
    ShapeScene scene;
    document.build(scene);
    const Paint paint = scene_paint(scene, view);
    const QImage direct = painted_directly(paint);
    for ( int frame = 0; frame < 3; frame++ )
    {
        QImage banded(image_size, QImage::Format_ARGB32_Premultiplied);
        paint_banded(banded, Qt::transparent, paint);
        EXPECT_TRUE(same_pixels(direct, banded)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, BandedDocument,
                         ::testing::Combine(::testing::ValuesIn(document_cases), ::testing::ValuesIn(view_cases)),
                         document_case_name);

// What QPainter can be asked beyond what the shapes paint ---------------------------

namespace {

struct PainterCase
{
    const char* name;
    Paint paint;
    bool recordable = true;
};

void PrintTo(const PainterCase& c, std::ostream* os) { *os << c.name; }

QImage pattern_image()
{
    QImage image(13, 9, QImage::Format_ARGB32_Premultiplied);
    for ( int y = 0; y < image.height(); y++ )
        for ( int x = 0; x < image.width(); x++ )
            image.setPixel(x, y, qRgba(x * 19, 255 - y * 25, (x * y) % 255, 255));
    return image;
}

QPainterPath star()
{
    QPainterPath path;
    path.moveTo(150, 20);
    for ( int i = 1; i < 5; i++ )
        path.lineTo(QTransform().translate(150, 150).rotate(144 * i).translate(-150, -150).map(QPointF(150, 20)));
    path.closeSubpath();
    return path;
}

const PainterCase painter_cases[] = {
    {"DashedPens", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setPen(QPen(Qt::red, 5.5, Qt::DashDotLine, Qt::FlatCap));
         p->drawPath(star());
         p->setPen(QPen(Qt::blue, 1, Qt::DashLine));
         p->drawEllipse(QRectF(20, 20, 40, 30));
     }, false},
    {"DashedWidePenOnCurves", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setPen(QPen(Qt::darkGreen, 7, Qt::DashLine, Qt::RoundCap));
         QPainterPath path;
         path.addEllipse(QRectF(30.5, 40.25, 230, 200));
         p->drawPath(path);
     }},
    {"ThinPensCrossingRows", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setPen(QPen(Qt::black, 0.8));
         for ( int i = 0; i < 8; i++ )
         {
             QPainterPath path;
             path.moveTo(10 + 30 * i, 5 + 35 * i);
             path.cubicTo(40 + 30 * i, 10 + 35 * i, 5 + 30 * i, 25 + 35 * i, 35 + 30 * i, 30 + 35 * i);
             p->drawPath(path);
         }
     }},
    {"Rectangles", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setBrush(QColor(200, 30, 90, 180));
         p->setPen(Qt::NoPen);
         const QRectF rects[] = {QRectF(10.5, 10.25, 100, 20.5), QRectF(50.3, 100.7, 180, 30.1)};
         p->drawRects(rects, 2);
         p->fillRect(QRectF(120.4, 200.6, 90.1, 40.3), QColor(10, 200, 20));
     }},
    {"Polygons", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setBrush(QColor(30, 30, 220, 200));
         p->setPen(Qt::NoPen);
         p->drawPolygon(QPolygonF({{10.5, 20.5}, {280, 40.3}, {150, 290.2}, {140, 100}}), Qt::OddEvenFill);
     }},
    {"ImagesScaledWithoutFiltering", [](QPainter* p) {
         p->scale(7.3, 11.9);
         p->drawImage(QPointF(2.2, 1.1), pattern_image());
     }},
    {"ImagesTurnedAndFiltered", [](QPainter* p) {
         p->setRenderHint(QPainter::SmoothPixmapTransform);
         p->translate(40.5, 20.25);
         p->rotate(21);
         p->scale(9.5, 13.25);
         p->drawImage(QPointF(0, 0), pattern_image());
         p->resetTransform();
         p->drawImage(QPointF(3, 250), pattern_image());
     }},
    {"NestedClipsRestored", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setBrush(QColor(250, 120, 0));
         p->setPen(Qt::NoPen);
         p->save();
         p->setClipRect(QRectF(20, 20, 200, 240));
         p->save();
         p->rotate(9);
         QPainterPath circle;
         circle.addEllipse(QRectF(60.5, 40.5, 150, 170));
         p->setClipPath(circle, Qt::IntersectClip);
         QPainterPath everything;
         everything.addRect(QRectF(0, 0, 300, 300));
         p->drawPath(everything);
         p->restore();
         p->setBrush(QColor(0, 100, 250, 120));
         p->drawPath(star());
         p->setClipPath(star(), Qt::ReplaceClip);
         p->setBrush(QColor(20, 200, 20, 160));
         p->drawPath(circle.translated(40, 60));
         p->restore();
         p->drawRect(QRectF(250.5, 250.5, 40, 40));
     }},
    // As layers masked one after the other: clips made again alike, or nearly so, with
    // unclipped strokes between them.
    {"ClipPathsMadeAgain", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         QPainterPath blob;
         blob.addEllipse(QRectF(40.5, 30.25, 190, 150));
         QPainterPath bar;
         bar.addRoundedRect(QRectF(20.5, 100.5, 260, 60), 15, 25);
         QPainterPath everything;
         everything.addRect(QRectF(0, 0, 300, 300));
         const QColor colors[] = {QColor(250, 120, 0, 200), QColor(0, 100, 250, 150), QColor(20, 200, 20, 180)};
         auto masked = [&](const QTransform& matrix, bool antialiased, const QPainterPath* also, int color) {
             p->save();
             p->setRenderHint(QPainter::Antialiasing, antialiased);
             p->setTransform(matrix);
             p->setClipPath(blob, Qt::IntersectClip);
             if ( also )
                 p->setClipPath(*also, Qt::IntersectClip);
             p->setRenderHint(QPainter::Antialiasing);
             p->resetTransform();
             p->setPen(QPen(Qt::black, 3));
             p->setBrush(colors[color % 3]);
             p->drawPath(everything);
             p->restore();
         };
         const QTransform moved = QTransform::fromTranslate(30.5, 60.25);
         masked({}, true, nullptr, 0);
         masked({}, true, nullptr, 1);
         masked(moved, true, nullptr, 2);
         p->setPen(QPen(Qt::darkRed, 4));
         p->drawPath(star());
         p->setPen(Qt::NoPen);
         p->drawPath(blob.translated(-20.5, 90.25));
         masked(moved, true, nullptr, 0);
         masked(moved, false, nullptr, 1);
         masked(moved, true, &bar, 2);
         masked(moved, true, nullptr, 0);
         masked(moved, true, &bar, 1);
         masked(QTransform(moved).rotate(7), true, &bar, 2);
     }},
    {"ClipRectWithFractionalSides", [](QPainter* p) {
         p->scale(1.5, 1.5);
         p->setClipRect(QRectF(20.3, 10.6, 100.2, 80.3));
         p->fillRect(QRectF(0, 0, 200, 200), Qt::blue);
     }, false},
    {"CompositionModesAndOpacity", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setPen(Qt::NoPen);
         p->setBrush(QColor(200, 200, 0));
         p->drawPath(star());
         p->setCompositionMode(QPainter::CompositionMode_DestinationOut);
         p->setOpacity(0.6);
         QPainterPath ring;
         ring.addEllipse(QRectF(80.2, 70.7, 140, 150));
         ring.addEllipse(QRectF(120, 110, 60, 60));
         p->drawPath(ring);
         p->setCompositionMode(QPainter::CompositionMode_Screen);
         p->setBrush(QColor(0, 90, 255));
         p->drawPath(QTransform::fromTranslate(30, 40).map(ring));
     }},
    {"GradientWithBrushOrigin", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         QLinearGradient gradient(0, 0, 37, 23);
         gradient.setSpread(QGradient::ReflectSpread);
         gradient.setColorAt(0, Qt::red);
         gradient.setColorAt(1, QColor(0, 0, 255, 90));
         p->setBrush(gradient);
         p->setBrushOrigin(13.5, 7.25);
         p->setPen(Qt::NoPen);
         p->drawPath(star());
     }},
    // Larger than the image, as smoke drifting off a frame: Qt draws the gradient whole.
    {"GradientPastTheEdges", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         QRadialGradient gradient(QPointF(150, 120), 260);
         gradient.setColorAt(0, QColor(255, 200, 0, 200));
         gradient.setColorAt(1, QColor(0, 60, 255, 40));
         p->setBrush(gradient);
         p->setPen(Qt::NoPen);
         QPainterPath cloud;
         cloud.addEllipse(QRectF(-80.5, 40.25, 460, 420));
         p->drawPath(cloud);
     }},
    {"Text", [](QPainter* p) { p->drawText(QPointF(20, 100), QStringLiteral("Bands")); }, false},    {"SettingsMadeAgainBeforeDrawing", [](QPainter* p) {
         p->setRenderHint(QPainter::Antialiasing);
         p->setPen(QPen(QColor(220, 20, 20), 3));
         p->setBrush(QColor(20, 160, 40));
         p->save();
         p->translate(50, 20);
         p->setPen(QPen(Qt::blue, 9));
         p->setBrush(Qt::yellow);
         p->setOpacity(0.2);
         p->restore();
         p->drawPath(star());
         p->save();
         p->rotate(10);
         p->setOpacity(0.5);
         p->setBrush(QColor(0, 90, 255));
         QPainterPath ellipse;
         ellipse.addEllipse(QRectF(100.5, 60.5, 120, 90));
         p->drawPath(ellipse);
         p->restore();
         p->setPen(Qt::NoPen);
         p->setBrush(QColor(90, 0, 120, 200));
         p->setPen(QPen(Qt::black, 2));
         p->drawRect(QRectF(200.5, 200.5, 60, 50));
         p->setBrush(Qt::red);
     }},
};

class BandedPainter : public ::testing::TestWithParam<PainterCase> {};

} // namespace

TEST_P(BandedPainter, EqualsPaintingDirectly)
{
    expect_banded_as_direct(GetParam().paint, GetParam().recordable);
}

INSTANTIATE_TEST_SUITE_P(Primitives, BandedPainter, ::testing::ValuesIn(painter_cases),
                         [](const ::testing::TestParamInfo<PainterCase>& info) { return std::string(info.param.name); });

// The frame renderer clears and paints in bands, on the band threads, what it would paint
// on one thread: enough shapes for several bands, with gradients and thin strokes that the
// cuts go through.
TEST(BandedRender, CompositionFramesEqualTheirOneThreadRender)
{
    ShapeScene scene;
    Gradient* gradient = add_gradient(scene, Gradient::Linear, {0, 0}, {30, 10});
    for ( int i = 0; i < 240; i++ )
    {
        Group* group = patch(scene, scene.composition->shapes, QRectF((i * 37) % 96 + 0.3, (i * 53) % 97 - 1, 4, 5.5),
                             QColor(i % 256, 255 - i % 256, 120, 90 + i % 160));
        group->transform->rotation.set(float(11 * i));
        if ( i % 3 == 0 )
            static_cast<Fill*>(group->shapes[0])->use.set_ref(gradient);
        if ( i % 5 == 0 )
            add_stroke(scene, group->shapes, Qt::black, 0.2f);
    }
    const QColor background(10, 20, 30, 200);
    for ( const QSize size : {QSize(600, 400), QSize(90, 70)} )
    {
        EXPECT_TRUE(same_pixels(scene.composition->render_premultiplied(5, size, background, 1),
                                scene.composition->render_premultiplied(5, size, background, 0)))
            << size.width() << " x " << size.height();
    }
    EXPECT_EQ(scene.composition->render_image(5, QSize(600, 400), background, 1),
              scene.composition->render_image(5, QSize(600, 400), background));
}

// What is kept of a clip from one layer, band or frame to the next must follow the mask as it moves.
TEST(BandedRender, MovingMasksClipWhereTheyAreEachFrame)
{
    ShapeScene scene;
    for ( int i = 0; i < 2; i++ )
    {
        Layer* layer = masked_layer(scene, MaskSettings::Alpha, Qt::white, false);
        auto mask = static_cast<Group*>(layer->shapes[0]);
        mask->transform->position.set_keyframe(0, QPointF(0, 0));
        mask->transform->position.set_keyframe(4, QPointF(36.5, 10.25));
    }
    const QSize size(600, 400);
    QImage last;
    for ( int frame = 0; frame < 4; frame++ )
    {
        const QImage direct = scene.composition->render_premultiplied(frame, size, QColor(), 1);
        EXPECT_TRUE(same_pixels(direct, scene.composition->render_premultiplied(frame, size, QColor(), 0)))
            << "frame " << frame;
        EXPECT_NE(direct, last) << "frame " << frame;
        last = direct;
    }
}

// Bands run on the application's pool, where callers may be too: when every thread of it
// paints in bands at once, none is free to help, and each must draw its bands itself. A
// thread outside the pool hands all of its bands to it, and gets them once the pool is free.
TEST(BandedPainter, EveryThreadOfThePoolPaintingAtOnceEqualsPaintingDirectly)
{
    const QSize size(600, 400);
    const Paint paint = [](QPainter* painter) {
        painter->setRenderHint(QPainter::Antialiasing);
        for ( int i = 0; i < 300; i++ )
        {
            painter->setBrush(QColor(i % 256, 255 - i % 256, 90, 160));
            painter->setPen(QPen(Qt::black, 0.7));
            painter->drawEllipse(QRectF((i * 37) % 570 + 0.4, (i * 53) % 380 + 0.2, 24.5, 13));
        }
    };
    QImage direct(size, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    {
        QPainter painter(&direct);
        paint(&painter);
    }

    QThreadPool* pool = QThreadPool::globalInstance();
    std::vector<QImage> banded(std::size_t(pool->maxThreadCount()), QImage(size, QImage::Format_ARGB32_Premultiplied));
    for ( QImage& image : banded )
        pool->start([&image, &paint] { paint_banded(image, Qt::transparent, paint, drawn); });
    QImage outside(size, QImage::Format_ARGB32_Premultiplied);
    paint_banded(outside, Qt::transparent, paint, drawn);
    pool->waitForDone();
    for ( std::size_t i = 0; i < banded.size(); i++ )
        EXPECT_TRUE(same_pixels(direct, banded[i])) << "painter " << i;
    EXPECT_TRUE(same_pixels(direct, outside)) << "painter outside the pool";
}

namespace {

/// Shapes spread over a 600 x 400 image, far more than the bands need to start drawing
/// ahead of the recording; @p style sets up the painter for the i-th.
void many_shapes(QPainter* painter, int count, const std::function<void(QPainter*, int)>& style)
{
    painter->setRenderHint(QPainter::Antialiasing);
    for ( int i = 0; i < count; i++ )
    {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(i % 256, 255 - i % 256, 90, 60 + i % 190));
        style(painter, i);
        QPainterPath path;
        // Every seventh reaches down many rows, across the cuts between bands.
        path.addEllipse(QRectF((i * 37) % 570 + 0.4, (i * 53) % 380 + 0.2, 24.5, i % 7 ? 13 : 180));
        painter->drawPath(path);
        painter->restore();
    }
}

void plain(QPainter*, int) {}

const PainterCase drawn_ahead_cases[] = {
    {"Fills", [](QPainter* p) { many_shapes(p, 600, plain); }},
    {"GradientsThinPensAndClips", [](QPainter* p) {
         many_shapes(p, 600, [](QPainter* painter, int i) {
             // Short ones only: the cuts go through some, and the tall ones keep it worth bands.
             if ( i % 7 == 0 )
                 return;
             if ( i % 3 == 0 )
             {
                 QLinearGradient gradient(0, 0, 30, 60);
                 gradient.setColorAt(0, red);
                 gradient.setColorAt(1, blue);
                 painter->setBrush(gradient);
             }
             if ( i % 5 == 0 )
                 painter->setPen(QPen(Qt::black, 0.6));
             if ( i % 11 == 0 )
             {
                 painter->rotate(2);
                 painter->setClipRect(QRectF(0, 0, 400, 300));
             }
         });
     }},
    // The recording thread hands a large conversion to the pool the bands draw on, and waits for it.
    {"RecorderWaitsForThePool", [](QPainter* p) {
         many_shapes(p, 300, plain);
         QImage large(2400, 1600, QImage::Format_RGB32);
         large.fill(QColor(30, 120, 200));
         p->drawImage(QPointF(40, 60), large.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(0, 0, 50, 30));
         many_shapes(p, 300, plain);
     }},
    // Bands started before what follows makes the recording useless, or one band better.
    {"EndsInText", [](QPainter* p) {
         many_shapes(p, 500, plain);
         p->setPen(Qt::black);
         p->drawText(QPointF(20, 40), "Bands");
     }, false},
    {"EndsInAGradientOverEverything", [](QPainter* p) {
         many_shapes(p, 500, plain);
         QLinearGradient gradient(0, 0, 600, 400);
         gradient.setColorAt(0, QColor(255, 0, 0, 90));
         gradient.setColorAt(1, QColor(0, 0, 255, 90));
         p->fillRect(QRectF(0, 0, 600, 400), gradient);
     }},
};

class DrawnAhead : public ::testing::TestWithParam<PainterCase> {};

} // namespace

// A thread outside the pool that draws no kept fills has the bands draw what it recorded so
// far while it records the rest: the pixels stay those of painting directly, whatever ends it.
TEST_P(DrawnAhead, EqualsPaintingDirectly)
{
    const QSize size(600, 400);
    const QImage direct = painted_directly(GetParam().paint, size);
    for ( int frame = 0; frame < 2; frame++ )
    {
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::green);
        paint_banded(banded, Qt::transparent, GetParam().paint, drawn);
        EXPECT_TRUE(same_pixels(direct, banded)) << "frame " << frame;
    }
}

// Callers pass on rows as the bands finish them, while others still draw: each row is handed
// on once, already holding the pixels of painting directly, however the drawing was shared out.
TEST_P(DrawnAhead, HandsOnEachRowOnceItIsFinal)
{
    const QSize size(600, 400);
    const QImage direct = painted_directly(GetParam().paint, size);
    struct Sharing { const char* name; int threads; StillFills fills; };
    for ( const Sharing& sharing : {Sharing{"drawn ahead", 0, StillFills::Drawn},
                                    Sharing{"drawn after recording", 0, StillFills::Kept},
                                    Sharing{"one thread", 1, StillFills::Drawn}} )
    {
        SCOPED_TRACE(sharing.name);
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::green);
        QImage handed(size, QImage::Format_ARGB32_Premultiplied);
        handed.fill(Qt::green);
        uchar* const handed_bits = handed.bits();
        std::vector<int> times(std::size_t(size.height()), 0);
        BandedPaintOptions options;
        options.threads = sharing.threads;
        options.still_fills = sharing.fills;
        options.rows_done = [&](int top, int bottom) {
            for ( int y = top; y < bottom; y++ )
            {
                times[std::size_t(y)]++;
                std::memcpy(handed_bits + y * handed.bytesPerLine(), banded.constScanLine(y), std::size_t(handed.bytesPerLine()));
            }
        };
        paint_banded(banded, Qt::transparent, GetParam().paint, options);
        EXPECT_TRUE(same_pixels(direct, handed));
        EXPECT_EQ(std::count(times.begin(), times.end(), 1), size.height());
    }
}

// Told that only some rows may hold more than the background, bands and the direct paint
// they fall back to fill those rows alone, and the pixels still are those of painting directly.
TEST_P(DrawnAhead, FillsOnlyStaleRows)
{
    const QSize size(600, 400);
    const QImage direct = painted_directly(GetParam().paint, size);
    const QRect stale(40, 120, 200, 150);
    for ( int frame = 0; frame < 2; frame++ )
    {
        QImage banded(size, QImage::Format_ARGB32_Premultiplied);
        banded.fill(Qt::transparent);
        {
            QPainter leftover(&banded);
            leftover.fillRect(stale, Qt::green);
        }
        BandedPaintOptions options = drawn;
        options.stale = stale;
        paint_banded(banded, Qt::transparent, GetParam().paint, options);
        EXPECT_TRUE(same_pixels(direct, banded)) << "frame " << frame;
    }
}

// A thread of the pool has its bands draw ahead too, and so does one that keeps fills once its
// cache rests on a drawing that moves every frame: frame after frame, the pixels stay those of
// painting directly on the pool.
TEST_P(DrawnAhead, MovingFramesOnThePoolEqualPaintingDirectly)
{
    const QSize size(600, 400);
    for ( const StillFills fills : {StillFills::Drawn, StillFills::Kept} )
    {
        drawn_in_pool([&] {
            for ( int frame = 0; frame < 12; frame++ )
            {
                const Paint moved = [&, frame](QPainter* painter) {
                    painter->translate(frame * 0.37, frame * 0.21);
                    GetParam().paint(painter);
                };
                const QImage direct = painted_directly(moved, size);
                QImage banded(size, QImage::Format_ARGB32_Premultiplied);
                banded.fill(Qt::green);
                BandedPaintOptions options;
                options.still_fills = fills;
                paint_banded(banded, Qt::transparent, moved, options);
                EXPECT_TRUE(same_pixels(direct, banded))
                    << "frame " << frame << (fills == StillFills::Kept ? ", fills kept" : ", fills drawn");
            }
            return QImage();
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawnAhead, ::testing::ValuesIn(drawn_ahead_cases),
                         [](const ::testing::TestParamInfo<PainterCase>& info) { return std::string(info.param.name); });

namespace {

/// An antialiased fill of @p path in @p color, then a translucent one over part of it.
Paint first_fill_then_more(const QPainterPath& path, const QColor& color)
{
    QPainterPath over;
    over.addEllipse(QRectF(150.5, 20.25, 120, 200));
    return [path, color, over](QPainter* p) {
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(color);
        p->drawPath(path);
        p->setBrush(blue);
        p->drawPath(over);
    };
}

QPainterPath ring()
{
    QPainterPath path;
    path.addEllipse(QRectF(30.3, 40.6, 200, 180));
    path.addEllipse(QRectF(90.7, 100.2, 60, 50));
    return path;
}

QPainterPath across(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

const PainterCase first_fill_cases[] = {
    // Every column, but the top and bottom rows only partly covered.
    {"AcrossRowsEdgesOnPartRows", first_fill_then_more(across(QRectF(0, 20.4, 300, 250.3)), red)},
    {"RingWithAHole", first_fill_then_more(ring(), red)},
    {"Translucent", first_fill_then_more(ring(), QColor(255, 0, 0, 128))},
};

class FirstFillKept : public ::testing::TestWithParam<PainterCase> {};

} // namespace

// Once its pixels are kept, the first fill is blended over rows that are filled with the
// background only around its opaque runs: every other pixel left from before is filled. Told
// that only part of the image is stale, with runs crossing its edges, it fills there alone.
TEST_P(FirstFillKept, LeavesNothingOfTheImageBefore)
{
    struct Before { QColor background; std::optional<QRect> stale; };
    const QRect part(100, 30, 150, 180);
    for ( const Before& before : {Before{Qt::transparent, std::nullopt}, Before{Qt::white, std::nullopt},
                                  Before{Qt::transparent, part}, Before{Qt::white, part}} )
    {
        const QColor background = before.background;
        const std::optional<QRect> stale = before.stale;
        SCOPED_TRACE(background.name(QColor::HexArgb).toStdString() + (stale ? " stale part" : " all stale"));
        QImage direct(image_size, QImage::Format_ARGB32_Premultiplied);
        direct.fill(background);
        {
            QPainter painter(&direct);
            GetParam().paint(&painter);
        }
        // On a thread of its own, whose kept pixels start empty and not resting.
        std::vector<QImage> frames;
        std::thread painting([&] {
            for ( int frame = 0; frame < 5; frame++ )
            {
                QImage banded(image_size, QImage::Format_ARGB32_Premultiplied);
                banded.fill(stale ? background : green);
                BandedPaintOptions options;
                if ( stale )
                {
                    QPainter leftover(&banded);
                    leftover.setCompositionMode(QPainter::CompositionMode_Source);
                    leftover.fillRect(*stale, green);
                    options.stale = stale;
                }
                paint_banded(banded, background, GetParam().paint, options);
                frames.push_back(banded);
            }
        });
        painting.join();
        for ( std::size_t frame = 0; frame < frames.size(); frame++ )
            EXPECT_TRUE(same_pixels(direct, frames[frame])) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, FirstFillKept, ::testing::ValuesIn(first_fill_cases),
                         [](const ::testing::TestParamInfo<PainterCase>& info) { return std::string(info.param.name); });

namespace {

/// @p count antialiased ellipses of @p side pixels, spread down a 512 x 512 image.
void ellipses(QPainter* painter, int count, double side)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    for ( int i = 0; i < count; i++ )
    {
        painter->setBrush(QColor(40 * i % 256, 200, 255 - 30 * i % 256, 150));
        QPainterPath path;
        path.addEllipse(QRectF(10.3 + i * (500 - side) / count, 5.7 + i * (500 - side) / count, side, side));
        painter->drawPath(path);
    }
}

/// Shapes of @p side pixels with a one-pixel outline, which bands cannot cut, stacked so
/// that every row of the 512 x 512 image crosses several.
void outlined_shapes(QPainter* painter, double side)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::black, 1));
    for ( int column = 0; column < 16; column++ )
    {
        for ( int row = 0; row < 24; row++ )
        {
            painter->setBrush(QColor(10 * column, 200, 10 * row, 200));
            QPainterPath path;
            path.addEllipse(QRectF(column * 31.3, row * 20.7 - side / 2, side, side));
            painter->drawPath(path);
        }
    }
}

/**
 * @p count antialiased ellipses of @p side pixels filled with a linear gradient, which bands
 * draw whole, in rows across the image: most reach past a cut wherever the cuts fall.
 */
void gradient_ellipses(QPainter* painter, int count, double side)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const int across = int(std::ceil(std::sqrt(double(count))));
    const double step = (512 - side) / across;
    for ( int i = 0; i < count; i++ )
    {
        const QRectF box(2.3 + i % across * step, 1.7 + i / across * step, side, side);
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, QColor(40 * i % 256, 200, 90, 255));
        gradient.setColorAt(1, QColor(20, 255 - 30 * i % 256, 220, 140));
        painter->setBrush(gradient);
        QPainterPath path;
        path.addEllipse(box);
        painter->drawPath(path);
    }
}

struct SharingCase
{
    const char* name;
    Paint paint;
    bool shared;
};

void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.name; }

const SharingCase sharing_cases[] = {
    // Each costs as much as many small ones: worth the threads, though they are few.
    {"FewCoveringMuchOfTheImage", [](QPainter* p) { ellipses(p, 6, 320); }, true},
    {"AsFewSmall", [](QPainter* p) { ellipses(p, 6, 12); }, false},
    // Each cut crosses many outlines, drawn again by the bands on both sides: far less than the drawing.
    {"ManyOutlinedAcrossTheCuts", [](QPainter* p) { outlined_shapes(p, 60); }, true},
    // Each band draws all of those it reaches, yet has far less to draw than one thread alone.
    {"ManyGradientsAcrossTheCuts", [](QPainter* p) { gradient_ellipses(p, 600, 40); }, true},
    // Every band would draw all of it.
    {"OneGradientOverTheWholeImage", [](QPainter* p) { gradient_ellipses(p, 1, 510); }, false},
};

class SharedByCost : public ::testing::TestWithParam<SharingCase> {};

} // namespace

// A drawing is shared among band threads by what rasterising it costs, and its pixels are
// those of painting directly either way.
TEST_P(SharedByCost, DrawsInBandsOnlyWhatIsWorthThem)
{
    const QSize size(512, 512);
    // On the pool, as frames are rendered: off it Qt shares large fills out among the pool's
    // threads and cuts gradients' runs where it shares them.
    QImage direct;
    QImage banded(size, QImage::Format_ARGB32_Premultiplied);
    // Bands finish on their own threads.
    std::atomic<int> bands{0};
    drawn_in_pool([&] {
        direct = painted_directly(GetParam().paint, size);
        BandedPaintOptions options;
        options.threads = 4;
        options.rows_done = [&bands](int, int) { bands++; };
        paint_banded(banded, Qt::transparent, GetParam().paint, options);
        return QImage();
    });
    EXPECT_TRUE(same_pixels(direct, banded));
    if ( GetParam().shared )
        EXPECT_GT(bands, 1);
    else
        EXPECT_EQ(bands, 1);
}

INSTANTIATE_TEST_SUITE_P(Drawings, SharedByCost, ::testing::ValuesIn(sharing_cases),
                         [](const ::testing::TestParamInfo<SharingCase>& info) { return std::string(info.param.name); });

// Painters hand over their settings at every save and restore: a large drawing makes
// millions of them, and only the last before each primitive is ever drawn with.
TEST(BandedPainter, SettingsNothingIsDrawnWithTakeNoRoom)
{
    QImage like(image_size, QImage::Format_ARGB32_Premultiplied);
    RecordingDevice device(like);
    {
        QPainter painter(&device);
        for ( int i = 0; i < 1000; i++ )
        {
            painter.save();
            painter.translate(i, 1);
            painter.setPen(QPen(QColor(i % 256, 0, 0), 2));
            painter.setBrush(QColor(0, i % 256, 0));
            painter.setOpacity(0.5);
            painter.restore();
        }
        painter.setBrush(Qt::blue);
        painter.drawRect(QRectF(10, 10, 50, 50));
    }
    EXPECT_EQ(device.recording().primitives(), 1);
    EXPECT_LT(device.recording().steps().size(), 20u);
}

// Bands drawing tall gradients across the cuts draw them aside, on images as large as the view
// that are kept from one frame to the next: once the frames stop, they are freed.
TEST(BandedPainter, ImagesDrawnAsideAreFreedOnceDrawingStops)
{
    auto tall_gradients = [](QPainter* p) {
        many_shapes(p, 600, [](QPainter* painter, int) {
            QLinearGradient gradient(0, 0, 30, 60);
            gradient.setColorAt(0, red);
            gradient.setColorAt(1, blue);
            painter->setBrush(gradient);
        });
    };
    QImage banded(QSize(600, 400), QImage::Format_ARGB32_Premultiplied);
    paint_banded(banded, Qt::transparent, tall_gradients, drawn);
    ASSERT_GT(scratch_bytes_kept(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return scratch_bytes_kept() == 0; }, 20000));
}
