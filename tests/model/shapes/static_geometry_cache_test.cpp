/*
 * Checks that a fill builds the outline of still shapes once and reuses it across frames, yet
 * shows each edit at the next frame drawn. A rectangle that counts its collections shows when
 * geometry is built again, while the change cases draw first, edit, then sample pixels at a later
 * frame. The drawing before the edit is essential: without it no kept geometry could go stale.
 * Text is compared by its bounding box instead of by pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/shapes/path.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

const QColor red(255, 0, 0);

/// Counts how often a styler collects its geometry.
class CountingRect : public Rect
{
public:
    using Rect::Rect;
    // Mutable because add_shapes is const and still has to count its calls.
    mutable int collected = 0;

    void add_shapes(FrameTime t, orvanth::math::bezier::MultiBezier& out, const QTransform& transform) const override
    {
        collected++;
        Rect::add_shapes(t, out, transform);
    }
};

// The counter works through the virtual add_shapes, so the list must hold a CountingRect itself;
// ShapeScene::add_rect would make a plain Rect.
CountingRect* add_counting_rect(ShapeScene& scene, ShapeListProperty& list, const QRectF& box)
{
    auto rect = static_cast<CountingRect*>(list.insert(std::make_unique<CountingRect>(&scene.document)));
    rect->position.set(box.center());
    rect->size.set(box.size());
    return rect;
}

// Tests for any paint at all, whatever its colour; the image starts out fully transparent.
bool painted(const QImage& image, int x, int y) { return image.pixelColor(x, y).alpha() != 0; }

TEST(StaticGeometry, FillBuildsTheOutlineOfStillShapesOnceForEveryFrame)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    scene.add_fill(layer->shapes, red);
    CountingRect* still = add_counting_rect(scene, layer->shapes, QRectF(0, 0, 20, 20));

    for ( FrameTime t : {0., 1., 2.5, 7.} )
        scene.render(t);
    // Four frames are drawn, but the outline is collected at the first and reused for the other
    // three.
    EXPECT_EQ(still->collected, 1);
}

TEST(StaticGeometry, AnimatedShapesAreCollectedAgainAtEachFrame)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    scene.add_fill(layer->shapes, red);
    CountingRect* still = add_counting_rect(scene, layer->shapes, QRectF(0, 0, 20, 20));
    CountingRect* moving = add_counting_rect(scene, layer->shapes, QRectF(0, 40, 20, 20));
    // The centre moves 80 pixels in 8 frames, that is 10 per frame, so x is 10 + 10t: 10, 50 and
    // 90 at the frames drawn below.
    moving->position.set_keyframe(0, QPointF(10, 50));
    moving->position.set_keyframe(8, QPointF(90, 50));

    for ( FrameTime t : {0., 4., 8.} )
    {
        SCOPED_TRACE(t);
        const QImage image = scene.render(t);
        // The still square is drawn from the same fill, so it must not go missing either.
        EXPECT_TRUE(painted(image, 10, 10));
        EXPECT_TRUE(painted(image, int(10 + t * 10), 50));
    }
    EXPECT_EQ(moving->collected, 3);
    // One animated shape makes the fill collect its whole list again, so the still square is
    // counted at each of the three frames too.
    EXPECT_EQ(still->collected, 3);
}

/// A change made after the still geometry was drawn once; what frame 5 must show then.
/// The square is in the layer beside the fill, or in a group beside it when nested.
struct ChangeCase
{
    const char* name;
    bool nested;
    std::function<void(ShapeScene&, ShapeListProperty&, Rect*)> change;
    // Left empty when the change should leave nothing to see, as when the square is hidden or
    // removed.
    std::optional<QPoint> painted;
    // A point that must be transparent afterwards, mostly one the old or the unmoved square would
    // cover.
    QPoint clear;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class StaticGeometryChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(StaticGeometryChange, NextFrameShowsTheChange)
{
    const ChangeCase& c = GetParam();
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    // The fill goes in before the square, so without nesting the square is at index 1, the index
    // ShapeRemoved takes out.
    scene.add_fill(layer->shapes, red);
    // The reference is to the list inside the layer or the new group, both owned by the scene, so
    // the change can still edit it later.
    ShapeListProperty& list = c.nested ? scene.add<Group>(layer->shapes)->shapes : layer->shapes;
    Rect* rect = scene.add_rect(list, QRectF(0, 0, 20, 20));
    ASSERT_TRUE(painted(scene.render(0), 10, 10));
    // Drawing a second frame before the change makes sure that reused geometry is drawn right as
    // well.
    ASSERT_TRUE(painted(scene.render(1), 10, 10));

    c.change(scene, list, rect);
    const QImage after = scene.render(5);
    if ( c.painted )
    {
        EXPECT_TRUE(painted(after, c.painted->x(), c.painted->y()));
    }
    EXPECT_FALSE(painted(after, c.clear.x(), c.clear.y()));
}

// Puts the centre at x = 10 + 8t, so at frame 5 it is at 50 and the 20 pixel square covers x from
// 40 to 60. That is why (50, 10) is painted and (5, 10) is clear.
void animate_right(Rect* rect)
{
    rect->position.set_keyframe(0, QPointF(10, 10));
    rect->position.set_keyframe(10, QPointF(90, 10));
}

// Valid for the nested cases only: there the list belongs to a Group, otherwise its object is the
// layer.
Group* owning_group(ShapeListProperty& list) { return static_cast<Group*>(list.object()); }

INSTANTIATE_TEST_SUITE_P(Changes, StaticGeometryChange, ::testing::Values(
    ChangeCase{"Resized", false, [](ShapeScene&, ShapeListProperty&, Rect* r) { r->size.set_undoable(QSizeF(60, 60)); },
               QPoint(25, 25), {50, 50}},
    ChangeCase{"Moved", false, [](ShapeScene&, ShapeListProperty&, Rect* r) { r->position.set(QPointF(70, 70)); },
               QPoint(70, 70), {10, 10}},
    ChangeCase{"Animated", false, [](ShapeScene&, ShapeListProperty&, Rect* r) { animate_right(r); },
               QPoint(50, 10), {5, 10}},
    ChangeCase{"KeyframesCleared", false, [](ShapeScene& s, ShapeListProperty&, Rect* r) {
                   animate_right(r);
                   // Draws once while animated, with the square around (50, 10), so the test also
                   // covers the way back from animated to still. That same point must be clear at
                   // the end.
                   s.render(5);
                   r->position.clear_keyframes();
                   r->position.set(QPointF(10, 80));
               }, QPoint(10, 80), {50, 10}},
    ChangeCase{"Hidden", false, [](ShapeScene&, ShapeListProperty&, Rect* r) { r->visible.set(false); },
               std::nullopt, {10, 10}},
    ChangeCase{"ShapeAdded", false, [](ShapeScene& s, ShapeListProperty& l, Rect*) {
                   s.add_rect(l, QRectF(60, 60, 20, 20));
               }, QPoint(70, 70), {40, 40}},
    ChangeCase{"ShapeRemoved", false, [](ShapeScene&, ShapeListProperty& l, Rect*) { l.remove(1); },
               std::nullopt, {10, 10}},
    ChangeCase{"NestedShapeMoved", true, [](ShapeScene&, ShapeListProperty&, Rect* r) {
                   r->position.set(QPointF(70, 70));
               }, QPoint(70, 70), {10, 10}},
    ChangeCase{"NestedShapeAdded", true, [](ShapeScene& s, ShapeListProperty& l, Rect*) {
                   s.add_rect(l, QRectF(60, 0, 20, 20));
               }, QPoint(70, 10), {40, 40}},
    ChangeCase{"NestedShapeAnimated", true, [](ShapeScene&, ShapeListProperty&, Rect* r) { animate_right(r); },
               QPoint(50, 10), {5, 10}},
    ChangeCase{"GroupMoved", true, [](ShapeScene&, ShapeListProperty& l, Rect*) {
                   // The square's centre is (10, 10) within the group, so moving the group by (50,
                   // 50) shows it at (60, 60).
                   owning_group(l)->transform->position.set(QPointF(50, 50));
               }, QPoint(60, 60), {10, 10}},
    ChangeCase{"GroupAnimated", true, [](ShapeScene&, ShapeListProperty& l, Rect*) {
                   owning_group(l)->transform->position.set_keyframe(0, QPointF(0, 0));
                   // At frame 5 the group is halfway, 40 pixels to the right, which takes the
                   // square's centre from x = 10 to 50.
                   owning_group(l)->transform->position.set_keyframe(10, QPointF(80, 0));
               }, QPoint(50, 10), {5, 10}}
), [](const auto& info) { return std::string(info.param.name); });

// Here the shapes lie directly in the composition with no layer or group between, so the change
// has to reach the fill by that shorter way.
TEST(StaticGeometry, FillBesideATopLevelShapeFollowsItsChanges)
{
    ShapeScene scene;
    scene.add_fill(scene.composition->shapes, red);
    Rect* rect = scene.add_rect(scene.composition->shapes, QRectF(0, 0, 20, 20));
    ASSERT_TRUE(painted(scene.render(0), 10, 10));

    rect->position.set(QPointF(70, 70));
    const QImage after = scene.render(3);
    EXPECT_TRUE(painted(after, 70, 70));
    EXPECT_FALSE(painted(after, 10, 10));
}

TEST(StaticGeometry, TextOutlineFollowsANewTextAtTheNextFrame)
{
    ShapeScene scene;
    Fill* fill = scene.add_fill(scene.composition->shapes, red);
    auto text = static_cast<TextShape*>(scene.composition->shapes.insert(std::make_unique<TextShape>(&scene.document)));
    text->font->size.set(20);
    text->position.set(QPointF(0, 30));
    text->text.set("I");
    const QRectF one = fill->local_bounding_rect(0);
    ASSERT_FALSE(one.isEmpty());
    // Asking again at another frame must give the same box; this also makes sure an outline has
    // been built before the text changes.
    EXPECT_EQ(fill->local_bounding_rect(4), one);

    text->text.set("IIIIII");
    const QRectF six = fill->local_bounding_rect(5);
    // Six letters should be about six times as wide as one, but glyph widths and spacing depend on
    // the font, so the test asks for just over twice.
    EXPECT_GT(six.width(), one.width() * 2);

    text->font->size.set(40);
    // The font size doubles from 20 to 40; a factor of 1.5 leaves room for rounding in the font's
    // metrics.
    EXPECT_GT(fill->local_bounding_rect(6).height(), six.height() * 1.5);
}

} // namespace
