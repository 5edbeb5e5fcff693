// Picking under a point passes over whole subtrees away from it; what it finds, and in
// which order, must stay the scene's own answer as the drawing changes.

#include <gtest/gtest.h>

#include <QGraphicsRectItem>

#include "gui/graphics/scene_pick.hpp"
#include "canvas_fixture.hpp"

using namespace orvanth;

namespace {

struct PickTest : ::testing::Test, test::CanvasScene
{
    /// Every point of a grid over the composition and around it where the two answers differ.
    std::vector<QPointF> differences(const QTransform& device_transform) const
    {
        std::vector<QPointF> differ;
        for ( qreal y = -40; y <= 560; y += 6.5 )
        {
            for ( qreal x = -40; x <= 560; x += 6.5 )
            {
                QPointF point(x, y);
                if ( gui::graphics::pick_items(scene, point, device_transform)
                     != scene.items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, device_transform) )
                    differ.push_back(point);
            }
        }
        return differ;
    }
};

struct ViewCase
{
    const char* name;
    QTransform device_transform;
};

class PickInView : public PickTest, public ::testing::WithParamInterface<ViewCase>
{
};

// Editors with handles that keep their size on screen, items of a tool beside the drawing
// at the same depth as the composition and as the editors, a turned group, a layer
// drawn transparent and a hidden shape: the answer stays the scene's, point by point.
TEST_P(PickInView, GivesTheScenesItemsInItsOrder)
{
    doc.group->transform->rotation.set(25);
    doc.group->transform->anchor_point.set(QPointF(200, 330));
    doc.group->transform->position.set(QPointF(210, 320));
    doc.layer->opacity.set(0);
    doc.ellipse->visible.set(false);
    scene.add_selection(doc.group);
    scene.add_selection(doc.rect);
    ASSERT_TRUE(scene.has_editors(doc.group));

    auto beside = new QGraphicsRectItem(QRectF(80, 60, 200, 200));
    beside->setFlag(QGraphicsItem::ItemIsSelectable);
    scene.addItem(beside);
    auto over_editors = new QGraphicsRectItem(QRectF(100, 250, 150, 150));
    over_editors->setZValue(1000);
    scene.addItem(over_editors);

    EXPECT_EQ(differences(GetParam().device_transform), std::vector<QPointF>{});
}

INSTANTIATE_TEST_SUITE_P(Views, PickInView, ::testing::Values(
    ViewCase{"Plain", QTransform()},
    ViewCase{"ZoomedAndPanned", QTransform::fromScale(2.5, 2.5) * QTransform::fromTranslate(-120, 40)},
    ViewCase{"TurnedAndFlipped", QTransform().rotate(30) * QTransform::fromScale(-0.5, 0.5)}
), [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// What the pick passes over is kept between picks: a shape moved, undone back, animated
// through a change of time or added later must be found where it now stands.
TEST_F(PickTest, FollowsShapesThatMoveOrArrive)
{
    auto hits = [this](model::VisualNode* node, QPointF at) {
        auto found = scene.nodes(at, QTransform());
        return std::find(found.begin(), found.end(), scene.item_from_node(node)) != found.end();
    };
    QPointF start(110, 110);
    QPointF far(480, 40);
    ASSERT_TRUE(hits(doc.rect, start));
    ASSERT_FALSE(hits(doc.layer, far));

    doc.rect->position.set_undoable(QVariant::fromValue(far));
    EXPECT_TRUE(hits(doc.rect, far));
    EXPECT_FALSE(hits(doc.rect, start));
    doc.document.undo_stack().undo();
    EXPECT_TRUE(hits(doc.rect, start));
    EXPECT_FALSE(hits(doc.rect, far));

    // The whole layer moves by its transform: its children move with it.
    doc.layer->transform->position.set_keyframe(0, QPointF(0, 0));
    doc.layer->transform->position.set_keyframe(10, QPointF(-90, 300));
    doc.document.set_current_time(10);
    EXPECT_TRUE(hits(doc.rect, start + QPointF(-90, 300)));
    EXPECT_FALSE(hits(doc.rect, start));
    doc.document.set_current_time(0);
    EXPECT_TRUE(hits(doc.rect, start));

    auto late = test::add_shape<model::Rect>(doc.layer->shapes, &doc.document);
    late->position.set(far);
    late->size.set(QSizeF(20, 20));
    EXPECT_TRUE(hits(late, far));
    EXPECT_EQ(differences(QTransform()), std::vector<QPointF>{});
}

} // namespace
