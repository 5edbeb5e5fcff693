/*
 * Tests how groups and layers pass on geometry, transforms, parent links and masks. Most tests
 * build a small tree in a ShapeScene, then ask its nodes for outlines and boxes or read pixels
 * back from a drawn frame. Signal spies cover the other half: a transform edit has to be reported
 * once, and by the node that owns the transform. Frame ranges, parent cycles and nodes outside a
 * composition are the edge cases.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "model/shapes/path.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

TEST(GroupShapes, ChildrenComeOutUnderTheGroupTransform)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    group->transform->position.set(QPointF(10, 0));
    Fill* fill = scene.add_fill(group->shapes, Qt::red);
    scene.add_rect(group->shapes, QRectF(0, 0, 20, 20));

    // Group's shapes list hides the inherited shapes(t) call, so the cast to ShapeElement is
    // needed to reach it.
    const auto geometry = static_cast<ShapeElement*>(group)->shapes(0);
    ASSERT_EQ(geometry.size(), 1);
    EXPECT_EQ(geometry.beziers()[0].bounding_box(), QRectF(10, 0, 20, 20));
    // The fill answers in the group's coordinates and to_clip in those outside it, hence the shift
    // by 10. The local box below leaves the transform out.
    EXPECT_EQ(group->to_clip(0).boundingRect(), fill->to_painter_path(0).boundingRect().translated(10, 0));
    EXPECT_EQ(group->local_bounding_rect(0), QRectF(0, 0, 20, 20));
}

TEST(GroupShapes, TransformEditsReachTheGroupOnce)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    scene.add_fill(group->shapes, Qt::red);
    scene.add_rect(group->shapes, QRectF(0, 0, 20, 20));
    // Reading the outline before the edit means that one kept from here would show up as stale in
    // the last check.
    const QPainterPath before = group->to_clip(0);

    QSignalSpy local(group, &VisualNode::local_transform_matrix_changed);
    QSignalSpy propagated(group, &VisualNode::transform_matrix_changed);
    group->transform->rotation.set_undoable(90.f);
    EXPECT_EQ(local.count(), 1);
    EXPECT_EQ(propagated.count(), 1);
    // A quarter turn about the square's own centre would leave its box unchanged, so this check
    // depends on the group turning about another point.
    EXPECT_NE(group->to_clip(0).boundingRect(), before.boundingRect());
}

TEST(GroupShapes, CopiesHearOnlyTheirOwnTransform)
{
    ShapeScene scene;
    Group* group = scene.add<Group>();
    scene.add_rect(group->shapes, QRectF(0, 0, 20, 20));
    std::unique_ptr<Group> copy = group->clone_covariant();
    copy->transform->position.set_keyframe(0, QPointF(0, 0));
    copy->transform->position.set_keyframe(10, QPointF(10, 0));

    // The spies start after the keyframes are set, so signals from that setup are not counted.
    QSignalSpy original(group, &VisualNode::local_transform_matrix_changed);
    QSignalSpy copied(copy.get(), &VisualNode::local_transform_matrix_changed);
    copy->transform->rotation.set(45.f);
    EXPECT_EQ(copied.count(), 1);
    // A keyframed value that moves with time is a change too.
    copy->set_time(5);
    EXPECT_EQ(copied.count(), 2);
    // Frame 5 is halfway from x = 0 to x = 10. The origin is mapped because the 45 degree rotation
    // leaves it in place, which leaves the position alone to be seen.
    EXPECT_EQ(copied.last().at(0).value<QTransform>().map(QPointF(0, 0)), QPointF(5, 0));
    EXPECT_EQ(original.count(), 0);
}

// An empty group inside a composition answers with the whole canvas, a square of ShapeScene::side.
TEST(GroupShapes, EmptyGroupBox)
{
    ShapeScene scene;
    EXPECT_EQ(scene.add<Group>()->local_bounding_rect(0), QRectF(0, 0, ShapeScene::side, ShapeScene::side));
    // Outside any composition there is no canvas to stand in for the missing content.
    Group detached(&scene.document);
    EXPECT_TRUE(detached.local_bounding_rect(0).isNull());
}

TEST(GroupShapes, ConvertedGroupsGetTheirOwnIdentity)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    Group* group = scene.add<Group>(layer->shapes);
    group->name.set("parts");
    group->opacity.set_keyframe(0, 0.5f);
    group->opacity.set_keyframe(10, 1.f);
    group->transform->position.set(QPointF(3, 4));
    Rect* rect = scene.add_rect(group->shapes, QRectF(0, 0, 10, 10));
    scene.add_fill(group->shapes, Qt::red);

    // Conversion returns a new layer and leaves the original in the scene. Names, keyframes,
    // transforms and fills carry over, while the Rect becomes a Path at the same index.
    auto converted = layer->to_path();
    auto copy = qobject_cast<Layer*>(converted.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->animation->last_frame.get(), 10);
    auto group_copy = qobject_cast<Group*>(copy->shapes[0]);
    ASSERT_TRUE(group_copy);
    EXPECT_EQ(group_copy->name.get(), "parts");
    EXPECT_EQ(group_copy->opacity.keyframe_count(), 2);
    EXPECT_EQ(group_copy->transform->position.get(), QPointF(3, 4));
    ASSERT_EQ(group_copy->shapes.size(), 2);
    EXPECT_TRUE(qobject_cast<Path*>(group_copy->shapes[0]));
    EXPECT_TRUE(qobject_cast<Fill*>(group_copy->shapes[1]));

    // Copies sit beside their originals, so finding a node by uuid must stay unambiguous.
    EXPECT_NE(copy->uuid.get(), layer->uuid.get());
    EXPECT_NE(group_copy->uuid.get(), group->uuid.get());
    EXPECT_NE(group_copy->shapes[0]->uuid.get(), rect->uuid.get());
}

// The range is half open: with a last frame of 10, time 9.5 still has an outline and time 10 has
// none. Switching render off empties the outline even at frame 0, which had one before.
TEST(LayerOutline, EmptyOutsideItsRangeOrWhenNotRendered)
{
    ShapeScene scene;
    Layer* layer = scene.add_layer(scene.composition->shapes);
    scene.add_fill(layer->shapes, Qt::red);
    scene.add_rect(layer->shapes, QRectF(0, 0, 10, 10));

    EXPECT_FALSE(layer->to_painter_path(9.5).isEmpty());
    EXPECT_FALSE(layer->to_clip(0).isEmpty());
    EXPECT_TRUE(layer->to_painter_path(10).isEmpty());
    EXPECT_TRUE(layer->to_clip(10).isEmpty());
    layer->render.set(false);
    EXPECT_TRUE(layer->to_clip(0).isEmpty());
}

TEST(LayerParents, OnlyTopLevelLayersWithoutCycles)
{
    ShapeScene scene;
    Layer* a = scene.add_layer(scene.composition->shapes);
    Layer* b = scene.add_layer(scene.composition->shapes);
    Layer* c = scene.add_layer(scene.composition->shapes);
    Group* group = scene.add<Group>();
    Layer* nested = scene.add_layer(group->shapes);

    // The links build the chain a to b to c. Closing it directly (b to a), through the chain (c to
    // a) or on itself (a to a) is refused, and so is a parent for a layer nested in a group.
    ASSERT_TRUE(a->parent.set_ref(b));
    EXPECT_FALSE(b->parent.set_ref(a));
    ASSERT_TRUE(b->parent.set_ref(c));
    EXPECT_FALSE(c->parent.set_ref(a));
    EXPECT_FALSE(a->parent.set_ref(a));
    EXPECT_FALSE(nested->parent.set_ref(a));

    // The null entry stands for having no parent. Both other layers already descend from c, so
    // nothing else is left for it, while a may still choose b, its current parent, or c.
    EXPECT_EQ(c->valid_parents(), (std::vector<DocumentNode*>{nullptr}));
    EXPECT_EQ(a->valid_parents(), (std::vector<DocumentNode*>{nullptr, b, c}));
    EXPECT_EQ(nested->valid_parents(), (std::vector<DocumentNode*>{nullptr}));
    EXPECT_EQ(c->docnode_group_child_count(), 1);
    EXPECT_EQ(c->docnode_group_child(0), b);
    EXPECT_EQ(a->docnode_group_parent(), b);
}

TEST(LayerParents, ChildFollowsTheParentTransform)
{
    ShapeScene scene;
    Layer* parent = scene.add_layer(scene.composition->shapes);
    parent->transform->position.set(QPointF(40, 0));
    Layer* child = scene.add_layer(scene.composition->shapes);
    ASSERT_TRUE(child->parent.set_ref(parent));
    scene.add_fill(child->shapes, Qt::red);
    scene.add_rect(child->shapes, QRectF(0, 0, 20, 20));

    // The parent's offset of 40 moves the child's square to columns 40 to 60, so x = 50 is red and
    // x = 10 stays empty.
    const QImage image = scene.render(0);
    EXPECT_EQ(image.pixelColor(50, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
}

TEST(LayerMask, InvertedMaskOutsideACompositionUsesThePaintedArea)
{
    ShapeScene scene;
    Layer layer(&scene.document);
    // This layer does not come from add_layer, so its range is set by hand; frame 0 has to fall
    // inside it for the layer to paint.
    layer.animation->last_frame.set(10);
    layer.mask->mask.set(MaskSettings::Alpha);
    layer.mask->inverted.set(true);
    // The first shape serves as the mask and the group after it as the content. Inverted, the mask
    // hides the left half that it covers and leaves the green from x = 50 on.
    scene.add_rect(layer.shapes, QRectF(0, 0, 50, 100));
    Group* content = scene.add<Group>(layer.shapes);
    scene.add_fill(content->shapes, Qt::green);
    scene.add_rect(content->shapes, QRectF(0, 0, 100, 100));

    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    layer.paint(&painter, 0, VisualNode::Render);
    // Painting has to be finished before the image's pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(25, 50).alpha(), 0);
    EXPECT_EQ(image.pixelColor(75, 50), QColor(Qt::green));
}
