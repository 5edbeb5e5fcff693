#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <QImage>
#include <QSignalSpy>

#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/support/test_objects.hpp"
#include "model/visitor.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;

namespace {

class VisualNodeTest : public ::testing::Test
{
protected:
    template<class T = PlacedGroup, class... Args>
    T* add(Group* parent, const QString& name, Args... args)
    {
        auto node = std::make_unique<T>(&document, args...);
        node->name.set(name);
        return static_cast<T*>(parent ? parent->shapes.insert(std::move(node))
                                      : composition.shapes.insert(std::move(node)));
    }

    Document document;
    Composition composition{&document};
};

// Listeners of a group (the canvas items) hear once per change of anything in it, from the
// changed shape outwards, and no more once the shape has left the group.
TEST_F(VisualNodeTest, BoundingRectChangeReachesEachAncestorOnceInOrder)
{
    PlacedGroup* outer = add(nullptr, "outer");
    PlacedGroup* inner = add(outer, "inner");
    Rect* rect = add<Rect>(inner, "rect");

    QStringList heard;
    for ( VisualNode* node : std::initializer_list<VisualNode*>{outer, inner, rect} )
        QObject::connect(node, &VisualNode::bounding_rect_changed, node,
                         [&heard, node] { heard.push_back(node->name.get()); });

    rect->size.set(QSizeF(30, 10));
    EXPECT_EQ(heard, QStringList({"rect", "inner", "outer"}));

    heard.clear();
    std::unique_ptr<ShapeElement> taken = inner->shapes.remove(0);
    heard.clear();
    rect->size.set(QSizeF(5, 5));
    EXPECT_EQ(heard, QStringList({"rect"}));
}

TEST_F(VisualNodeTest, GroupColourIsInheritedUntilSet)
{
    PlacedGroup* parent = add(nullptr, "parent");
    PlacedGroup* child = add(parent, "child");
    EXPECT_EQ(child->docnode_group_color(), QColor(Qt::transparent));

    parent->group_color.set(QColor(Qt::red));
    EXPECT_EQ(child->docnode_group_color(), QColor(Qt::red));
    EXPECT_EQ(child->instance_icon().pixmap(33).toImage().pixelColor(0, 0), QColor(Qt::red));

    child->group_color.set(QColor(Qt::blue));
    EXPECT_EQ(child->docnode_group_color(), QColor(Qt::blue));

    QSignalSpy own(child, &VisualNode::docnode_group_color_changed);
    child->group_color.set(QColor(0, 0, 255, 0));
    ASSERT_EQ(own.count(), 1);
    EXPECT_EQ(own[0][0].value<QColor>(), QColor(Qt::red));
}

TEST_F(VisualNodeTest, HidingReachesOnlyVisibleDescendants)
{
    PlacedGroup* group = add(nullptr, "group");
    PlacedGroup* shown = add(group, "shown");
    PlacedGroup* hidden = add(group, "hidden");
    PlacedGroup* under_hidden = add(hidden, "under hidden");
    hidden->visible.set(false);

    QSignalSpy group_visible(group, &VisualNode::docnode_visible_changed);
    QSignalSpy group_recursive(group, &VisualNode::docnode_visible_recursive_changed);
    QSignalSpy shown_recursive(shown, &VisualNode::docnode_visible_recursive_changed);
    QSignalSpy hidden_recursive(hidden, &VisualNode::docnode_visible_recursive_changed);
    QSignalSpy under_recursive(under_hidden, &VisualNode::docnode_visible_recursive_changed);
    group->visible.set(false);
    EXPECT_EQ(group_visible.count(), 1);
    EXPECT_EQ(group_recursive.count(), 1);
    ASSERT_EQ(shown_recursive.count(), 1);
    EXPECT_FALSE(shown_recursive[0][0].toBool());
    EXPECT_EQ(hidden_recursive.count(), 0);
    EXPECT_EQ(under_recursive.count(), 0);

    EXPECT_TRUE(shown->visible.get());
    EXPECT_FALSE(shown->docnode_visible_recursive());
    EXPECT_FALSE(shown->docnode_selectable());
}

TEST_F(VisualNodeTest, LockIsInheritedDownwards)
{
    PlacedGroup* group = add(nullptr, "group");
    PlacedGroup* child = add(group, "child");
    EXPECT_TRUE(child->docnode_selectable());
    group->locked.set(true);
    EXPECT_FALSE(child->locked.get());
    EXPECT_TRUE(child->docnode_locked_recursive());
    EXPECT_FALSE(child->docnode_selectable());
    EXPECT_TRUE(child->property("locked_recursive").toBool());
}

TEST_F(VisualNodeTest, PaintingStopsAfterTheFirstModifier)
{
    QStringList log;
    PlacedGroup* group = add(nullptr, "group", &log);
    add(group, "first", &log);
    add(group, "second", &log);
    add<PaintedModifier>(group, "modifier", &log);
    add(group, "third", &log);

    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    group->paint(&painter, 0, VisualNode::Canvas);
    EXPECT_EQ(log, (QStringList{"group", "first", "second", "modifier"}));

    log.clear();
    group->visible.set(false);
    const QTransform before = painter.transform();
    group->paint(&painter, 0, VisualNode::Canvas);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(painter.transform(), before);
}

TEST_F(VisualNodeTest, FullTransformIsLocalThenParents)
{
    PlacedGroup* parent = add(nullptr, "parent");
    parent->local = QTransform::fromTranslate(10, 0);
    PlacedGroup* child = add(parent, "child");
    child->local = QTransform::fromScale(2, 2);
    EXPECT_EQ(child->transform_matrix(0).map(QPointF(1, 1)), QPointF(12, 2));
}

TEST_F(VisualNodeTest, GroupParentInsideAGroupAppliesTheGroupOnce)
{
    PlacedGroup* group = add(nullptr, "group");
    group->local = QTransform::fromTranslate(10, 0);
    PlacedGroup* parent_layer = add(group, "parent layer");
    parent_layer->local = QTransform::fromTranslate(0, 5);
    PlacedGroup* child_layer = add(group, "child layer");
    child_layer->group_parent = parent_layer;

    EXPECT_EQ(child_layer->transform_matrix(0).map(QPointF(0, 0)), QPointF(10, 5));
    EXPECT_EQ(child_layer->group_transform_matrix(0).map(QPointF(0, 0)), QPointF(0, 5));
    EXPECT_EQ(child_layer->docnode_fuzzy_parent(), parent_layer);
}

// Each ancestor of a moved shape hears once that its extent changed, and by then the
// extent it reports already counts the move (its fill's collected shapes included).
TEST_F(VisualNodeTest, ExtentChangeReachesEachAncestorOnceWithTheNewExtent)
{
    PlacedGroup* outer = add(nullptr, "outer");
    PlacedGroup* inner = add(outer, "inner");
    add<Fill>(inner, "fill");
    Rect* rect = add<Rect>(inner, "rect");
    rect->position.set(QPointF(10, 10));
    rect->size.set(QSizeF(4, 4));
    ASSERT_EQ(outer->local_bounding_rect(0), QRectF(8, 8, 4, 4));

    struct Heard
    {
        int count = 0;
        std::vector<QRectF> extents;
    };
    std::map<VisualNode*, Heard> heard;
    for ( VisualNode* node : std::initializer_list<VisualNode*>{&composition, outer, inner, rect} )
        QObject::connect(node, &VisualNode::bounding_rect_changed, [&heard, node] {
            heard[node].count++;
            heard[node].extents.push_back(node->local_bounding_rect(0));
        });

    rect->position.set(QPointF(50, 60));
    for ( VisualNode* node : std::initializer_list<VisualNode*>{&composition, outer, inner, rect} )
        EXPECT_EQ(heard[node].count, 1) << node->name.get().toStdString();
    for ( VisualNode* node : {static_cast<VisualNode*>(outer), static_cast<VisualNode*>(inner)} )
    {
        ASSERT_EQ(heard[node].extents.size(), 1u);
        EXPECT_EQ(heard[node].extents[0], QRectF(48, 58, 4, 4)) << node->name.get().toStdString();
    }
}

TEST_F(VisualNodeTest, VisitorSkipsLockedSubtreesOnRequest)
{
    PlacedGroup* group = add(nullptr, "group");
    add(group, "child");
    group->locked.set(true);

    struct Names : Visitor
    {
        QStringList names;
        using Visitor::on_visit;
        void on_visit(DocumentNode* node) override { names.push_back(node->name.get()); }
    };
    Names skipping;
    skipping.visit(&composition, true);
    EXPECT_EQ(skipping.names, QStringList{""});
    Names all;
    all.visit(&composition, false);
    EXPECT_EQ(all.names, (QStringList{"", "group", "child"}));
}

} // namespace
