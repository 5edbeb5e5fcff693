/*
 * Builds small scenes, renders them and compares chosen pixels with expected colours. The builder
 * functions assemble layers, masks and gradients that several cases share; a PaintCase joins such
 * a builder with its samples, and one parameterised test renders them all. Two further
 * parameterised tests look at masks that are painted rather than clipped by: whether they line up
 * on scaled or clipped devices, and whether they leave the backdrop around them alone. Order of
 * insertion matters in these scenes: fills and strokes go in before the shapes they draw, and a
 * masked layer takes its first child as the mask.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// Channels may differ by rounding of premultiplied values.
constexpr int channel_tolerance = 2;

// Only the alpha of this colour is compared, as a fully transparent pixel has no meaningful
// colour.
const QColor clear(0, 0, 0, 0);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

// The colour is not premultiplied, matching what pixelColor() returns: red at half opacity is
// (255, 0, 0, 128), not (128, 0, 0, 128).
struct Sample
{
    QPoint pixel;
    QColor color;
};

struct PaintCase
{
    const char* name;
    std::function<void(ShapeScene&)> build;
    std::vector<Sample> samples;
    // Lies inside the range of the layers that add_layer() makes, which still paint at 9.5 and no
    // longer at 10.
    FrameTime time = 5;
    VisualNode::PaintMode mode = VisualNode::Render;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the struct.
void PrintTo(const PaintCase& c, std::ostream* os) { *os << c.name; }

/// A layer holding a red fill over a 40 × 40 square in the middle.
Layer* red_square_layer(ShapeScene& s)
{
    Layer* layer = s.add_layer(s.composition->shapes);
    // The fill has to stay the first child: several cases fetch it as shapes[0] and cast it to
    // Fill without a check.
    s.add_fill(layer->shapes, red);
    s.add_rect(layer->shapes, QRectF(30, 30, 40, 40));
    return layer;
}

/// Two concentric circles drawn the same way round, filled with @p rule.
void rings(ShapeScene& s, Fill::Rule rule)
{
    Layer* layer = s.add_layer(s.composition->shapes);
    Fill* fill = s.add_fill(layer->shapes, red);
    fill->fill_rule.set(rule);
    // The last argument is a diameter, so the radii are 40 and 20. The centre lies inside both
    // circles and is wound around twice: even-odd leaves it empty, non-zero fills it. The sample
    // at (50, 20) is 30 from the centre and so inside the outer circle only.
    s.add_ellipse(layer->shapes, QPointF(50, 50), 80);
    s.add_ellipse(layer->shapes, QPointF(50, 50), 40);
}

/// A masked layer: its first child covers the left half, the second fills everything green.
Layer* masked_layer(ShapeScene& s)
{
    Layer* layer = s.add_layer(s.composition->shapes);
    layer->mask->mask.set(MaskSettings::Alpha);
    // This rectangle has no fill of its own. An alpha mask still takes its shape, but a luma mask
    // finds nothing painted there, and the cases below rely on that difference.
    s.add_rect(layer->shapes, QRectF(0, 0, 50, 100));
    Group* content = s.add<Group>(layer->shapes);
    s.add_fill(content->shapes, green);
    s.add_rect(content->shapes, QRectF(0, 0, 100, 100));
    return layer;
}

/// A layer filled all over by a linear gradient of @p stops running from left to right.
void gradient_layer(ShapeScene& s, const QGradientStops& stops)
{
    auto made_stops = std::make_unique<GradientColors>(&s.document);
    made_stops->colors.set(stops);
    // The list takes ownership and made_stops is null afterwards, so the code goes on with the
    // pointer that insert() returns. The gradient below is handed over the same way.
    GradientColors* colors = s.document.assets()->gradient_colors->values.insert(std::move(made_stops));
    auto made = std::make_unique<Gradient>(&s.document);
    Gradient* gradient = s.document.assets()->gradients->values.insert(std::move(made));
    gradient->colors.set_ref(colors);
    gradient->start_point.set(QPointF(0, 0));
    // The gradient is as wide as the canvas, so x reads as a percentage: at x = 99, red to blue
    // has reached 255 × 0.99, about 252, of blue and about 3 of red.
    gradient->end_point.set(QPointF(100, 0));
    Layer* layer = s.add_layer(s.composition->shapes);
    // The gradient replaces the fill's own green. In the red to blue case, green in a sample would
    // show that the reference was not followed.
    s.add_fill(layer->shapes, green)->use.set_ref(gradient);
    s.add_rect(layer->shapes, QRectF(0, 0, 100, 100));
}

/// A group filling @p box with @p color, as a mask paints it.
Group* mask_patch(ShapeScene& s, ShapeListProperty& list, const QRectF& box, const QColor& color)
{
    Group* patch = s.add<Group>(list);
    // Callers change the opacity of a patch through shapes[0], so the fill must come before the
    // rectangle.
    s.add_fill(patch->shapes, color);
    s.add_rect(patch->shapes, box);
    return patch;
}

/**
 * A layer masked by what its first child paints: white on the left half, mid grey on the
 * top right quarter and black on the bottom right one; the content fills everything green.
 */
Layer* matted_layer(ShapeScene& s, MaskSettings::MaskMode mode)
{
    Layer* layer = s.add_layer(s.composition->shapes);
    layer->mask->mask.set(mode);
    // The three patches share one group because only the layer's first child acts as the mask;
    // added to the layer directly, the second and third would become content.
    Group* matte = s.add<Group>(layer->shapes);
    mask_patch(s, matte->shapes, QRectF(0, 0, 50, 100), Qt::white);
    mask_patch(s, matte->shapes, QRectF(50, 0, 50, 50), QColor(128, 128, 128));
    mask_patch(s, matte->shapes, QRectF(50, 50, 50, 50), Qt::black);
    mask_patch(s, layer->shapes, QRectF(0, 0, 100, 100), green);
    return layer;
}

/**
 * A layer in a group moved to (50, 50), masked by an inverted @p mask_color patch over its
 * 10 × 10 corner there; its content fills the whole canvas green.
 */
void inverted_in_moved_group(ShapeScene& s, const QColor& mask_color)
{
    Group* moved = s.add<Group>(s.composition->shapes);
    moved->transform->position.set(QPointF(50, 50));
    Layer* layer = s.add_layer(moved->shapes);
    layer->mask->mask.set(MaskSettings::Alpha);
    layer->mask->inverted.set(true);
    // In canvas coordinates the patch covers 50 to 60 on both axes, which is where the sample (55,
    // 55) falls.
    mask_patch(s, layer->shapes, QRectF(0, 0, 10, 10), mask_color);
    // Starts at -50 to make up for the group's move, so the content covers the canvas from 0 to
    // 100. The sample (25, 25) is (-25, -25) in here: the outside of the mask has to reach into
    // negative coordinates.
    mask_patch(s, layer->shapes, QRectF(-50, -50, 100, 100), green);
}

class Painting : public ::testing::TestWithParam<PaintCase> {};

} // namespace

TEST_P(Painting, PaintsTheExpectedPixels)
{
    const PaintCase& c = GetParam();
    // Each case gets a scene and document of its own, so what one builder changes cannot reach the
    // next case.
    ShapeScene scene;
    c.build(scene);
    const QImage image = scene.render(c.time, c.mode);
    for ( const Sample& sample : c.samples )
    {
        const QColor actual = image.pixelColor(sample.pixel);
        // Gives the whole colour with its alpha in a failure message, where the checks below
        // report one channel at a time.
        SCOPED_TRACE(testing::Message() << "pixel (" << sample.pixel.x() << ", " << sample.pixel.y() << ") is "
                     << actual.name(QColor::HexArgb).toStdString());
        EXPECT_NEAR(actual.alpha(), sample.color.alpha(), channel_tolerance);
        // The remaining channels are skipped here, after the alpha has been checked.
        if ( sample.color.alpha() == 0 )
            continue;
        EXPECT_NEAR(actual.red(), sample.color.red(), channel_tolerance);
        EXPECT_NEAR(actual.green(), sample.color.green(), channel_tolerance);
        EXPECT_NEAR(actual.blue(), sample.color.blue(), channel_tolerance);
    }
}

// A layer's range leaves out its end: the square is there at 9.5 and gone at 10. Cases that name
// no time or mode use frame 5 and Render. Switching off a layer's render flag hides it in that
// mode only, so the same scene still shows red when painted for the canvas.
INSTANTIATE_TEST_SUITE_P(Scenes, Painting, ::testing::Values(
    PaintCase{"LayerInsideItsRange", red_square_layer, {{{50, 50}, red}, {{10, 10}, clear}}, 9.5},
    PaintCase{"LayerAtItsLastFrame", red_square_layer, {{{50, 50}, clear}}, 10},
    PaintCase{"LayerNotRenderedInImages", [](ShapeScene& s) { red_square_layer(s)->render.set(false); },
              {{{50, 50}, clear}}},
    PaintCase{"LayerNotRenderedStillOnCanvas", [](ShapeScene& s) { red_square_layer(s)->render.set(false); },
              {{{50, 50}, red}}, 5, VisualNode::Canvas},
    PaintCase{"HiddenLayer", [](ShapeScene& s) { red_square_layer(s)->visible.set(false); },
              {{{50, 50}, clear}}},
    PaintCase{"EvenOddPaintsARing", [](ShapeScene& s) { rings(s, Fill::EvenOdd); },
              {{{50, 50}, clear}, {{50, 20}, red}, {{5, 5}, clear}}},
    PaintCase{"NonZeroPaintsADisc", [](ShapeScene& s) { rings(s, Fill::NonZero); },
              {{{50, 50}, red}, {{50, 20}, red}, {{5, 5}, clear}}},
    PaintCase{"GroupOpacityCompoundsWithTheLayer", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  layer->opacity.set(0.5f);
                  Group* group = s.add<Group>(layer->shapes);
                  // The opacities multiply: 0.5 × 0.5 = 0.25, and 255 × 0.25 rounds to the alpha
                  // of 64 expected below.
                  group->opacity.set(0.5f);
                  s.add_fill(group->shapes, red);
                  s.add_rect(group->shapes, QRectF(0, 0, 100, 100));
              }, {{{50, 50}, QColor(255, 0, 0, 64)}}},
    PaintCase{"FillOpacity", [](ShapeScene& s) {
                  Layer* layer = red_square_layer(s);
                  static_cast<Fill*>(layer->shapes[0])->opacity.set(0.5f);
              }, {{{50, 50}, QColor(255, 0, 0, 128)}}},
    PaintCase{"StrokeAroundASquare", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  Stroke* stroke = s.add<Stroke>(layer->shapes);
                  stroke->color.set(blue);
                  // The stroke is centred on the outline, so at the left edge, x = 20, it covers
                  // 15 to 25. The samples at 16 and 24 test both halves of it, those at 10 and 50
                  // the space beyond.
                  stroke->width.set(10);
                  s.add_rect(layer->shapes, QRectF(20, 20, 60, 60));
              }, {{{20, 50}, blue}, {{16, 50}, blue}, {{24, 50}, blue}, {{50, 50}, clear}, {{10, 50}, clear}}},
    PaintCase{"StrokeOfWidthZeroDrawsNoHairline", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  Stroke* stroke = s.add<Stroke>(layer->shapes);
                  stroke->color.set(blue);
                  // A QPen of width 0 is cosmetic and draws a line one pixel wide at any scale, so
                  // a zero width must not simply be handed to the pen.
                  stroke->width.set(0);
                  s.add_rect(layer->shapes, QRectF(20, 20, 60, 60));
              }, {{{20, 50}, clear}, {{50, 20}, clear}}},
    PaintCase{"FillBeforeTheStrokeSharesTheShape", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add_fill(layer->shapes, red);
                  // Both styles come before the rectangle and both draw it. The later one paints
                  // on top: at x = 22 the fill is covered by the inner half of the stroke.
                  Stroke* stroke = s.add<Stroke>(layer->shapes);
                  stroke->color.set(blue);
                  stroke->width.set(10);
                  s.add_rect(layer->shapes, QRectF(20, 20, 60, 60));
              }, {{{50, 50}, red}, {{22, 50}, blue}, {{10, 50}, clear}}},
    // Each style gets the painter as the one before it found it, whatever that one changed.
    PaintCase{"StrokeAfterATranslucentFillIsOpaque", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add_fill(layer->shapes, red)->opacity.set(0.5f);
                  Stroke* stroke = s.add<Stroke>(layer->shapes);
                  stroke->color.set(blue);
                  stroke->width.set(10);
                  s.add_rect(layer->shapes, QRectF(20, 20, 60, 60));
              }, {{{50, 50}, QColor(255, 0, 0, 128)}, {{16, 50}, blue}}},
    PaintCase{"FillAfterATranslucentStrokeIsOpaque", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  Stroke* stroke = s.add<Stroke>(layer->shapes);
                  stroke->color.set(blue);
                  stroke->width.set(10);
                  stroke->opacity.set(0.5f);
                  // Added after the stroke, the fill covers its inner half. The sample at x = 16
                  // lies outside the square, where only the translucent stroke paints.
                  s.add_fill(layer->shapes, red);
                  s.add_rect(layer->shapes, QRectF(20, 20, 60, 60));
              }, {{{50, 50}, red}, {{16, 50}, QColor(0, 0, 255, 128)}}},
    PaintCase{"LaterElementsPaintOverEarlierOnes", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  Group* under = s.add<Group>(layer->shapes);
                  s.add_fill(under->shapes, blue);
                  s.add_rect(under->shapes, QRectF(0, 0, 100, 100));
                  Group* over = s.add<Group>(layer->shapes);
                  s.add_fill(over->shapes, red);
                  s.add_rect(over->shapes, QRectF(30, 30, 40, 40));
              }, {{{50, 50}, red}, {{5, 5}, blue}}},
    PaintCase{"GroupTransformMovesItsShapes", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  Group* group = s.add<Group>(layer->shapes);
                  // The rectangle's 0 to 20 becomes 40 to 60 on the canvas, so (50, 10) is painted
                  // and its old place at (10, 10) is empty.
                  group->transform->position.set(QPointF(40, 0));
                  s.add_fill(group->shapes, red);
                  s.add_rect(group->shapes, QRectF(0, 0, 20, 20));
              }, {{{50, 10}, red}, {{10, 10}, clear}}},
    PaintCase{"Star", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add_fill(layer->shapes, red);
                  PolyStar* star = s.add<PolyStar>(layer->shapes);
                  star->position.set(QPointF(50, 50));
                  star->outer_radius.set(40);
                  // The samples at (50, 15) and (50, 85) are both 35 from the centre, between the
                  // two radii. The upper one is red because a tip points straight up, the lower
                  // one clear because it falls into a gap between tips.
                  star->inner_radius.set(20);
              }, {{{50, 50}, red}, {{50, 15}, red}, {{50, 85}, clear}, {{15, 15}, clear}}},
    PaintCase{"SquareAsAFourPointPolygon", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add_fill(layer->shapes, red);
                  PolyStar* polygon = s.add<PolyStar>(layer->shapes);
                  polygon->type.set(PolyStar::Polygon);
                  polygon->position.set(QPointF(50, 50));
                  polygon->points.set(4);
                  polygon->outer_radius.set(40);
                  // Turned by 45 degrees, the corners are 40 / √2, about 28.3, from the centre on
                  // each axis, so the square spans about 21.7 to 78.3. Without the turn it would
                  // stand on a corner: (50, 15) would then be red and (25, 25) clear.
                  polygon->angle.set(45);
              }, {{{25, 25}, red}, {{75, 75}, red}, {{50, 15}, clear}, {{15, 50}, clear}}},
    PaintCase{"Triangle", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add_fill(layer->shapes, red);
                  Path* path = s.add<Path>(layer->shapes);
                  orvanth::math::bezier::Bezier triangle;
                  triangle.add_point(QPointF(10, 90)).add_point(QPointF(50, 10)).add_point(QPointF(90, 90));
                  triangle.close();
                  path->shape.set(triangle);
              }, {{{50, 80}, red}, {{15, 20}, clear}, {{85, 20}, clear}}},
    PaintCase{"NamedColour", [](ShapeScene& s) {
                  auto named = std::make_unique<NamedColor>(&s.document);
                  named->color.set(green);
                  NamedColor* swatch = s.document.assets()->colors->values.insert(std::move(named));
                  Layer* layer = red_square_layer(s);
                  // The fill still holds its own red, so a green pixel proves that the colour
                  // comes from the referenced swatch.
                  static_cast<Fill*>(layer->shapes[0])->use.set_ref(swatch);
              }, {{{50, 50}, green}}},
    PaintCase{"LinearGradient", [](ShapeScene& s) { gradient_layer(s, QGradientStops{{0, red}, {1, blue}}); },
              {{{0, 50}, red}, {{99, 50}, QColor(3, 0, 252)}, {{50, 50}, QColor(128, 0, 127)}}},
    PaintCase{"GradientBlendsColourAndOpacityApart", [](ShapeScene& s) {
                  // Halfway, colour and alpha are each the mean of the two stops: mid grey at half
                  // opacity. Blending premultiplied colours would give black instead, since the
                  // fully transparent white would add nothing.
                  gradient_layer(s, QGradientStops{{0, QColor(255, 255, 255, 0)}, {1, QColor(0, 0, 0)}});
              }, {{{50, 50}, QColor(127, 127, 127, 128)}}},
    PaintCase{"StrokesUnderOneModifierDrawTheirOwnGroupsShapes", [](ShapeScene& s) {
                  // Each group's stroke draws its own shapes as the trim leaves them, in its own place.
                  Layer* layer = s.add_layer(s.composition->shapes);
                  s.add<Trim>(layer->shapes);
                  Group* left = s.add<Group>(layer->shapes);
                  Stroke* red_stroke = s.add<Stroke>(left->shapes);
                  red_stroke->color.set(red);
                  red_stroke->width.set(4);
                  s.add_rect(left->shapes, QRectF(10, 10, 20, 20));
                  Group* right = s.add<Group>(layer->shapes);
                  // Moves the right group's square to 60 to 80. Had its stroke drawn the left
                  // group's square as well, the right edge of that one would land at 30 + 60 = 90
                  // and colour the sample (90, 80).
                  right->transform->position.set(QPointF(60, 60));
                  Stroke* blue_stroke = s.add<Stroke>(right->shapes);
                  blue_stroke->color.set(blue);
                  blue_stroke->width.set(4);
                  s.add_rect(right->shapes, QRectF(0, 0, 20, 20));
              }, {{{10, 20}, red}, {{60, 70}, blue}, {{90, 80}, clear}, {{70, 20}, clear}}},
    PaintCase{"MaskShowsTheInside", masked_layer, {{{25, 50}, green}, {{75, 50}, clear}}},
    PaintCase{"InvertedMaskShowsTheOutside", [](ShapeScene& s) { masked_layer(s)->mask->inverted.set(true); },
              {{{25, 50}, clear}, {{75, 50}, green}}},
    // The outside of an inverted mask is the canvas wherever the groups around the layer put it.
    PaintCase{"InvertedMaskInAMovedGroupShowsTheOutside", [](ShapeScene& s) {
                  inverted_in_moved_group(s, Qt::white);
              }, {{{25, 25}, green}, {{55, 55}, clear}, {{75, 75}, green}}},
    PaintCase{"InvertedMatteInAMovedGroupShowsTheOutside", [](ShapeScene& s) {
                  // Half opaque, this mask cannot be applied as a plain clip, so the painted matte
                  // also has to count as shown beyond the patch. Under the patch, inverting leaves
                  // 255 - 128 = 127.
                  inverted_in_moved_group(s, QColor(255, 255, 255, 128));
              }, {{{25, 25}, green}, {{55, 55}, QColor(0, 255, 0, 127)}, {{75, 75}, green}}},
    PaintCase{"HiddenMaskClipsNothing", [](ShapeScene& s) { masked_layer(s)->shapes[0]->visible.set(false); },
              {{{25, 50}, green}, {{75, 50}, green}}},
    PaintCase{"MaskWithoutContentPaintsNothing", [](ShapeScene& s) {
                  Layer* layer = s.add_layer(s.composition->shapes);
                  layer->mask->mask.set(MaskSettings::Alpha);
                  // The layer's only child is taken as its mask, which leaves no content to show
                  // through it.
                  Group* content = s.add<Group>(layer->shapes);
                  s.add_fill(content->shapes, green);
                  s.add_rect(content->shapes, QRectF(0, 0, 100, 100));
              }, {{{25, 50}, clear}, {{75, 50}, clear}}},
    PaintCase{"AlphaMaskShowsByWhatItPaints", [](ShapeScene& s) { matted_layer(s, MaskSettings::Alpha); },
              {{{25, 50}, green}, {{75, 25}, green}, {{75, 75}, green}}},
    PaintCase{"AlphaMaskWeighsByItsOpacity", [](ShapeScene& s) {
                  Layer* layer = masked_layer(s);
                  // Swaps the bare rectangle for a filled patch. With the old mask gone, the
                  // content becomes the first child; the patch is added behind it and has to be
                  // moved to index 0, or the content would serve as the mask.
                  layer->shapes.remove(0);
                  Group* matte = mask_patch(s, layer->shapes, QRectF(0, 0, 50, 100), Qt::white);
                  layer->shapes.move(layer->shapes.size() - 1, 0);
                  static_cast<Fill*>(matte->shapes[0])->opacity.set(0.5f);
              }, {{{25, 50}, QColor(0, 255, 0, 128)}, {{75, 50}, clear}}},
    PaintCase{"LayerOpacityAppliesOnceOverAMatte", [](ShapeScene& s) {
                  Layer* layer = matted_layer(s, MaskSettings::Luma);
                  // Applied once, the opacity turns 255 into 128 under the white part and 128 into
                  // 64 under the grey one. Applied to the mask and to the content as well, it
                  // would leave 64 and 32.
                  layer->opacity.set(0.5f);
              }, {{{25, 50}, QColor(0, 255, 0, 128)}, {{75, 25}, QColor(0, 255, 0, 64)}, {{75, 75}, clear}}},
    PaintCase{"LumaMaskShowsByLuminance", [](ShapeScene& s) { matted_layer(s, MaskSettings::Luma); },
              {{{25, 50}, green}, {{75, 25}, QColor(0, 255, 0, 128)}, {{75, 75}, clear}}},
    PaintCase{"InvertedLumaMaskShowsTheDarkParts", [](ShapeScene& s) {
                  // Inverting turns the weights 255, 128 and 0 into 0, 127 and 255, so the content
                  // shows fully under the black patch.
                  matted_layer(s, MaskSettings::Luma)->mask->inverted.set(true);
              }, {{{25, 50}, clear}, {{75, 25}, QColor(0, 255, 0, 127)}, {{75, 75}, green}}},
    PaintCase{"LumaMaskHidesWhereItPaintsNothing", [](ShapeScene& s) {
                  Layer* layer = masked_layer(s);
                  // The unfilled rectangle paints nothing and so has no luminance. The left half,
                  // which the same mask shows in Alpha mode, is hidden as well.
                  layer->mask->mask.set(MaskSettings::Luma);
              }, {{{25, 50}, clear}, {{75, 50}, clear}}},
    PaintCase{"HiddenLumaMaskMasksNothing", [](ShapeScene& s) {
                  // Hiding the mask's shape switches the masking off rather than hiding the layer:
                  // even the black quarter at (75, 75) shows the content.
                  matted_layer(s, MaskSettings::Luma)->shapes[0]->visible.set(false);
              }, {{{25, 50}, green}, {{75, 75}, green}}}
), [](const auto& info) { return std::string(info.param.name); });

/// Where the painter is not the plain pixel grid of an image, the matte still lines up.
struct MattePlacement
{
    const char* name;
    // Device pixels per logical unit; the transform and the clip are given in logical units.
    qreal ratio;
    QTransform transform;
    // Left empty where a case paints without a clip.
    QRect clip;
    /// Points of the composition, each with the alpha expected there.
    std::vector<std::pair<QPointF, int>> samples;
};

void PrintTo(const MattePlacement& c, std::ostream* os) { *os << c.name; }

class MattePlacements : public ::testing::TestWithParam<MattePlacement> {};

TEST_P(MattePlacements, MatteLinesUpWithTheContent)
{
    const MattePlacement& c = GetParam();
    ShapeScene scene;
    matted_layer(scene, MaskSettings::Luma);

    // The image measures 200 × 200 logical units whatever the ratio, so at ratio 2 it has 400 ×
    // 400 pixels. The ratio is set before the painter opens, as the painter takes its scale from
    // the image.
    QImage image(QSize(200, 200) * c.ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if ( !c.clip.isEmpty() )
        painter.setClipRect(c.clip);
    // Set after the clip, which therefore stays in the image's logical coordinates and is not
    // scaled or moved along.
    painter.setTransform(c.transform);
    scene.composition->paint(&painter, 0, VisualNode::Render);
    painter.end();

    for ( const auto& [point, alpha] : c.samples )
    {
        // pixelColor() counts device pixels, so the ratio is applied after the transform. The
        // point (25, 50) is read at (50, 100) with ratio 2, and at (2 × 25 + 10, 2 × 50) = (60,
        // 100) when scaled and moved.
        const QPoint pixel = (c.transform.map(point) * c.ratio).toPoint();
        SCOPED_TRACE(testing::Message() << "point (" << point.x() << ", " << point.y() << ")");
        EXPECT_NEAR(image.pixelColor(pixel).alpha(), alpha, channel_tolerance);
    }
}

// The point (45, 50) lands on pixel (100, 100). The white part of the matte ends at 2 × 50 + 10 =
// 110 there; a matte that missed the shift would end at 100 and give 128 instead of 255. In the
// clipped case, (25, 50) is under white but outside the clip, hence 0.
INSTANTIATE_TEST_SUITE_P(Devices, MattePlacements, ::testing::Values(
    MattePlacement{"DoublePixelRatio", 2, {}, {}, {{{25, 50}, 255}, {{75, 25}, 128}, {{75, 75}, 0}}},
    MattePlacement{"ScaledAndMoved", 1, QTransform(2, 0, 0, 2, 10, 0), {},
                   {{{25, 50}, 255}, {{75, 25}, 128}, {{75, 75}, 0}, {{45, 50}, 255}}},
    MattePlacement{"ClippedToTheRightHalf", 1, {}, QRect(50, 0, 150, 200),
                   {{{25, 50}, 0}, {{75, 25}, 128}, {{60, 10}, 128}}}
), [](const auto& info) { return std::string(info.param.name); });

/// How a matted layer is drawn over a blue backdrop: directly, or as a whole frame renders it.
struct MatteOverBackdrop
{
    const char* name;
    std::function<QImage(const Composition&)> paint;
};

void PrintTo(const MatteOverBackdrop& c, std::ostream* os) { *os << c.name; }

class MattesOverBackdrops : public ::testing::TestWithParam<MatteOverBackdrop> {};

TEST_P(MattesOverBackdrops, PixelsOutsideTheMatteStayAsTheyWere)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    layer->mask->mask.set(MaskSettings::Alpha);
    // Half opaque, the matte is painted and composited rather than clipped by; off the pixel
    // grid, its edge pixels are partly covered.
    Group* matte = mask_patch(scene, layer->shapes, QRectF(60.5, 60.5, 20, 20), Qt::white);
    // The patch's fill is its first child, as mask_patch() adds it before the rectangle.
    static_cast<Fill*>(matte->shapes[0])->opacity.set(0.5f);
    mask_patch(scene, layer->shapes, QRectF(0, 0, 100, 100), green);

    // Brings both ways of painting to one format. The comparison below is exact, and qRgb()
    // carries an alpha of 255, so the backdrop must also stay fully opaque.
    const QImage image = GetParam().paint(*scene.composition).convertToFormat(QImage::Format_ARGB32);
    // The matte runs from 60.5 to 80.5 and so touches pixels 60 to 80, which are 21 in each
    // direction.
    const QRect touched(60, 60, 21, 21);
    for ( int y = 0; y < image.height(); y++ )
    {
        for ( int x = 0; x < image.width(); x++ )
        {
            // FAIL() leaves the test at the first changed pixel, which keeps one misplaced matte
            // from reporting thousands of them.
            if ( !touched.contains(x, y) && image.pixel(x, y) != qRgb(0, 0, 255) )
                FAIL() << "pixel (" << x << ", " << y << ") outside the matte changed";
        }
    }
    // Half opaque green over blue: green rises to about 128 and blue drops to about 127.
    const QColor middle = image.pixelColor(70, 70);
    EXPECT_NEAR(middle.green(), 128, channel_tolerance);
    EXPECT_NEAR(middle.blue(), 127, channel_tolerance);
    // The matte covers about half of each of these pixels, one on each side. They must take on
    // some green, yet less than the middle, so neither a cut-off nor a fully painted edge passes.
    for ( const QPoint edge : {QPoint(60, 70), QPoint(80, 70), QPoint(70, 60), QPoint(70, 80)} )
    {
        SCOPED_TRACE(testing::Message() << "edge (" << edge.x() << ", " << edge.y() << ")");
        EXPECT_GT(image.pixelColor(edge).green(), 0);
        EXPECT_LT(image.pixelColor(edge).green(), middle.green());
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MattesOverBackdrops, ::testing::Values(
    MatteOverBackdrop{"Image", [](const Composition& composition) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(blue);
        QPainter painter(&image);
        // The edge checks expect partly covered pixels, so this painter asks for antialiasing.
        painter.setRenderHint(QPainter::Antialiasing);
        composition.paint(&painter, 0, VisualNode::Render);
        return image;
    }},
    MatteOverBackdrop{"RenderedFrame", [](const Composition& composition) {
        // The backdrop is passed in as the frame's background here, instead of being filled in
        // beforehand.
        return composition.render_image(0, QSize(100, 100), blue);
    }}
), [](const auto& info) { return std::string(info.param.name); });

TEST(PaintingAnimation, ShapesPaintWhereTheyAreAtTheFrame)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    scene.add_fill(layer->shapes, red);
    Rect* rect = scene.add_rect(layer->shapes, QRectF(0, 40, 20, 20));
    // The position is the centre of the rectangle: (10, 50) is where add_rect() put it, covering x
    // from 0 to 20.
    rect->position.set_keyframe(0, QPointF(10, 50));
    rect->position.set_keyframe(8, QPointF(90, 50));

    // Frame 4 is halfway between the keyframes, so the centre is at 10 + (90 - 10) / 2 = 50. The
    // clear position of the later frames is one the rectangle has already left, which shows that
    // it moved and was not painted twice.
    struct { FrameTime time; int painted_x; int clear_x; } frames[] = {{0, 10, 90}, {4, 50, 10}, {8, 90, 50}};
    for ( const auto& frame : frames )
    {
        SCOPED_TRACE(frame.time);
        const QImage image = scene.render(frame.time);
        EXPECT_EQ(image.pixelColor(frame.painted_x, 50), red);
        EXPECT_EQ(image.pixelColor(frame.clear_x, 50).alpha(), 0);
    }
}
