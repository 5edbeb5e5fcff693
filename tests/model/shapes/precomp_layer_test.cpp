/*
 * Checks how a precomposition layer shows another composition: its timing, opacity, clipping,
 * outline, the references it accepts and the signals and graph entries it maintains. The tests
 * build on one scene in which the layer shows a red, fading inner composition, and change one
 * aspect before rendering or querying it. Times passed in are the parent's; the layer maps them to
 * local time by subtracting the start time and dividing by the stretch. Tests about clipping or
 * the layer's own opacity first clear the inner fade, so that it can't affect the alpha they read.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "model/assets/comp_graph.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/**
 * The scene's composition shows "Inner" (200 × 200, a red layer over its whole canvas
 * from frame 0 to 20, its opacity fading from 1 at frame 0 to 0 at frame 20) through
 * a precomposition layer.
 */
class PreCompScene : public ShapeScene
{
public:
    PreCompScene()
    {
        auto comp = std::make_unique<Composition>(&document);
        comp->name.set("Inner");
        comp->width.set(200);
        comp->height.set(200);
        // The document takes ownership; the raw pointer stays usable as long as the composition
        // remains in the document.
        inner = document.assets()->compositions->values.insert(std::move(comp));
        inner_layer = add<Layer>(inner->shapes);
        inner_layer->animation->last_frame.set(20);
        inner_layer->opacity.set_keyframe(0, 1.f);
        inner_layer->opacity.set_keyframe(20, 0.f);
        add_fill(inner_layer->shapes, Qt::red);
        add_rect(inner_layer->shapes, QRectF(0, 0, 200, 200));

        layer = add<PreCompLayer>();
        EXPECT_TRUE(layer->composition.set_ref(inner));
        // Smaller than the 200 × 200 canvas shown, so clipped and unclipped results differ.
        layer->size.set(QSizeF(100, 50));
    }

    Composition* inner = nullptr;
    Layer* inner_layer = nullptr;
    PreCompLayer* layer = nullptr;
};

} // namespace

TEST(PreCompLayer, TimingMapsTheParentTimeOntoTheShownComposition)
{
    PreCompScene scene;
    scene.layer->timing->start_time.set(10);
    scene.layer->timing->stretch.set(2);
    // (30 - 10) / 2 = 10.
    EXPECT_EQ(scene.layer->relative_time(30), 10);

    // At the parent's frame 30 the inner layer is half faded, as at its own frame 10.
    EXPECT_NEAR(scene.render(30).pixelColor(50, 25).alpha(), 128, 2);
    // At 50 the inner time is 20, the end of the inner layer's range.
    EXPECT_EQ(scene.render(50).pixelColor(50, 25).alpha(), 0);
}

TEST(PreCompLayer, OpacityIsReadAtTheLocalTime)
{
    PreCompScene scene;
    scene.inner_layer->opacity.clear_keyframes();
    scene.layer->timing->start_time.set(10);
    scene.layer->timing->stretch.set(2);
    scene.layer->opacity.set_keyframe(0, 0.f);
    scene.layer->opacity.set_keyframe(20, 1.f);
    // Local time 10 is halfway between the keyframes, giving opacity 0.5 and alpha near 128. Read
    // at the parent's frame 30, past the last keyframe, the layer would be opaque.
    EXPECT_NEAR(scene.render(30).pixelColor(50, 25).alpha(), 128, 2);

    scene.layer->set_time(30);
    EXPECT_EQ(scene.layer->time(), 10);
    EXPECT_FLOAT_EQ(scene.layer->opacity.get(), 0.5f);
}

TEST(PreCompLayer, PaintsOnlyInsideItsSize)
{
    PreCompScene scene;
    scene.inner_layer->opacity.clear_keyframes();
    // The visible area now spans y from 10 to 60. The pixel (99, 59) is the last one inside; the
    // one at y 65 is still within the 200 high inner canvas, so its being empty proves the
    // clipping.
    scene.layer->transform->position.set(QPointF(0, 10));
    const QImage image = scene.render(0);
    EXPECT_EQ(image.pixelColor(50, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(99, 59), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 5).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 65).alpha(), 0);
    // The local rectangle leaves out the layer's position.
    EXPECT_EQ(scene.layer->local_bounding_rect(0), QRectF(0, 0, 100, 50));

    // The default size clips everything away.
    scene.layer->size.set(QSizeF(-1, -1));
    EXPECT_EQ(scene.render(0).pixelColor(50, 30).alpha(), 0);
}

TEST(PreCompLayer, StretchOfZeroIsRefused)
{
    PreCompScene scene;
    scene.layer->timing->start_time.set(4);
    // The stretch is a divisor, so zero is refused through both the typed and the QVariant setter.
    // The old value 1 stays, and frame 10 still maps to (10 - 4) / 1 = 6.
    EXPECT_FALSE(scene.layer->timing->stretch.set(0));
    EXPECT_FALSE(scene.layer->timing->stretch.set_value(QVariant(0.f)));
    EXPECT_EQ(scene.layer->timing->stretch.get(), 1);
    EXPECT_EQ(scene.layer->relative_time(10), 6);

    // An endless stretch holds the shown composition at its first frame.
    ASSERT_TRUE(scene.layer->timing->stretch.set(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(scene.layer->relative_time(10), 0);
}

TEST(PreCompLayer, OutlineIsTheShownContentUnclippedInTheParentsCoordinates)
{
    PreCompScene scene;
    scene.layer->transform->position.set(QPointF(5, 5));
    // Neither outline is cut to the layer's size of 100 × 50; only to_clip() applies the layer's
    // transform and moves by (5, 5).
    EXPECT_EQ(scene.layer->to_painter_path(0).boundingRect(), QRectF(0, 0, 200, 200));
    EXPECT_EQ(scene.layer->to_clip(0).boundingRect(), QRectF(5, 5, 200, 200));

    scene.layer->composition.set_ref(nullptr);
    EXPECT_TRUE(scene.layer->to_painter_path(1).isEmpty());
}

TEST(PreCompLayer, OffersNoCompositionThatContainsItsOwn)
{
    PreCompScene scene;
    // "Outer" shows the scene's composition, so a layer in it may not show "Outer".
    auto comp = std::make_unique<Composition>(&scene.document);
    Composition* outer = scene.document.assets()->compositions->values.insert(std::move(comp));
    auto* showing = scene.add<PreCompLayer>(outer->shapes);
    ASSERT_TRUE(showing->composition.set_ref(scene.composition));

    // Only "Inner" is left: the scene's composition would contain itself, and "Outer" would close
    // a loop through it.
    const std::vector<DocumentNode*> offered = scene.layer->valid_precomps();
    EXPECT_EQ(offered, std::vector<DocumentNode*>{scene.inner});
    EXPECT_FALSE(scene.layer->is_valid_precomp(scene.composition));
    EXPECT_FALSE(scene.layer->is_valid_precomp(outer));

    // A refused reference leaves the previous one in place, while null is accepted and clears it.
    EXPECT_FALSE(scene.layer->composition.set_ref(scene.composition));
    EXPECT_EQ(scene.layer->composition.get(), scene.inner);
    EXPECT_TRUE(scene.layer->composition.set_ref(nullptr));
    EXPECT_EQ(scene.layer->composition.get(), nullptr);
}

TEST(PreCompLayer, RemovalTakesAwayTheConnectionAndTheUse)
{
    PreCompScene scene;
    CompGraph& graph = scene.document.comp_graph();
    EXPECT_EQ(graph.layers(scene.composition), std::vector<PreCompLayer*>{scene.layer});
    EXPECT_TRUE(scene.inner->users().contains(&scene.layer->composition));

    // The returned pointer owns the removed layer and keeps it alive, so scene.layer can still be
    // used in the checks below and after the layer is inserted again.
    std::unique_ptr<ShapeElement> held = scene.composition->shapes.remove(scene.layer->position());
    EXPECT_TRUE(graph.layers(scene.composition).empty());
    EXPECT_FALSE(scene.inner->users().contains(&scene.layer->composition));

    scene.composition->shapes.insert(std::move(held));
    EXPECT_EQ(graph.layers(scene.composition), std::vector<PreCompLayer*>{scene.layer});
    EXPECT_TRUE(scene.inner->users().contains(&scene.layer->composition));
}

TEST(PreCompLayer, TransformChangePropagatesOnceAndRefreshesTheOutline)
{
    PreCompScene scene;
    // Asked for before the move, so an outline kept from this call and not refreshed would fail
    // the last check.
    const QRectF before = scene.layer->to_clip(0).boundingRect();
    QSignalSpy local(scene.layer, &VisualNode::local_transform_matrix_changed);
    QSignalSpy propagated(scene.layer, &VisualNode::transform_matrix_changed);
    scene.layer->transform->position.set(QPointF(7, 0));
    EXPECT_EQ(local.count(), 1);
    EXPECT_EQ(propagated.count(), 1);
    EXPECT_EQ(scene.layer->to_clip(0).boundingRect(), before.translated(7, 0));
}

TEST(PreCompLayer, CollectsNothingForTheStylersBesideIt)
{
    PreCompScene scene;
    // Empty although to_painter_path() gives this layer an outline, so a fill or stroke collecting
    // shapes this way gets none from it.
    EXPECT_TRUE(static_cast<ShapeElement*>(scene.layer)->shapes(0).empty());
}
