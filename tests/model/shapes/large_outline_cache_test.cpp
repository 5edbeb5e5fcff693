#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/shapes/fresh_drawing.hpp"
#include "model/shapes/shape_scene.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A fill over a text long enough that its outline is drawn reduced and in parts.
struct TextScene
{
    TextScene()
    {
        fill = scene.add_fill(scene.composition->shapes, QColor(200, 30, 30));
        text = static_cast<TextShape*>(scene.composition->shapes.insert(std::make_unique<TextShape>(&scene.document)));
        text->font->size.set(14);
        text->position.set(QPointF(2, 40));
        text->text.set(QStringLiteral("Outlines\nreduced"));
    }

    /// Drawn at half size, antialiased: the fill reduces its outline for that scale.
    QImage render(FrameTime t) const
    {
        return scene.composition->render_premultiplied(float(t), QSize(ShapeScene::side / 2, ShapeScene::side / 2));
    }

    ShapeScene scene;
    Fill* fill = nullptr;
    TextShape* text = nullptr;
};

using EditCase = orvanth::model::test::SceneEdit<TextScene>;

class LargeOutlineEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(LargeOutlineEdit, NextFrameMatchesAFreshDrawing)
{
    orvanth::model::test::expect_next_frame_matches_fresh(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edits, LargeOutlineEdit, ::testing::Values(
    EditCase{"TextChanged", [](TextScene& s) { s.text->text.set_undoable(QStringLiteral("Other words\nhere")); }},
    EditCase{"TextChangeUndone", [](TextScene& s) { s.text->text.set_undoable(QStringLiteral("Other words")); }, true},
    EditCase{"Moved", [](TextScene& s) { s.text->position.set_undoable(QPointF(10, 60)); }},
    EditCase{"MoveUndone", [](TextScene& s) { s.text->position.set_undoable(QPointF(10, 60)); }, true},
    EditCase{"FontResized", [](TextScene& s) { s.text->font->size.set_undoable(20.f); }},
    EditCase{"Animated", [](TextScene& s) {
                 s.text->position.set_keyframe(0, QPointF(2, 40));
                 s.text->position.set_keyframe(10, QPointF(30, 80));
             }}
), [](const auto& info) { return std::string(info.param.name); });

// A keyframe edited at a frame already drawn: the same time shows the new value.
TEST(LargeOutlineAnimated, EditedKeyframeShowsAtAFrameDrawnBefore)
{
    orvanth::model::test::expect_edited_keyframe_matches_fresh<TextScene>(
        [](TextScene& s) -> auto& { return s.text->position; }, QPointF(2, 40), QPointF(30, 80));
}

// Drawn at a much larger scale after a small one, the outline is reduced again for the
// finer pixel rather than showing the coarse reduction magnified.
TEST(LargeOutlineScale, ZoomedInDrawingMatchesAFreshOne)
{
    TextScene drawn;
    drawn.scene.composition->render_premultiplied(0, QSize(10, 10));
    const QImage zoomed = drawn.scene.composition->render_premultiplied(0, QSize(400, 400));
    EXPECT_EQ(zoomed, TextScene().scene.composition->render_premultiplied(0, QSize(400, 400)));
}

} // namespace
