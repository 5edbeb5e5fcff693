// A rich composition saved as Lottie and opened again draws the same frames.

#include <gtest/gtest.h>

#include "lottie_import_helpers.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

// Width and height of both compositions and of the rendered images, which makes 128 * 128 = 16384
// pixels to compare.
constexpr int side = 128;
/// Antialiasing may differ by a few levels where float positions were rounded in the file.
constexpr int channel_tolerance = 24;
/// Edge pixels that may differ beyond the channel tolerance, per mille of the image.
constexpr int edge_per_mille = 15;

// The list takes ownership and the caller gets a borrowed pointer. The cast is valid because
// insert hands back the object just made, whose type is T.
template<class T>
T* add(model::ShapeListProperty& list, model::Document* document, int index = -1)
{
    return static_cast<T*>(list.insert(std::make_unique<T>(document), index));
}

// In this document a fill or stroke is inserted before the shape it paints, so callers add the
// fill first.
model::Fill* add_fill(model::ShapeListProperty& list, model::Document* document, const QColor& color)
{
    auto fill = add<model::Fill>(list, document);
    fill->color.set(color);
    return fill;
}

// The position is the middle of the rectangle, not a corner: centre (64, 64) with size 128 by 128
// covers the whole image.
model::Rect* add_rect(model::ShapeListProperty& list, model::Document* document, QPointF centre, QSizeF size)
{
    auto rect = add<model::Rect>(list, document);
    rect->position.set(centre);
    rect->size.set(size);
    return rect;
}

// The layer ends at frame 60 like both compositions, so it is present in every frame the test
// renders.
model::Layer* add_layer(model::ShapeListProperty& list, model::Document* document, const QString& name)
{
    auto layer = add<model::Layer>(list, document);
    layer->name.set(name);
    layer->animation->last_frame.set(60);
    return layer;
}

// The returned document owns everything built here; the raw pointers inside are borrowed from it.
// "Main" has to be the first composition added, because the test picks it by index 0.
std::unique_ptr<model::Document> rich_document()
{
    auto document = std::make_unique<model::Document>();
    model::Document* doc = document.get();
    model::Composition* comp = doc->assets()->add_comp_no_undo();
    comp->name.set("Main");
    comp->width.set(side);
    comp->height.set(side);
    comp->fps.set(30);
    comp->animation->last_frame.set(60);

    // Added after "Main", which keeps that one at index 0. It is seen only through the
    // precomposition layer below.
    model::Composition* inner = doc->assets()->add_comp_no_undo();
    inner->name.set("Inner");
    inner->width.set(side);
    inner->height.set(side);
    inner->fps.set(30);
    inner->animation->last_frame.set(60);
    model::Layer* inner_layer = add_layer(inner->shapes, doc, "Inner shapes");
    add_fill(inner_layer->shapes, doc, QColor(0, 160, 0));
    add_rect(inner_layer->shapes, doc, QPointF(20, 100), QSizeF(24, 24));

    // Painted first: the background and the precomposition.
    model::Layer* background = add_layer(comp->shapes, doc, "Background");
    add_fill(background->shapes, doc, QColor(240, 230, 200));
    add_rect(background->shapes, doc, QPointF(side / 2.0, side / 2.0), QSizeF(side, side));

    auto precomp = add<model::PreCompLayer>(comp->shapes, doc);
    precomp->name.set("Precomp");
    // References to other objects are set through a QVariant that holds the pointer, here and for
    // the parent, gradient and colors below.
    precomp->composition.set_value(QVariant::fromValue(inner));
    // The size is looked up by name and the lookup may give nothing, hence the check.
    if ( auto size = precomp->get_property("size") )
        size->set_value(QSizeF(side, side));

    // A moving parent with a star and a gradient-filled ellipse in a transformed group.
    model::Layer* parent = add_layer(comp->shapes, doc, "Parent");
    parent->transform->position.set_keyframe(0, QPointF(0, 0));
    parent->transform->position.set_keyframe(60, QPointF(30, 10));
    model::Layer* child = add_layer(comp->shapes, doc, "Child");
    // Parent has no shapes of its own, and Child has no motion of its own. The movement from (0,
    // 0) to (30, 10) therefore shows only if this link survives the round trip.
    child->parent.set_value(QVariant::fromValue(parent));
    auto group = add<model::Group>(child->shapes, doc);
    group->transform->position.set(QPointF(64, 40));
    group->transform->rotation.set_keyframe(0, 0.f);
    group->transform->rotation.set_keyframe(60, 90.f);
    // Combines with the half-transparent second gradient stop set below, so group opacity and
    // colour alpha must both be kept.
    group->opacity.set(0.8f);

    // The fill refers to the gradient and the gradient to its colors. Both are assets owned by the
    // document, so they are inserted there before the fill uses them.
    auto colors = static_cast<model::GradientColors*>(
        doc->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc)));
    colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255, 128)}});
    auto gradient = static_cast<model::Gradient*>(
        doc->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc)));
    gradient->colors.set_value(QVariant::fromValue(colors));
    // The gradient runs from -20 to 20, a span of 40 that equals the width of the ellipse.
    gradient->start_point.set(QPointF(-20, 0));
    gradient->end_point.set(QPointF(20, 0));
    auto gradient_fill = add<model::Fill>(group->shapes, doc);
    gradient_fill->use.set_value(QVariant::fromValue(gradient));
    auto ellipse = add<model::Ellipse>(group->shapes, doc);
    ellipse->size.set(QSizeF(40, 30));

    auto stroke = add<model::Stroke>(child->shapes, doc);
    stroke->color.set(QColor(20, 20, 120));
    stroke->width.set(3);
    auto star = add<model::PolyStar>(child->shapes, doc);
    star->position.set(QPointF(90, 90));
    star->outer_radius.set(18);
    star->inner_radius.set(8);
    star->points.set(5);

    // A masked layer and an inverted one, each clipping a coloured square.
    model::Layer* masked = add_layer(comp->shapes, doc, "Masked");
    // The first group in a masked layer is the matte and the next one is the content, so the order
    // of insertion matters in this layer and the two after it.
    masked->mask->mask.set(model::MaskSettings::Alpha);
    model::Group* clip = add<model::Group>(masked->shapes, doc);
    add_fill(clip->shapes, doc, Qt::white);
    auto clip_path = add<model::Path>(clip->shapes, doc);
    math::bezier::Bezier triangle;
    triangle.points().push_back(math::bezier::Point(QPointF(10, 10)));
    triangle.points().push_back(math::bezier::Point(QPointF(60, 10)));
    triangle.points().push_back(math::bezier::Point(QPointF(10, 60)));
    // Closing adds the edge from (10, 60) back to (10, 10). The triangle then cuts the square,
    // which spans 5 to 55 both ways, along the line x + y = 70, so the corner at (55, 55)
    // disappears.
    triangle.close();
    clip_path->shape.set(triangle);
    model::Group* masked_content = add<model::Group>(masked->shapes, doc);
    add_fill(masked_content->shapes, doc, QColor(200, 40, 40));
    add_rect(masked_content->shapes, doc, QPointF(30, 30), QSizeF(50, 50));

    model::Layer* inverted = add_layer(comp->shapes, doc, "Inverted");
    inverted->mask->mask.set(model::MaskSettings::Alpha);
    // With the matte inverted, the small square punches a hole: the content spans 80 to 120 across
    // and 10 to 50 down, and the part from 94 to 106 and from 24 to 36 is left out.
    inverted->mask->inverted.set(true);
    model::Group* hole = add<model::Group>(inverted->shapes, doc);
    add_fill(hole->shapes, doc, Qt::white);
    add_rect(hole->shapes, doc, QPointF(100, 30), QSizeF(12, 12));
    model::Group* inverted_content = add<model::Group>(inverted->shapes, doc);
    add_fill(inverted_content->shapes, doc, QColor(40, 40, 200, 200));
    add_rect(inverted_content->shapes, doc, QPointF(100, 30), QSizeF(40, 40));

    // A luma matte: its grey lets half the content through, which an alpha matte would not.
    model::Layer* luma = add_layer(comp->shapes, doc, "Luma");
    // The matte spans 49 to 79 across and the content 50 to 90, so only the strip from 50 to 79
    // shows, at about 128 / 255 of its strength.
    luma->mask->mask.set(model::MaskSettings::Luma);
    model::Group* grey = add<model::Group>(luma->shapes, doc);
    add_fill(grey->shapes, doc, QColor(128, 128, 128));
    add_rect(grey->shapes, doc, QPointF(64, 115), QSizeF(30, 16));
    model::Group* luma_content = add<model::Group>(luma->shapes, doc);
    add_fill(luma_content->shapes, doc, QColor(0, 90, 200));
    add_rect(luma_content->shapes, doc, QPointF(70, 115), QSizeF(40, 24));

    return document;
}

/// Pixels whose channels differ by more than the tolerance.
int differing_pixels(const QImage& a, const QImage& b)
{
    // Both images must have the same size and four bytes per pixel: the loops take their bounds
    // from the first image and use them on the second as well.
    int count = 0;
    for ( int y = 0; y < a.height(); y++ )
    {
        const uchar* row_a = a.constScanLine(y);
        const uchar* row_b = b.constScanLine(y);
        // x is a byte offset that steps over a whole pixel, and c picks the channel within it.
        for ( int x = 0; x < a.width() * 4; x += 4 )
        {
            for ( int c = 0; c < 4; c++ )
            {
                if ( std::abs(row_a[x + c] - row_b[x + c]) > channel_tolerance )
                {
                    count++;
                    // One channel is enough, so a pixel is counted once however many of its
                    // channels differ.
                    break;
                }
            }
        }
    }
    return count;
}

TEST(LottieRoundTrip, ReimportDrawsTheSameFrames)
{
    auto document = rich_document();
    model::Composition* comp = document->assets()->compositions->values[0];

    io::lottie::LottieFormat format;
    const QByteArray json = format.save(comp);
    ASSERT_FALSE(json.isEmpty());

    LottieImport reimport = import_lottie(json);
    ASSERT_TRUE(reimport.ok);
    // The importer must understand everything that the exporter writes, so even one warning fails
    // the test.
    EXPECT_TRUE(reimport.warnings().isEmpty()) << reimport.warnings().join('|').toStdString();
    model::Composition* copy = reimport.main();
    EXPECT_EQ(copy->width.get(), side);
    EXPECT_EQ(copy->fps.get(), 30);

    // Frame 0 checks the start values, 15 and 30 the interpolation between keyframes, and 59 the
    // last whole frame before the layers end at 60.
    for ( float frame : {0.f, 15.f, 30.f, 59.f} )
    {
        const QImage original = comp->render_image(frame, QSize(side, side));
        const QImage reread = copy->render_image(frame, QSize(side, side));
        // differing_pixels depends on equal sizes, so a mismatch has to stop the test here.
        ASSERT_EQ(original.size(), reread.size());
        const int differing = differing_pixels(original, reread);
        // Multiplying instead of dividing keeps the check in whole numbers. The limit is 15 *
        // 16384 = 245760, so 245 differing pixels pass and 246 fail.
        EXPECT_LE(differing * 1000, edge_per_mille * side * side) << "frame " << frame << ": " << differing
                                                                  << " pixels differ";
    }
}

} // namespace

namespace {

// Gives a borrowed pointer to the first shape, or null if that shape is not a layer.
model::Layer* only_layer(const LottieImport& run)
{
    return qobject_cast<model::Layer*>(run.main()->shapes[0]);
}

} // namespace

// Lottie eases past the keyframe values as we do: a save keeps such a curve as it is, also
// on a bounded property like the opacity, which cutting at the extreme would clamp.
TEST(LottieRoundTrip, OvershootingEasingKeepsItsCurve)
{
    // The handle's y of 1.55 lies above 1, which carries the value past its target partway: the
    // opacity beyond 100 and the position beyond (20, 20).
    const QByteArray json = R"({"v": "5.7.0", "fr": 30, "ip": 0, "op": 60, "w": 100, "h": 100, "layers": [
        {"ty": 4, "ind": 1, "ip": 0, "op": 60, "st": 0, "shapes": [], "ks": {
            "o": {"a": 1, "k": [{"t": 0, "s": [0], "o": {"x": [0.34], "y": [1.55]}, "i": {"x": [0.65], "y": [1]}},
                                {"t": 60, "s": [100]}]},
            "p": {"a": 1, "k": [{"t": 0, "s": [80, 80], "o": {"x": [0.34], "y": [1.55]}, "i": {"x": [0.65], "y": [1]}},
                                {"t": 60, "s": [20, 20]}]}
        }}]})";
    LottieImport original = import_lottie(json);
    ASSERT_TRUE(original.ok);
    io::lottie::LottieFormat format;
    // The first import is saved and read again, so the comparison is between two imported models
    // and not with the literals above.
    LottieImport reread = import_lottie(format.save(original.main()));
    ASSERT_TRUE(reread.ok);

    model::Layer* before = only_layer(original);
    model::Layer* after = only_layer(reread);
    // Still two keyframes: the save has not split the curve at its extreme.
    EXPECT_EQ(after->opacity.keyframe_count(), 2);
    EXPECT_EQ(after->transform->position.keyframe_count(), 2);
    // Samples 21 frames, both ends included, so a curve that agrees only at its keyframes would
    // fail.
    for ( int frame = 0; frame <= 60; frame += 3 )
    {
        EXPECT_NEAR(after->opacity.get_at(frame), before->opacity.get_at(frame), 1e-3) << "frame " << frame;
        // The distance between the two positions is checked, which bounds the error in x and y
        // together.
        const QPointF moved = after->transform->position.get_at(frame) - before->transform->position.get_at(frame);
        EXPECT_LT(std::hypot(moved.x(), moved.y()), 1e-2) << "frame " << frame;
    }
}
