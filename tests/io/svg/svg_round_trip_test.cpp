// Documents written as SVG and read back keep what the two sides share.

#include <gtest/gtest.h>

#include <functional>

#include <QBuffer>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/text_shape.hpp"
#include "svg_export_fixture.hpp"
#include "svg_import_support.hpp"

using namespace orvanth;
using model::KeyframeTransition;

namespace {

// Imports SVG bytes and keeps the result alive for as long as the test looks at it. The pointers
// handed out by its methods belong to the imported document, so they must not outlive this object.
struct ReadBack
{
    // Has to be declared before the reference below: members are initialised in declaration order,
    // and the reference is bound to the document this pointer owns.
    std::unique_ptr<test::ImportedSvg> imported;
    model::Document& document;

    // Import errors are recorded without stopping the test, so the later checks still run and show
    // what did arrive.
    explicit ReadBack(const QByteArray& svg)
        : imported(test::import_svg(svg)), document(*imported->document)
    {
        EXPECT_TRUE(imported->ok);
        EXPECT_TRUE(imported->errors.isEmpty()) << imported->errors.join('\n').toStdString();
    }

    // Takes the first composition without checking that there is one, so it relies on the import
    // having produced it.
    model::Composition* comp() const { return document.assets()->compositions->values[0]; }

    /// Every node of type T below the composition, in tree order.
    template<class T>
    std::vector<T*> all() const
    {
        return test::all_of<T>(*imported);
    }
};

// The tolerance is relative, one part in 100000, because a number cut to six significant digits is
// off by at most half of that. For an expected 30 it is 0.0003. The floor of 0.000001 keeps an
// expected zero from demanding an exact match.
void expect_close(double a, double b, const char* what)
{
    EXPECT_NEAR(a, b, std::max(1e-5 * std::abs(b), 1e-6)) << what;
}

} // namespace

// Three groups in one named layer cover a translucent filled rectangle, a stroked ellipse and a
// star. Each value set here differs from its neighbours, so swapped attributes would show up.
TEST(SvgRoundTripTest, ShapesAndStyles)
{
    test::SvgExportDoc doc(200, 150);
    auto layer = doc.add_layer();
    layer->name.set("Drawing");
    auto box = doc.add_filled_rect(layer->shapes, QColor(255, 0, 0, 128), {30.125, 40.5}, {20, 10.25});
    Q_UNUSED(box);

    auto ring = doc.add<model::Group>(layer->shapes);
    auto stroke = doc.add<model::Stroke>(ring->shapes);
    stroke->color.set(QColor(0, 0, 255));
    stroke->width.set(3.5);
    stroke->cap.set(model::Stroke::SquareCap);
    stroke->join.set(model::Stroke::BevelJoin);
    auto ellipse = doc.add<model::Ellipse>(ring->shapes);
    ellipse->position.set(QPointF(100, 75));
    ellipse->size.set(QSizeF(40, 30));

    auto starred = doc.add<model::Group>(layer->shapes);
    doc.add<model::Fill>(starred->shapes)->color.set(QColor(0, 128, 0));
    auto star = doc.add<model::PolyStar>(starred->shapes);
    star->position.set(QPointF(150, 100));
    star->outer_radius.set(30);
    star->inner_radius.set(12.5);
    star->points.set(7);
    star->angle.set(10);

    ReadBack back(doc.render_bytes());
    // Exactly one rectangle may come back: an ellipse or star read as the wrong type, or a shape
    // read twice, would change the counts here and below.
    const auto rects = back.all<model::Rect>();
    ASSERT_EQ(rects.size(), 1u);
    expect_close(rects[0]->position.get().x(), 30.125, "rect x");
    expect_close(rects[0]->position.get().y(), 40.5, "rect y");
    expect_close(rects[0]->size.get().height(), 10.25, "rect height");

    const auto fills = back.all<model::Fill>();
    // A lower bound is enough, since the checks look just at the first fill in tree order, the one
    // painting the rectangle.
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[0]->color.get().rgb(), QColor(255, 0, 0).rgb());
    // Alpha may return in the colour, in the fill's opacity or split between them, so the product
    // is compared: 128 / 255, about 0.502.
    expect_close(fills[0]->color.get().alphaF() * fills[0]->opacity.get(), 128 / 255.0, "fill alpha");

    const auto strokes = back.all<model::Stroke>();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0]->color.get().rgb(), QColor(0, 0, 255).rgb());
    expect_close(strokes[0]->width.get(), 3.5, "stroke width");
    EXPECT_EQ(strokes[0]->cap.get(), model::Stroke::SquareCap);
    EXPECT_EQ(strokes[0]->join.get(), model::Stroke::BevelJoin);

    const auto ellipses = back.all<model::Ellipse>();
    ASSERT_EQ(ellipses.size(), 1u);
    expect_close(ellipses[0]->size.get().width(), 40, "ellipse width");

    const auto stars = back.all<model::PolyStar>();
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0]->points.get(), 7);
    expect_close(stars[0]->outer_radius.get(), 30, "outer radius");
    expect_close(stars[0]->inner_radius.get(), 12.5, "inner radius");
    // The angle travels in radians with six significant digits: a few ten-thousandths of a degree.
    EXPECT_NEAR(stars[0]->angle.get(), 10, 1e-3);

    // Searched by name and not by position, so the test does not depend on how many layers the
    // import creates around the drawn one.
    const auto layers = back.all<model::Layer>();
    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](model::Layer* l) { return l->name.get() == "Drawing"; }));
}

// One fill refers to a radial gradient and another to a named colour. Both have to come back as
// references to document assets, not as plain colours copied into the fills.
TEST(SvgRoundTripTest, GradientsAndNamedColours)
{
    test::SvgExportDoc doc;
    auto assets = doc.document.assets();
    model::NamedColor* swatch = assets->add_color(QColor(10, 20, 30), "Brand");
    swatch->name.set("Brand");
    auto colors = assets->gradient_colors->values.insert(std::make_unique<model::GradientColors>(&doc.document));
    // The middle stop sits at 0.25, away from the centre, so that reversed or evenly respaced
    // stops would be noticed.
    colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {0.25, QColor(0, 255, 0)}, {1, QColor(0, 0, 255)}});
    auto gradient = assets->gradients->values.insert(std::make_unique<model::Gradient>(&doc.document));
    gradient->colors.set_ref(colors);
    gradient->type.set(model::Gradient::Radial);
    gradient->start_point.set(QPointF(50, 40));
    gradient->end_point.set(QPointF(80, 40));
    // Placed away from the start point, so the focus has to be carried separately from the centre.
    gradient->highlight.set(QPointF(55, 45));

    auto layer = doc.add_layer();
    auto painted = doc.add_filled_rect(layer->shapes, Qt::black, {50, 40}, {60, 60});
    // The cast relies on add_filled_rect putting the fill first in the group and the rectangle
    // after it.
    static_cast<model::Fill*>(painted->shapes[0])->use.set_ref(gradient);
    auto named = doc.add_filled_rect(layer->shapes, Qt::black, {10, 10}, {5, 5});
    static_cast<model::Fill*>(named->shapes[0])->use.set_ref(swatch);

    ReadBack back(doc.render_bytes());
    auto back_assets = back.document.assets();
    ASSERT_GE(back_assets->colors->values.size(), 1);
    EXPECT_EQ(back_assets->colors->values[0]->color.get().rgb(), QColor(10, 20, 30).rgb());

    ASSERT_GE(back_assets->gradients->values.size(), 1);
    model::Gradient* read = back_assets->gradients->values[0];
    EXPECT_EQ(read->type.get(), model::Gradient::Radial);
    expect_close(read->highlight.get().x(), 55, "focus x");
    // The radius is the distance from the start point to the end point: from (50, 40) to (80, 40)
    // is 30.
    expect_close(read->radius(0), 30, "radius");
    // Stops the test before the next line follows the reference to the colours.
    ASSERT_TRUE(read->colors.get());
    const QGradientStops stops = read->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 3);
    expect_close(stops[1].first, 0.25, "middle offset");
    EXPECT_EQ(stops[1].second.rgb(), QColor(0, 255, 0).rgb());

    const auto fills = back.all<model::Fill>();
    ASSERT_EQ(fills.size(), 2u);
    // The fills were given black as their own colour, so a non-null reference is what shows that
    // the link to an asset survived.
    EXPECT_TRUE(fills[0]->use.get());
    EXPECT_TRUE(fills[1]->use.get());
}

// The first rectangle is the mask and the second is what it masks. Both must return as shapes,
// which the count of two confirms, along with a layer that has its mask switched on.
TEST(SvgRoundTripTest, MaskedLayer)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->mask->mask.set(model::MaskSettings::Alpha);
    doc.add_filled_rect(layer->shapes, Qt::black, {20, 20}, {10, 10});
    doc.add_filled_rect(layer->shapes, Qt::red, {20, 20}, {40, 40});

    ReadBack back(doc.render_bytes());
    const auto layers = back.all<model::Layer>();
    EXPECT_TRUE(std::any_of(layers.begin(), layers.end(), [](model::Layer* l) { return l->mask->has_mask(); }));
    EXPECT_EQ(back.all<model::Rect>().size(), 2u);
}

// Runs the same body for alpha and luminance masks; the parameter is the mode that has to come
// back.
class InvertedMaskRoundTrip : public ::testing::TestWithParam<model::MaskSettings::MaskMode> {};

// SVG has no inverted mask: it is written as white all over under a filtered source, and read
// back as the inverted mask it was, which draws the same although filters are not drawn.
TEST_P(InvertedMaskRoundTrip, StaysInverted)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->mask->mask.set(GetParam());
    layer->mask->inverted.set(true);
    // White and opaque, so the mask source has full alpha and full luminance, and both modes cut
    // the same hole, from 15 to 25 on each axis.
    doc.add_filled_rect(layer->shapes, Qt::white, {20, 20}, {10, 10});
    // Centred on the 100 by 80 canvas and just as large, so each pixel outside the hole should be
    // green.
    doc.add_filled_rect(layer->shapes, Qt::green, {50, 40}, {100, 80});

    ReadBack back(doc.render_bytes());
    const auto layers = back.all<model::Layer>();
    const auto masked = std::find_if(layers.begin(), layers.end(), [](model::Layer* l) { return l->mask->has_mask(); });
    // Must come before the dereferences below, as the search yields the end iterator when no layer
    // has a mask.
    ASSERT_NE(masked, layers.end());
    EXPECT_TRUE((*masked)->mask->inverted.get());
    EXPECT_EQ((*masked)->mask->mask.get(), GetParam());

    // Drawing the result checks the meaning and not just the flags: (20, 20) lies in the middle of
    // the hole and must be transparent, while (70, 60) lies outside it and must keep the fill.
    const QImage image = back.comp()->render_image(0, QSize(100, 80));
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
    EXPECT_EQ(image.pixelColor(70, 60), QColor(Qt::green));
}

INSTANTIATE_TEST_SUITE_P(Modes, InvertedMaskRoundTrip,
                         ::testing::Values(model::MaskSettings::Alpha, model::MaskSettings::Luma),
                         [](const auto& info) { return info.param == model::MaskSettings::Alpha ? "Alpha" : "Luma"; });

// Keyframe times, values and both handles of the easing curve have to survive being written as
// SMIL.
TEST(SvgRoundTripTest, EasedKeyframes)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {20, 20}, {10, 10});
    group->opacity.set_keyframe(0, 0.125f);
    group->opacity.set_keyframe(60, 0.875f);
    // Four unrelated values of six digits each, so a swapped handle, a swapped axis or coarser
    // rounding would fail the checks at the end.
    group->opacity.keyframe(0)->set_transition(KeyframeTransition(QPointF(0.123456, 0.234567), QPointF(0.654321, 0.987654)));

    ReadBack back(doc.render_bytes());
    model::Group* read = nullptr;
    // The import may put further groups around the animated one, so it is found by its keyframes.
    // Should several match, the last in tree order is used.
    for ( model::Group* candidate : back.all<model::Group>() )
        if ( candidate->opacity.keyframe_count() >= 2 )
            read = candidate;
    ASSERT_TRUE(read);
    ASSERT_EQ(read->opacity.keyframe_count(), 2);
    expect_close(read->opacity.keyframe(0)->time(), 0, "first time");
    expect_close(read->opacity.keyframe(1)->time(), 60, "second time");
    expect_close(read->opacity.keyframe(0)->value().toDouble(), 0.125, "first value");
    expect_close(read->opacity.keyframe(1)->value().toDouble(), 0.875, "second value");
    const KeyframeTransition& easing = read->opacity.keyframe(0)->transition();
    expect_close(easing.before().x(), 0.123456, "before x");
    expect_close(easing.before().y(), 0.234567, "before y");
    expect_close(easing.after().x(), 0.654321, "after x");
    expect_close(easing.after().y(), 0.987654, "after y");
}

// SMIL counts seconds: the frame rate noted beside them brings back the frames they were.
TEST(SvgRoundTripTest, FrameRateKeepsTheFrameNumbers)
{
    // The last two arguments are the final frame and the frame rate, both checked again after the
    // import. Frame 15 falls at 15 / 29.97, about 0.5005 seconds; counted at 60 frames a second
    // that would come back as frame 30.03.
    test::SvgExportDoc doc(100, 80, 45, 29.97f);
    auto group = doc.add_filled_rect(doc.add_layer()->shapes, Qt::red, {20, 20}, {10, 10});
    group->opacity.set_keyframe(0, 0.25f);
    group->opacity.set_keyframe(15, 0.75f);

    ReadBack back(doc.render_bytes());
    // Compared exactly, unlike the times: the rate has to return as the very same float.
    EXPECT_EQ(back.comp()->fps.get(), 29.97f);
    expect_close(back.comp()->animation->last_frame.get(), 45, "last frame");
    model::Group* read = nullptr;
    for ( model::Group* candidate : back.all<model::Group>() )
        if ( candidate->opacity.keyframe_count() >= 2 )
            read = candidate;
    ASSERT_TRUE(read);
    expect_close(read->opacity.keyframe(1)->time(), 15, "second time");
    // Asks for the value at frame 15 itself, which would be off if the keyframe had moved.
    expect_close(read->opacity.get_at(15), 0.75, "opacity at the second keyframe");
}

// Text is the shape with the most to lose: its line break, its font and an animated position with
// easing all have to come back in a single text shape, not one for each line.
TEST(SvgRoundTripTest, TextWithItsFontLinesAndMotion)
{
    test::SvgExportDoc doc(300, 200);
    auto group = doc.add<model::Group>(doc.add_layer()->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(QColor(10, 20, 30));
    auto text = doc.add<model::TextShape>(group->shapes);
    text->font->family.set("DejaVu Sans");
    text->font->size.set(18);
    text->font->style.set("Bold");
    text->text.set("Hello\nsecond line");
    text->position.set_keyframe(0, QPointF(20.5, 60));
    text->position.set_keyframe(60, QPointF(120.25, 90));
    text->position.keyframe(0)->set_transition(KeyframeTransition(QPointF(0.25, 0.1), QPointF(0.75, 0.9)));

    ReadBack back(doc.render_bytes());
    const auto texts = back.all<model::TextShape>();
    ASSERT_EQ(texts.size(), 1u);
    const model::TextShape* read = texts[0];
    EXPECT_EQ(read->text.get(), "Hello\nsecond line");
    EXPECT_EQ(read->font->family.get(), "DejaVu Sans");
    expect_close(read->font->size.get(), 18, "size");
    EXPECT_EQ(read->font->style.get(), "Bold");
    // Compared with the font the original resolves to and not with a literal, so the result does
    // not depend on which fonts the machine has.
    EXPECT_EQ(read->font->query().family(), text->font->query().family());

    // Has to hold before keyframe 1 is used; a position written once for each line must not show
    // up as additional keyframes.
    ASSERT_EQ(read->position.keyframe_count(), 2);
    expect_close(read->position.keyframe(0)->get().x(), 20.5, "first x");
    expect_close(read->position.keyframe(1)->get().x(), 120.25, "second x");
    expect_close(read->position.keyframe(1)->get().y(), 90, "second y");
    const KeyframeTransition& easing = read->position.keyframe(0)->transition();
    // One coordinate of each handle is enough to tell the two apart, since 0.25 and 0.9 occur
    // nowhere else in the easing.
    expect_close(easing.before().x(), 0.25, "before x");
    expect_close(easing.after().y(), 0.9, "after y");

    const auto fills = back.all<model::Fill>();
    ASSERT_FALSE(fills.empty());
    // The last fill in tree order is taken to be the one painting the text.
    EXPECT_EQ(fills.back()->color.get().rgb(), QColor(10, 20, 30).rgb());
}
