// The timeline's rows and keyframe marks: nested row layout, and mark drags that become
// one undo step of keyframe moves.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QSignalSpy>

#include "gui/timeline/animatable_item.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"

namespace {

using namespace orvanth;
using gui::timeline::AnimatableItem;
using gui::timeline::KeyframeSplitItem;
using gui::timeline::LineItem;

// Covers row layout first and keyframe marks second. The line tests build small trees of rows and
// check that a line's visible_rows(), which counts the line itself, decides how far the rows after
// it are pushed down, and that placement can be held back and caught up later. The mark tests put
// two animated rows into a view and send mouse events to its viewport: a press selects, moves
// shift every selected mark, and the release turns the shift into keyframe moves, which the tests
// read from the model and the undo stack.
constexpr int row_height = 24;
// Used both for the view's scale and for turning frames into mouse distances in drag(); the two
// have to agree.
constexpr int pixels_per_frame = 10;

// A bare row with no object behind it, spanning frames 0 to 60. The caller hands it to a scene or
// to another line.
LineItem* line(quintptr id)
{
    return new LineItem(id, nullptr, 0, 60, row_height);
}

TEST(TimelineLineItem, CollapsingMovesTheRowsBelowUp)
{
    QGraphicsScene scene;
    auto root = line(1);
    scene.addItem(root);
    root->expand();
    auto first = line(2);
    auto second = line(3);
    root->add_row(first, 0);
    root->add_row(second, 1);
    first->expand();
    auto child = line(4);
    first->add_row(child, 0);
    first->add_row(line(5), 1);
    child->expand();
    child->add_row(line(6), 0);

    // first: itself, child (itself and one row), one more row.
    EXPECT_EQ(first->visible_rows(), 4);
    EXPECT_EQ(root->visible_rows(), 6);
    // A row's y is measured inside its parent, whose own row comes first: one row for root and
    // four for first make 5 * 24 = 120.
    EXPECT_EQ(second->y(), 5 * row_height);

    first->collapse();
    EXPECT_EQ(root->visible_rows(), 3);
    // A collapsed first counts only itself, so second follows root and first at 2 * 24 = 48.
    EXPECT_EQ(second->y(), 2 * row_height);
    EXPECT_FALSE(child->isVisible());

    first->expand();
    // Six again, not five: child kept its own expanded state while it was hidden.
    EXPECT_EQ(root->visible_rows(), 6);
    EXPECT_EQ(second->y(), 5 * row_height);
    EXPECT_TRUE(child->isVisible());
}

TEST(TimelineLineItem, RowsOfACollapsedLineStayHidden)
{
    QGraphicsScene scene;
    auto root = line(1);
    scene.addItem(root);
    root->expand();
    // Lines start out collapsed, and this one is never expanded, so the row added to it counts for
    // neither total.
    auto collapsed = line(2);
    root->add_row(collapsed, 0);
    auto hidden = line(3);
    collapsed->add_row(hidden, 0);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(collapsed->visible_rows(), 1);
    EXPECT_EQ(root->visible_rows(), 2);
}

TEST(TimelineLineItem, RemovingRowsTellsOfEveryRemovedLine)
{
    QGraphicsScene scene;
    auto root = line(1);
    scene.addItem(root);
    root->expand();
    for ( int i = 0; i < 3; i++ )
        root->add_row(line(10 + i), i);
    root->row(1)->add_row(line(20), 0);
    // The spies are set up before the removal, while the lines can still be reached through their
    // parents.
    QSignalSpy removed_20(root->row(1)->row(0), &LineItem::removed);
    QSignalSpy removed_11(root->row(1), &LineItem::removed);

    // A range that begins past the last row removes nothing.
    root->remove_rows(5, 9);
    EXPECT_EQ(root->row_count(), 3);
    // The end is cut to the last row, so rows 1 and 2 go. The line nested under row 1 reports its
    // removal too, although its parent was collapsed.
    root->remove_rows(1, 9);
    EXPECT_EQ(root->row_count(), 1);
    EXPECT_EQ(root->visible_rows(), 2);
    EXPECT_EQ(removed_20.size(), 1);
    EXPECT_EQ(removed_11.size(), 1);
}

TEST(TimelineLineItem, MovingARowReplacesTheRows)
{
    QGraphicsScene scene;
    auto root = line(1);
    scene.addItem(root);
    root->expand();
    for ( int i = 0; i < 5; i++ )
        root->add_row(line(10 + i), i);
    // The second number is the index the row ends up at: row 12 goes from 2 to 3 and row 13 moves
    // up to 2. It is not the "insert before" index of Qt's item models, where 2 to 3 would move
    // nothing.
    root->move_row(2, 3);
    EXPECT_EQ(root->row(3)->id(), 12u);
    EXPECT_EQ(root->row(2)->id(), 13u);
    EXPECT_EQ(root->row(3)->y(), 4 * row_height);
}

TEST(TimelineLineItem, HeldBackPlacementPlacesEveryChangedLineOnce)
{
    QGraphicsScene scene;
    auto root = line(1);
    scene.addItem(root);
    root->expand();
    // From here on changes are only noted, and rows keep their old places until
    // place_pending_rows() runs or deferring is switched off.
    root->set_defer_placement(true);
    QSignalSpy deferred(root, &LineItem::placement_deferred);
    auto group = line(2);
    root->add_row(group, 0);
    group->expand();
    // Every row goes in at index 0, so each one pushes the earlier ones down and all their places
    // are out of date until the placement.
    for ( int i = 0; i < 3; i++ )
        group->add_row(line(10 + i), 0);
    auto last = line(3);
    root->add_row(last, 1);
    // The counts follow at once; the places wait, and the holder is told once.
    EXPECT_EQ(root->visible_rows(), 6);
    EXPECT_TRUE(root->placement_pending());
    EXPECT_EQ(deferred.size(), 1);

    root->place_pending_rows();
    EXPECT_FALSE(root->placement_pending());
    EXPECT_EQ(group->y(), row_height);
    EXPECT_EQ(last->y(), 5 * row_height);
    for ( int i = 0; i < 3; i++ )
        EXPECT_EQ(group->row(i)->y(), (i + 1) * row_height) << i;

    // Removing rows and collapsing hold back as well, and a new wait is told again.
    group->remove_rows(0, 0);
    group->collapse();
    // The placement above ended the first wait, so these two changes announce one new wait between
    // them.
    EXPECT_EQ(deferred.size(), 2);
    // Still the old place, though group now counts a single row.
    EXPECT_EQ(last->y(), 5 * row_height);
    root->place_pending_rows();
    EXPECT_EQ(last->y(), 2 * row_height);
    // Rows of a collapsed line are placed as well, ready for when it is expanded.
    EXPECT_EQ(group->row(0)->y(), row_height);

    // Letting go places what waits.
    group->expand();
    root->set_defer_placement(false);
    // Root, group and its two remaining rows come before last, which makes 4 * 24 = 96.
    EXPECT_EQ(last->y(), 4 * row_height);
}

/// Two animated rows of one layer in a view where a frame is ten pixels wide, so that
/// marks a few frames apart do not overlap.
class TimelineMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each value is ten times its time, so a test can tell which keyframe ended up where after
        // a drag.
        layer.transform->position.set_keyframe(0, QPointF(0, 0));
        layer.transform->position.set_keyframe(4, QPointF(40, 40));
        layer.transform->position.set_keyframe(20, QPointF(200, 200));
        layer.opacity.set_keyframe(10, 0.5);

        root = line(1);
        scene.addItem(root);
        // Rows of a collapsed line are hidden, and hidden marks would not receive the mouse.
        root->expand();
        position = new AnimatableItem(2, &layer, &layer.transform->position, 0, 60, row_height);
        opacity = new AnimatableItem(3, &layer, &layer.opacity, 0, 60, row_height);
        root->add_row(position, 0);
        root->add_row(opacity, 1);

        view.setScene(&scene);
        // At ten pixels a frame this is 600 by 120 pixels, which fits the 700 by 200 view without
        // scrolling.
        view.setSceneRect(-2, -row_height, 60, 5 * row_height);
        view.setTransform(QTransform::fromScale(pixels_per_frame, 1));
        view.resize(700, 200);
        view.show();
    }

    // Asks the view rather than multiplying by the scale, because the view also shifts a scene
    // smaller than itself.
    QPoint at(KeyframeSplitItem* mark) { return view.mapFromScene(mark->scenePos()); }

    void mouse(QEvent::Type type, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(pos), view.viewport()->mapToGlobal(QPointF(pos)), Qt::LeftButton, held,
                          modifiers);
        QApplication::sendEvent(view.viewport(), &event);
    }

    /// Presses on @p mark, moves by @p frames and releases.
    void drag(KeyframeSplitItem* mark, int frames)
    {
        // Taken before the press, since the mark itself moves while it is dragged.
        QPoint start = at(mark);
        QPoint end = start + QPoint(frames * pixels_per_frame, 0);
        mouse(QEvent::MouseButtonPress, start);
        // A stop halfway, so that a drag consists of more than one move and must still end up as a
        // single step.
        mouse(QEvent::MouseMove, start + QPoint(frames * pixels_per_frame / 2, 0));
        mouse(QEvent::MouseMove, end);
        mouse(QEvent::MouseButtonRelease, end);
    }

    // In index order, so comparing the result checks the keyframes' order as well as their times.
    std::vector<double> times(model::AnimatableBase& prop)
    {
        std::vector<double> result;
        for ( int i = 0; i < prop.keyframe_count(); i++ )
            result.push_back(prop.keyframe(i)->time());
        return result;
    }

    // Members are destroyed in reverse order, so the view, the scene and its rows go before the
    // layer and document they refer to.
    model::Document document;
    model::Layer layer{&document};
    QGraphicsScene scene;
    QGraphicsView view;
    LineItem* root = nullptr;
    AnimatableItem* position = nullptr;
    AnimatableItem* opacity = nullptr;
};

TEST_F(TimelineMarksTest, MarksFollowTheKeyframes)
{
    ASSERT_EQ(position->mark_count(), 3);
    EXPECT_EQ(position->mark(1)->x(), 4);
    // The pair holds the keyframe before the mark and the one at the mark. The first mark has
    // nothing before it.
    EXPECT_EQ(position->keyframes(position->mark(0)).first, nullptr);
    EXPECT_EQ(position->keyframes(position->mark(0)).second, layer.transform->position.keyframe(0));
    EXPECT_EQ(position->keyframes(position->mark(2)).first, layer.transform->position.keyframe(1));
    // A mark that belongs to another row yields no keyframe.
    EXPECT_EQ(position->keyframes(opacity->mark(0)).second, nullptr);

    layer.transform->position.set_keyframe(2, QPointF(1, 1));
    ASSERT_EQ(position->mark_count(), 4);
    // The keyframe at 2 sorts in between 0 and 4, so its mark takes index 1 and the later ones
    // shift.
    EXPECT_EQ(position->mark(1)->x(), 2);
    layer.transform->position.remove_keyframe(0);
    ASSERT_EQ(position->mark_count(), 3);
    EXPECT_EQ(position->mark(0)->x(), 2);
}

TEST_F(TimelineMarksTest, DragOfThreeMarksOnTwoLinesIsOneStep)
{
    position->mark(1)->setSelected(true);
    position->mark(2)->setSelected(true);
    opacity->mark(0)->setSelected(true);
    // Pressing a mark that is already selected keeps the selection, so all three marks move by 4
    // frames while the unselected one at 0 stays.
    drag(position->mark(1), 4);

    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 8, 24}));
    EXPECT_EQ(times(layer.opacity), (std::vector<double>{14}));
    ASSERT_EQ(document.undo_stack().count(), 1);
    const QUndoCommand* step = document.undo_stack().command(0);
    EXPECT_EQ(step->text(), QStringLiteral("Drag Keyframes"));
    // One child command for each moved keyframe, under a single parent that undoes them together.
    ASSERT_EQ(step->childCount(), 3);
    for ( int i = 0; i < 3; i++ )
        EXPECT_EQ(step->child(i)->text(), QStringLiteral("Move keyframe"));
    EXPECT_TRUE(position->mark(1)->isSelected());
    EXPECT_TRUE(position->mark(2)->isSelected());
    EXPECT_TRUE(opacity->mark(0)->isSelected());
    EXPECT_FALSE(position->mark(0)->isSelected());

    document.undo_stack().undo();
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 4, 20}));
    EXPECT_EQ(times(layer.opacity), (std::vector<double>{10}));
    EXPECT_EQ(position->mark(1)->x(), 4);
}

TEST_F(TimelineMarksTest, KeysDraggedOntoEachOthersTimesMoveOnceInOrder)
{
    position->mark(0)->setSelected(true);
    position->mark(1)->setSelected(true);
    // The first key lands on 4, where the second still is until it moves on to 8. The values below
    // show that neither overwrote the other.
    drag(position->mark(0), 4);
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{4, 8, 20}));
    EXPECT_EQ(layer.transform->position.keyframe(0)->value().toPointF(), QPointF(0, 0));
    EXPECT_EQ(layer.transform->position.keyframe(1)->value().toPointF(), QPointF(40, 40));
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().command(0)->childCount(), 2);

    // Backwards too.
    drag(position->mark(0), -4);
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 4, 20}));
    EXPECT_EQ(layer.transform->position.keyframe(1)->value().toPointF(), QPointF(40, 40));
}

TEST_F(TimelineMarksTest, DropOntoAKeyThatStaysMovesNothing)
{
    drag(position->mark(0), 4);
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 4, 20}));
    EXPECT_EQ(position->mark(0)->x(), 0);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

TEST_F(TimelineMarksTest, MarksOfALockedLayerStay)
{
    model::Layer locked(&document);
    locked.locked.set(true);
    locked.opacity.set_keyframe(30, 0.2);
    auto locked_row = new AnimatableItem(4, &locked, &locked.opacity, 0, 60, row_height);
    root->add_row(locked_row, 2);

    locked_row->mark(0)->setSelected(true);
    position->mark(2)->setSelected(true);
    drag(position->mark(2), 3);
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 4, 23}));
    EXPECT_EQ(times(locked.opacity), (std::vector<double>{30}));
    EXPECT_EQ(locked_row->mark(0)->x(), 30);
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().command(0)->childCount(), 1);
}

TEST_F(TimelineMarksTest, ModifierClickOnASelectedMarkDeselectsWithoutDragging)
{
    position->mark(1)->setSelected(true);
    QPoint start = at(position->mark(1));
    mouse(QEvent::MouseButtonPress, start, Qt::ShiftModifier);
    EXPECT_FALSE(position->mark(1)->isSelected());
    mouse(QEvent::MouseMove, start + QPoint(5, 0), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, start + QPoint(5, 0), Qt::ShiftModifier);
    EXPECT_EQ(times(layer.transform->position), (std::vector<double>{0, 4, 20}));
    EXPECT_EQ(document.undo_stack().count(), 0);

    // A plain click selects one mark alone and, left where it was, moves nothing.
    position->mark(0)->setSelected(true);
    mouse(QEvent::MouseButtonPress, at(position->mark(2)));
    mouse(QEvent::MouseButtonRelease, at(position->mark(2)));
    EXPECT_TRUE(position->mark(2)->isSelected());
    EXPECT_FALSE(position->mark(0)->isSelected());
    EXPECT_EQ(document.undo_stack().count(), 0);
}

} // namespace
