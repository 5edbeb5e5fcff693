/*
 * Checks how fills and strokes follow the swatch or gradient they are linked to, what new styles
 * start with, how a pen is copied, and that repainting shows each edit. Links go through the use
 * property: the asset must already be in the document's lists, and later changes to it come back
 * as property_changed signals naming use. The signal tests create their spies after linking, so
 * that the link's own signals are not counted. The painting tests compare a document painted
 * before and after an edit with one painted only after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QSignalSpy>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/shapes/shape_scene.hpp"

using namespace orvanth::model;
using orvanth::model::test::ShapeScene;

namespace {

/// A scene with swatch colours and gradients to link styles to.
class StylerTest : public ::testing::Test
{
protected:
    // The swatch is inserted into the document's list before it is returned, since use.set_ref
    // refuses one that is not there.
    NamedColor* add_swatch(const QColor& color)
    {
        auto named = std::make_unique<NamedColor>(&scene.document);
        named->color.set(color);
        return scene.document.assets()->colors->values.insert(std::move(named));
    }

    Gradient* add_gradient()
    {
        return scene.document.assets()->gradients->values.insert(std::make_unique<Gradient>(&scene.document));
    }

    // Counts the commands on the stack. QUndoStack keeps undone commands until a new one is
    // pushed, so this number does not fall after an undo.
    int undo_steps() { return scene.document.undo_stack().count(); }

    ShapeScene scene;
    // Built from scene, so it has to stay declared after it: members are initialised in the order
    // of their declaration. Each test thus starts with a red fill at index 0 of the composition.
    Fill* fill = scene.add_fill(scene.composition->shapes, Qt::red);
};

} // namespace

TEST_F(StylerTest, LinkingASwatchCopiesItsColourWithoutAnUndoStep)
{
    fill->color.set_keyframe(0, QColor(Qt::red));
    fill->color.set_keyframe(10, QColor(Qt::blue));
    NamedColor* swatch = add_swatch(Qt::green);
    QSignalSpy used(fill, &Styler::use_changed);

    // Read after the swatch is added, so that only steps made by the link itself would show.
    const int steps = undo_steps();
    ASSERT_TRUE(fill->use.set_ref(swatch));
    EXPECT_EQ(undo_steps(), steps);
    EXPECT_EQ(fill->color.get(), QColor(Qt::green));
    EXPECT_EQ(fill->color.keyframe_count(), 2);
    // The link sets the current colour to green but leaves both keyframes, red and blue, as they
    // were, so the value no longer agrees with the animation.
    EXPECT_TRUE(fill->color.value_mismatch());
    EXPECT_EQ(used.count(), 1);
    // Keyframe 0 is red, yet the brush at frame 0 is green: the linked swatch wins over the fill's
    // own animation.
    EXPECT_EQ(fill->brush(0).color(), QColor(Qt::green));
}

TEST_F(StylerTest, UnlinkingKeepsTheLastColourShown)
{
    // With both flags false the step unlinks, passing null to set_ref.
    struct Step { const char* name; bool to_swatch; bool to_gradient; QColor expected; };
    NamedColor* swatch = add_swatch(Qt::green);
    Gradient* gradient = add_gradient();

    // The steps build on each other: the green copied from the swatch in the first has to last
    // through the gradient and both unlinkings.
    const Step steps[] = {
        {"swatch", true, false, Qt::green},
        {"swatch to null", false, false, Qt::green},
        {"gradient", false, true, Qt::green},
        {"gradient to null", false, false, Qt::green},
    };
    fill->color.set(Qt::red);
    for ( const Step& step : steps )
    {
        SCOPED_TRACE(step.name);
        DocumentNode* target = step.to_swatch ? static_cast<DocumentNode*>(swatch)
                             : step.to_gradient ? static_cast<DocumentNode*>(gradient) : nullptr;
        ASSERT_TRUE(fill->use.set_ref(target));
        EXPECT_EQ(fill->color.get(), step.expected);
    }

    // Starting from red with nothing linked, a gradient linked and unlinked leaves red. So the
    // green seen above came from the swatch, and a gradient does not write to the colour.
    fill->color.set(Qt::red);
    ASSERT_TRUE(fill->use.set_ref(gradient));
    ASSERT_TRUE(fill->use.set_ref(nullptr));
    EXPECT_EQ(fill->color.get(), QColor(Qt::red));
}

TEST_F(StylerTest, EditingTheLinkedAssetReportsTheUseChanged)
{
    NamedColor* swatch = add_swatch(Qt::green);
    NamedColor* other = add_swatch(Qt::blue);
    ASSERT_TRUE(fill->use.set_ref(swatch));
    // Linking the second swatch replaces the first, which must then stop reporting to the fill.
    ASSERT_TRUE(fill->use.set_ref(other));

    QSignalSpy changed(fill, &Object::property_changed);
    swatch->color.set(Qt::yellow);
    EXPECT_EQ(changed.count(), 0);
    other->color.set(Qt::cyan);
    ASSERT_EQ(changed.count(), 1);
    // The signal's first argument is the property that changed: the fill reports its use property,
    // not its colour.
    EXPECT_EQ(changed.front().front().value<const BaseProperty*>(), &fill->use);
}

TEST_F(StylerTest, NewStopsReachEveryStylerOfTheGradientsSharingThem)
{
    auto owned = std::make_unique<GradientColors>(&scene.document);
    owned->colors.set({{0, QColor(Qt::black)}, {1, QColor(Qt::white)}});
    GradientColors* list = scene.document.assets()->gradient_colors->values.insert(std::move(owned));
    Gradient* first = add_gradient();
    Gradient* second = add_gradient();
    Gradient* unlinked = add_gradient();
    // Two gradients share one list of stops, so an edit of the list has to pass through both
    // gradients to the stylers linked to them.
    ASSERT_TRUE(first->colors.set_ref(list));
    ASSERT_TRUE(second->colors.set_ref(list));
    Fill* sharing = scene.add_fill(scene.composition->shapes, Qt::red);
    Stroke* stroke = scene.add<Stroke>(scene.composition->shapes);
    ASSERT_TRUE(fill->use.set_ref(first));
    ASSERT_TRUE(sharing->use.set_ref(first));
    ASSERT_TRUE(stroke->use.set_ref(second));
    // Linked once and moved on: the gradient keeps no hold on it.
    Fill* moved = scene.add_fill(scene.composition->shapes, Qt::red);
    ASSERT_TRUE(moved->use.set_ref(first));
    ASSERT_TRUE(moved->use.set_ref(unlinked));

    // QSignalSpy is a QObject and cannot be copied or moved, so each one is held by pointer to fit
    // in the array.
    auto spy = [](Styler* styler) { return std::make_unique<QSignalSpy>(styler, &Object::property_changed); };
    struct Watched { const char* name; Styler* styler; std::unique_ptr<QSignalSpy> changes; bool reached; };
    Watched watched[] = {
        {"fill", fill, spy(fill), true},
        {"fill sharing the gradient", sharing, spy(sharing), true},
        {"stroke of the other gradient", stroke, spy(stroke), true},
        {"fill that moved to a gradient of its own", moved, spy(moved), false},
    };
    // A single edit of the stops; each linked styler must report it exactly once, even where two
    // share a gradient.
    list->colors.set({{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}});
    for ( const Watched& w : watched )
    {
        SCOPED_TRACE(w.name);
        if ( !w.reached )
        {
            EXPECT_EQ(w.changes->count(), 0);
            continue;
        }
        // Must be an ASSERT: front() on an empty spy is undefined, so the test has to stop here if
        // no signal came.
        ASSERT_EQ(w.changes->count(), 1);
        EXPECT_EQ(w.changes->front().front().value<const BaseProperty*>(), &w.styler->use);
    }
}

TEST_F(StylerTest, ARemovedSwatchNoLongerReachesItsStylersUntilItComesBack)
{
    NamedColor* swatch = add_swatch(Qt::green);
    ASSERT_TRUE(fill->use.set_ref(swatch));
    // The undo stack takes ownership of the command. Removing the swatch also clears the fill's
    // link, and the swatch itself lives on, as undo brings the same object back.
    scene.document.push_command(
        new orvanth::command::RemoveObject<NamedColor>(swatch, &scene.document.assets()->colors->values));
    ASSERT_EQ(fill->use.get(), nullptr);

    QSignalSpy changed(fill, &Object::property_changed);
    swatch->color.set(Qt::yellow);
    EXPECT_EQ(changed.count(), 0);

    scene.document.undo_stack().undo();
    ASSERT_EQ(fill->use.get(), swatch);
    // Drops whatever the undo itself reported, so the count below covers the colour edit alone.
    changed.clear();
    swatch->color.set(Qt::cyan);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().value<const BaseProperty*>(), &fill->use);
}

TEST_F(StylerTest, OnlyTheDocumentsOwnAssetsCanBeUsed)
{
    Gradient* first = add_gradient();
    Gradient* second = add_gradient();
    NamedColor* a = add_swatch(Qt::red);
    NamedColor* b = add_swatch(Qt::green);
    NamedColor* c = add_swatch(Qt::blue);
    // Null comes first, standing for no link, then the gradients and then the swatches, each in
    // the order they were added.
    EXPECT_EQ(fill->valid_uses(), (std::vector<DocumentNode*>{nullptr, first, second, a, b, c}));

    ShapeScene elsewhere;
    auto foreign = std::make_unique<NamedColor>(&elsewhere.document);
    NamedColor* loose = foreign.get();
    NamedColor* theirs = elsewhere.document.assets()->colors->values.insert(std::move(foreign));
    // Inserting moves the ownership, not the object, so the address stays the same.
    ASSERT_EQ(theirs, loose);
    // Made for this document but never put in its list of colours, which is enough for it to be
    // refused.
    NamedColor detached(&scene.document);

    // A valid link is made first, so that the end of the test can show that the refused ones left
    // it in place.
    ASSERT_TRUE(fill->use.set_ref(a));
    EXPECT_FALSE(fill->use.set_ref(theirs));
    EXPECT_FALSE(fill->use.set_ref(&detached));
    // The composition is in the document's assets too, but it is neither a gradient nor a swatch.
    EXPECT_FALSE(fill->use.set_ref(scene.composition));
    EXPECT_EQ(fill->use.get(), a);
}

TEST_F(StylerTest, NewStyles)
{
    Stroke* stroke = scene.add<Stroke>(scene.composition->shapes);
    EXPECT_EQ(fill->fill_rule.get(), Fill::NonZero);
    EXPECT_EQ(stroke->cap.get(), Stroke::RoundCap);
    EXPECT_EQ(stroke->join.get(), Stroke::RoundJoin);
    EXPECT_EQ(stroke->width.get(), 1);
    EXPECT_EQ(stroke->miter_limit.get(), 0);
    for ( Styler* styler : {static_cast<Styler*>(fill), static_cast<Styler*>(stroke)} )
    {
        EXPECT_EQ(styler->opacity.get(), 1);
        EXPECT_EQ(styler->use.get(), nullptr);
        // The fill and the stroke lie side by side in the same list, and still neither finds a
        // shape: stylers do not collect one another.
        EXPECT_TRUE(styler->collect_shapes(0).empty());
        EXPECT_TRUE(styler->to_painter_path(0).isEmpty());
    }
    EXPECT_TRUE(fill->local_bounding_rect(0).isNull());
}

TEST_F(StylerTest, StrokeBoxGrowsByHalfTheWidth)
{
    Stroke* stroke = scene.add<Stroke>(scene.composition->shapes);
    stroke->width.set(4);
    scene.add_rect(scene.composition->shapes, QRectF(0, 0, 10, 10));
    // A width of 4 reaches 2 beyond each edge, so the box starts at -2 and each side is 10 + 2 · 2
    // = 14 long.
    EXPECT_EQ(stroke->local_bounding_rect(0), QRectF(-2, -2, 14, 14));
    EXPECT_EQ(stroke->to_painter_path(0).boundingRect(), QRectF(-2, -2, 14, 14));
    stroke->visible.set(false);
    // A hidden stroke has no box at all, although the rectangle is still there.
    EXPECT_TRUE(stroke->local_bounding_rect(0).isNull());
}

TEST_F(StylerTest, PenCopiesKeepFractionalWidths)
{
    Stroke* stroke = scene.add<Stroke>(scene.composition->shapes);
    QPen pen(QColor(Qt::blue), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setMiterLimit(3);

    stroke->set_pen_style(pen);
    EXPECT_EQ(stroke->color.get(), QColor(Qt::blue));
    EXPECT_FLOAT_EQ(stroke->width.get(), 2.5f);
    EXPECT_EQ(stroke->cap.get(), Stroke::SquareCap);
    EXPECT_EQ(stroke->join.get(), Stroke::BevelJoin);
    EXPECT_FLOAT_EQ(stroke->miter_limit.get(), 3);

    Stroke* undoable = scene.add<Stroke>(scene.composition->shapes);
    const int steps = undo_steps();
    undoable->set_pen_style_undoable(pen);
    // One step for each of colour, width, cap, join and miter limit, with no macro to group them.
    EXPECT_EQ(undo_steps(), steps + 5);
    EXPECT_FLOAT_EQ(undoable->width.get(), 2.5f);
    EXPECT_EQ(undoable->join.get(), Stroke::BevelJoin);
    scene.document.undo_stack().undo();
    scene.document.undo_stack().undo();
    // Two undos are enough to bring back the default round join, so the join must be among the
    // last two steps pushed.
    EXPECT_EQ(undoable->join.get(), Stroke::RoundJoin);
}

namespace {

/// A filled and stroked rectangle, with a miter join that a wide pen shows at the corners.
struct PaintedStyles
{
    // The 6 pixel stroke reaches 3 beyond the rectangle, so its outer corner is at (17, 17). The
    // miter fills that corner and a bevel cuts it off, which makes a change of join visible.
    PaintedStyles()
    {
        fill = scene.add_fill(scene.composition->shapes, Qt::red);
        stroke = scene.add<Stroke>(scene.composition->shapes);
        stroke->color.set(QColor(Qt::blue));
        stroke->width.set(6);
        stroke->join.set(Stroke::MiterJoin);
        stroke->miter_limit.set(4);
        scene.add_rect(scene.composition->shapes, QRectF(20, 20, 50, 40));
    }

    ShapeScene scene;
    Fill* fill = nullptr;
    Stroke* stroke = nullptr;
};

struct StyleEdit
{
    const char* name;
    std::function<void(PaintedStyles&)> edit;
    // The frame painted after the edit; the painting before it is always of frame 0.
    FrameTime time = 0;
    /// Applied before the first painting too.
    std::function<void(PaintedStyles&)> prepare = [](PaintedStyles&) {};
};

void PrintTo(const StyleEdit& c, std::ostream* os) { *os << c.name; }

class StyleRepainted : public ::testing::TestWithParam<StyleEdit> {};

} // namespace

// Brushes and pens are kept from one painting to the next while they stay the same: any
// edit, or another time of an animated style, paints as a document painted only after it.
TEST_P(StyleRepainted, PaintsAsAFreshDocument)
{
    const StyleEdit& c = GetParam();
    PaintedStyles painted;
    c.prepare(painted);
    // This painting gives the styles a brush and a pen to keep; without it the document would be
    // as fresh as the one it is compared with.
    const QImage before = painted.scene.render(0);
    c.edit(painted);
    PaintedStyles fresh;
    c.prepare(fresh);
    c.edit(fresh);

    const QImage expected = fresh.scene.render(c.time);
    // Guards the comparison below: an edit that changed no pixel would pass it even if the old
    // brush or pen were still in use.
    EXPECT_NE(expected, before);
    EXPECT_EQ(painted.scene.render(c.time), expected);
}

INSTANTIATE_TEST_SUITE_P(Edits, StyleRepainted, ::testing::Values(
    StyleEdit{"FillRecoloured", [](PaintedStyles& s) { s.fill->color.set(QColor(Qt::green)); }},
    StyleEdit{"FillColourAtAnotherTime", [](PaintedStyles& s) {
        // At frame 0 the fill would still be red as before, so this case paints frame 5, halfway
        // between red and green.
        s.fill->color.set_keyframe(0, QColor(Qt::red));
        s.fill->color.set_keyframe(10, QColor(Qt::green));
    }, 5},
    StyleEdit{"StrokeRecoloured", [](PaintedStyles& s) { s.stroke->color.set(QColor(Qt::yellow)); }},
    StyleEdit{"StrokeWidened", [](PaintedStyles& s) { s.stroke->width.set(10); }},
    StyleEdit{"StrokeJoinBevelled", [](PaintedStyles& s) { s.stroke->join.set(Stroke::BevelJoin); }},
    StyleEdit{"ThinStrokeRecoloured", [](PaintedStyles& s) { s.stroke->color.set(QColor(Qt::yellow)); }, 0,
              [](PaintedStyles& s) { s.stroke->width.set(1); }},
    StyleEdit{"ThinStrokeWidened", [](PaintedStyles& s) { s.stroke->width.set(5); }, 0,
              [](PaintedStyles& s) { s.stroke->width.set(1); }}
), [](const auto& info) { return std::string(info.param.name); });
