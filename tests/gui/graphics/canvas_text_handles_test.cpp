// The canvas-size handles round to whole pixels in one "Resize Canvas" step per drag;
// the text handles set the baseline start, the font size and the line spacing.

#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "gui/graphics/canvas_text_handles.hpp"
#include "gui/graphics/move_handle.hpp"

using namespace orvanth;
using gui::graphics::MoveHandle;

namespace {

struct HandlesTest : ::testing::Test
{
    /// Handle @p index of the editor item of class T shown for @p node.
    template<class T>
    MoveHandle* handle(model::VisualNode* node, int index)
    {
        view.scene()->user_select({node}, gui::graphics::DocumentScene::Replace);
        auto editor = view.scene()->get_editor(node);
        if ( !editor )
            return nullptr;
        for ( auto child : editor->childItems() )
            if ( dynamic_cast<T*>(child) )
                return dynamic_cast<MoveHandle*>(child->childItems().value(index));
        return nullptr;
    }

    /// Drags the handle by @p delta scene units, in one pointer move; the view is at zoom 4
    /// so a quarter unit is one pixel.
    void drag(MoveHandle* handle, const QPointF& delta, int steps = 1)
    {
        QPoint from = view.view_pos(handle->scenePos());
        QPoint to = view.view_pos(handle->scenePos() + delta);
        view.drag(from, to, Qt::LeftButton, Qt::NoModifier, steps);
    }

    HandlesTest()
    {
        view.tool.forward = true;
        doc.comp->width.set(200);
        doc.comp->height.set(100);
        view.canvas.set_zoom_anchor(4, QPointF(0, 0));
    }

    test::CanvasDocument doc;
    test::CanvasView view{doc.comp};
};

struct ResizeCase
{
    const char* name;
    /// 0 the right edge, 1 the bottom edge, 2 the corner.
    int handle;
    QPointF target;
    QSize size;
};

class CanvasResize : public HandlesTest, public ::testing::WithParamInterface<ResizeCase>
{
};

TEST_P(CanvasResize, RoundsToWholePixelsInOneStep)
{
    const ResizeCase& c = GetParam();
    auto h = handle<gui::graphics::CompositionTransformItem>(doc.comp, c.handle);
    ASSERT_TRUE(h);
    int before = doc.document.undo_stack().count();
    // One pointer move: each later move starts again from the rounded size.
    drag(h, c.target - h->pos());
    EXPECT_EQ(doc.comp->size(), c.size);
    ASSERT_EQ(doc.document.undo_stack().count(), before + 1);
    EXPECT_EQ(doc.document.undo_stack().text(before), QStringLiteral("Resize Canvas"));
    // The handles sit on the rounded size, not where the pointer left them.
    EXPECT_EQ(h->pos().x(), c.handle == 1 ? c.size.width() / 2.0 : c.size.width());
    doc.document.undo_stack().undo();
    EXPECT_EQ(doc.comp->size(), QSize(200, 100));
}

INSTANTIATE_TEST_SUITE_P(Handles, CanvasResize, ::testing::Values(
    ResizeCase{"RightEdgeNearZeroKeepsOnePixel", 0, {0.25, 50}, {1, 100}},
    ResizeCase{"RightEdgeHalfRoundsUp", 0, {299.5, 80}, {300, 100}},
    ResizeCase{"RightEdgeBelowHalfRoundsDown", 0, {299.25, 50}, {299, 100}},
    ResizeCase{"BottomEdge", 1, {100, 140.75}, {200, 141}},
    ResizeCase{"CornerChangesBoth", 2, {150.25, 60.5}, {150, 61}}
), [](const ::testing::TestParamInfo<ResizeCase>& info) { return std::string(info.param.name); });

TEST_F(HandlesTest, TwoCanvasDragsAreTwoSteps)
{
    auto corner = handle<gui::graphics::CompositionTransformItem>(doc.comp, 2);
    int before = doc.document.undo_stack().count();
    drag(corner, QPointF(10, 10), 2);
    drag(corner, QPointF(-20, 6), 2);
    EXPECT_EQ(doc.comp->size(), QSize(190, 116));
    EXPECT_EQ(doc.document.undo_stack().count(), before + 2);
}

TEST_F(HandlesTest, TextHandlesSitOnTheBaselineAndFollowTheFont)
{
    auto baseline = handle<gui::graphics::TextAttributesEditor>(doc.text, 0);
    auto size = handle<gui::graphics::TextAttributesEditor>(doc.text, 1);
    auto gap = handle<gui::graphics::TextAttributesEditor>(doc.text, 2);
    ASSERT_TRUE(baseline && size && gap);
    EXPECT_EQ(baseline->pos(), QPointF(60, 480));
    EXPECT_EQ(size->pos(), QPointF(60, 440));
    EXPECT_NEAR(gap->pos().y(), 480 + doc.text->font->line_spacing(), 1e-9);

    doc.text->font->size.set(20);
    EXPECT_EQ(size->pos(), QPointF(60, 460));
    doc.text->font->line_height.set(2);
    EXPECT_NEAR(gap->pos().y(), 480 + 2 * doc.text->font->line_spacing_unscaled(), 1e-9);
}

TEST_F(HandlesTest, TextDragsSetPositionSizeAndLineHeight)
{
    auto baseline = handle<gui::graphics::TextAttributesEditor>(doc.text, 0);
    int before = doc.document.undo_stack().count();
    drag(baseline, QPointF(10, -5), 4);
    EXPECT_EQ(doc.text->position.get(), QPointF(70, 475));
    EXPECT_EQ(doc.document.undo_stack().count(), before + 1);

    auto size = handle<gui::graphics::TextAttributesEditor>(doc.text, 1);
    drag(size, QPointF(0, 15), 3);
    EXPECT_FLOAT_EQ(doc.text->font->size.get(), 25);
    // Onto the baseline start: the smallest size is 1, never 0.
    drag(size, QPointF(0, 25), 1);
    EXPECT_FLOAT_EQ(doc.text->font->size.get(), 1);

    double spacing = doc.text->font->line_spacing_unscaled();
    auto gap = handle<gui::graphics::TextAttributesEditor>(doc.text, 2);
    drag(gap, QPointF(0, doc.text->font->line_spacing()), 1);
    EXPECT_NEAR(doc.text->font->line_height.get(), 2, 0.5 / spacing);
}

} // namespace
