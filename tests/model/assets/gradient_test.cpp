/*
 * Checks gradients and the colour lists they refer to: editing stops, building brushes and icons,
 * and removal with undo. A gradient owns its geometry and type but takes its stops from a separate
 * list asset, so a change to that list must reach the gradient, and whatever uses the gradient in
 * turn. The helpers insert objects directly, leaving the undo stack empty, so each count in a test
 * is the number of steps made by the edits under test. The split and no-edit tests run over tables
 * of named cases.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>

#include <QSignalSpy>

#include "model/assets/assets.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/document.hpp"

#include "asset_user.hpp"

using namespace orvanth::model;
using orvanth::model::test::AssetUser;

namespace {

const QGradientStops black_white{{0, QColor(Qt::black)}, {1, QColor(Qt::white)}};
const QGradientStops three_stops{{0, QColor(Qt::red)}, {0.5, QColor(Qt::green)}, {1, QColor(Qt::blue)}};

// The stops are set before the list joins the document and without a command. The document owns
// the result.
GradientColors* add_colors(Document& document, const QGradientStops& stops, const QString& name = "Sky")
{
    auto list = std::make_unique<GradientColors>(&document);
    list->name.set(name);
    list->colors.set(stops);
    return document.assets()->gradient_colors->values.insert(std::move(list));
}

Gradient* add_gradient(Document& document, GradientColors* colors = nullptr)
{
    auto gradient = std::make_unique<Gradient>(&document);
    Gradient* raw = document.assets()->gradients->values.insert(std::move(gradient));
    if ( colors )
        raw->colors.set_ref(colors);
    return raw;
}

// What black to white becomes when split in the middle. The grey is built from fractions because
// QColor compares its stored components exactly, and 128 out of 255 is not the same value as 0.5.
QGradientStops grey_split()
{
    return {{0, QColor(Qt::black)}, {0.5, QColor::fromRgbF(0.5, 0.5, 0.5, 1)}, {1, QColor(Qt::white)}};
}

} // namespace

struct StopSplitCase
{
    const char* name;
    QGradientStops stops;
    // Index of the pair of neighbouring stops to split; values out of range are brought to the
    // first or last pair.
    int segment;
    // Position within the pair, 0 at its first stop and 1 at its second. It is not limited to that
    // range.
    float factor;
    // An invalid colour asks for the mean of the pair.
    QColor color;
    QGradientStops expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It makes failures show the case name.
void PrintTo(const StopSplitCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientSplitTest : public ::testing::TestWithParam<StopSplitCase> {};

TEST_P(GradientSplitTest, AddsOneStopAsOneStep)
{
    const StopSplitCase& param = GetParam();
    Document document;
    GradientColors* list = add_colors(document, param.stops);

    list->split_segment(param.segment, param.factor, param.color);

    EXPECT_EQ(list->colors.get(), param.expected);
    // Asserted, because the text of step 0 is read next.
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.undo_stack().text(0), "Add color to Sky");
    document.undo_stack().undo();
    EXPECT_EQ(list->colors.get(), param.stops);
}

// The new offset is start + factor * (end - start). Segment 5 of three stops becomes the last
// pair, 0.5 to 1, giving 0.5 + 0.5 * 0.5 = 0.75. Factor 2 on the pair 0 to 0.5 gives 1, so the new
// stop is sorted behind the pair and lands after the blue one already at 1.
INSTANTIATE_TEST_SUITE_P(Cases, GradientSplitTest, ::testing::Values(
    StopSplitCase{"MeanGreyInTheMiddle", black_white, 0, 0.5, {}, grey_split()},
    StopSplitCase{"NegativeSegmentSplitsTheFirst", black_white, -4, 0.5, {}, grey_split()},
    StopSplitCase{"SegmentPastTheEndSplitsTheLast", three_stops, 5, 0.5, QColor(Qt::yellow),
              {{0, QColor(Qt::red)}, {0.5, QColor(Qt::green)}, {0.75, QColor(Qt::yellow)}, {1, QColor(Qt::blue)}}},
    StopSplitCase{"FactorOutsideThePairIsSorted", three_stops, 0, 2, QColor(Qt::yellow),
              {{0, QColor(Qt::red)}, {0.5, QColor(Qt::green)}, {1, QColor(Qt::blue)}, {1, QColor(Qt::yellow)}}}
), [](const auto& info) { return std::string(info.param.name); });

TEST(GradientColorsTest, KeyframedStopsAreEditedInEveryKeyframeAsOneStep)
{
    Document document;
    GradientColors* list = add_colors(document, black_white);
    const QGradientStops later{{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}};
    list->colors.set_keyframe(0, black_white);
    list->colors.set_keyframe(30, later);

    // With no factor or colour given, each keyframe is split in the middle with its own mean: grey
    // in the first, (0.5, 0, 0.5) between red and blue in the second. Both changes share one undo
    // step.
    list->split_segment(0);
    ASSERT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(list->colors.keyframe(0)->get(), grey_split());
    EXPECT_EQ(list->colors.keyframe(1)->get().size(), 3);
    EXPECT_EQ(list->colors.keyframe(1)->get()[1].second, QColor::fromRgbF(0.5, 0, 0.5, 1));
    EXPECT_EQ(list->colors.get(), grey_split());

    // A negative index removes the first stop, so the grey one moves to the front in keyframe 0.
    list->remove_stop(-3);
    ASSERT_EQ(document.undo_stack().count(), 2);
    EXPECT_EQ(document.undo_stack().text(1), "Remove color from Sky");
    EXPECT_EQ(list->colors.keyframe(0)->get()[0].second, QColor::fromRgbF(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(list->colors.keyframe(1)->get().size(), 2);

    document.undo_stack().undo();
    document.undo_stack().undo();
    EXPECT_EQ(list->colors.keyframe(0)->get(), black_white);
    EXPECT_EQ(list->colors.keyframe(1)->get(), later);
}

struct NoEditCase
{
    const char* name;
    QGradientStops stops;
    std::function<void(GradientColors*)> edit;
};

void PrintTo(const NoEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class GradientNoEditTest : public ::testing::TestWithParam<NoEditCase> {};

TEST_P(GradientNoEditTest, LeavesTheListAndTheStackAlone)
{
    Document document;
    GradientColors* list = add_colors(document, GetParam().stops);
    GetParam().edit(list);
    EXPECT_EQ(list->colors.get(), GetParam().stops);
    EXPECT_EQ(document.undo_stack().count(), 0);
}

// Splitting needs a pair of stops. Removing at index 2 of a two-stop list does nothing: an index
// past the end is ignored, while a negative one is taken as 0.
INSTANTIATE_TEST_SUITE_P(Cases, GradientNoEditTest, ::testing::Values(
    NoEditCase{"SplitWithoutStops", {}, [](GradientColors* l) { l->split_segment(0); }},
    NoEditCase{"SplitWithOneStop", {{0, QColor(Qt::red)}}, [](GradientColors* l) { l->split_segment(0); }},
    NoEditCase{"RemovePastTheEnd", black_white, [](GradientColors* l) { l->remove_stop(2); }}
), [](const auto& info) { return std::string(info.param.name); });

TEST(GradientTest, BrushFollowsTheType)
{
    Document document;
    Gradient* gradient = add_gradient(document, add_colors(document, black_white));
    gradient->end_point.set(QPointF(100, 0));
    gradient->highlight.set(QPointF(20, 30));

    // The pointer from brush.gradient() belongs to the brush, so it must be fetched again after
    // each assignment to brush.
    QBrush brush = gradient->brush_style(0);
    ASSERT_EQ(brush.gradient()->type(), QGradient::LinearGradient);
    auto linear = static_cast<const QLinearGradient*>(brush.gradient());
    EXPECT_EQ(linear->start(), QPointF(0, 0));
    EXPECT_EQ(linear->finalStop(), QPointF(100, 0));
    EXPECT_EQ(linear->stops(), black_white);

    gradient->type.set(Gradient::Radial);
    brush = gradient->brush_style(0);
    ASSERT_EQ(brush.gradient()->type(), QGradient::RadialGradient);
    auto radial = static_cast<const QRadialGradient*>(brush.gradient());
    // The radius is the distance from the start point (0, 0) to the end point (100, 0).
    EXPECT_DOUBLE_EQ(radial->radius(), 100);
    EXPECT_EQ(radial->focalPoint(), QPointF(20, 30));
    EXPECT_EQ(gradient->type_name_human(), "Radial Gradient");

    gradient->type.set(Gradient::Conical);
    gradient->end_point.set(QPointF(0, 100));
    brush = gradient->brush_style(0);
    ASSERT_EQ(brush.gradient()->type(), QGradient::ConicalGradient);
    // Qt measures the angle counter-clockwise while y grows downwards, so an end point straight
    // below the start is at -90 degrees.
    EXPECT_DOUBLE_EQ(static_cast<const QConicalGradient*>(brush.gradient())->angle(), -90);
}

TEST(GradientTest, PreviewBrushUsesTheRectangle)
{
    Document document;
    Gradient* gradient = add_gradient(document);
    EXPECT_EQ(gradient->type_name_human(), "Linear Gradient");
    // Far outside the rectangle, to show that the gradient's own points play no part in the
    // preview.
    gradient->start_point.set(QPointF(-500, 7));
    const QRectF bounds(10, 20, 100, 50);

    QBrush brush = gradient->constrained_brush_style(0, bounds);
    auto linear = static_cast<const QLinearGradient*>(brush.gradient());
    EXPECT_EQ(linear->start(), QPointF(10, 20));
    // The line runs along the top edge, from x = 10 to 10 + 100 = 110. The radial preview is
    // centred instead, at (10 + 50, 20 + 25).
    EXPECT_EQ(linear->finalStop(), QPointF(110, 20));

    gradient->type.set(Gradient::Radial);
    brush = gradient->constrained_brush_style(0, bounds);
    auto radial = static_cast<const QRadialGradient*>(brush.gradient());
    EXPECT_EQ(radial->center(), QPointF(60, 45));
    EXPECT_DOUBLE_EQ(radial->radius(), 50);
}

TEST(GradientTest, IconFollowsTheStops)
{
    Document document;
    // Both stops have the same colour, so the first pixel is known whatever the direction of the
    // gradient.
    GradientColors* list = add_colors(document, {{0, QColor(Qt::red)}, {1, QColor(Qt::red)}});
    Gradient* gradient = add_gradient(document, list);
    // Asks for the icon afresh on each call; a stored one would not show the change.
    auto first_pixel = [&] { return gradient->instance_icon().pixmap(BrushStyle::icon_size).toImage().pixelColor(0, 0); };
    ASSERT_EQ(first_pixel(), QColor(Qt::red));
    QSignalSpy changed(gradient, &BrushStyle::style_changed);

    list->colors.set({{0, QColor(Qt::blue)}, {1, QColor(Qt::blue)}});
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(first_pixel(), QColor(Qt::blue));
}

TEST(GradientTest, ColourListMustBeTheDocuments)
{
    Document document;
    Document other;
    Gradient* gradient = add_gradient(document);
    GradientColors* foreign = add_colors(other, black_white);
    GradientColors* own = add_colors(document, black_white);

    // A reference is accepted only for a list of the gradient's own document, or for null.
    EXPECT_FALSE(gradient->colors.set_ref(foreign));
    EXPECT_TRUE(gradient->colors.set_ref(own));
    EXPECT_TRUE(gradient->colors.set_ref(nullptr));
}

TEST(GradientTest, RemovedColourListComesBackWithTheFillsGradient)
{
    Document document;
    GradientColors* list = add_colors(document, black_white);
    Gradient* gradient = add_gradient(document, list);
    AssetUser fill(&document);
    fill.use.set_ref(gradient);

    // Removing the list clears the gradient's reference to it and also the user's reference to the
    // gradient. Both belong to the one step, so a single undo must restore the two.
    document.push_command(new orvanth::command::RemoveObject<GradientColors>(list, &document.assets()->gradient_colors->values));
    EXPECT_EQ(gradient->colors.get(), nullptr);
    EXPECT_EQ(fill.use.get(), nullptr);

    document.undo_stack().undo();
    EXPECT_EQ(gradient->colors.get(), list);
    EXPECT_EQ(fill.use.get(), gradient);
}

TEST(GradientTest, UnusedGradientGoesInOneStepAndTakesItsColoursAlong)
{
    Document document;
    GradientColors* list = add_colors(document, black_white);
    Gradient* gradient = add_gradient(document, list);

    // The gradient still uses the list, so the list stays. The gradient has no users and goes even
    // with the flag false.
    EXPECT_FALSE(list->remove_if_unused(false));
    EXPECT_TRUE(gradient->remove_if_unused(false));
    EXPECT_EQ(document.undo_stack().count(), 1);
    EXPECT_EQ(document.assets()->gradients->values.size(), 0);
    // The removed gradient no longer counts as a user although undo can bring it back, which frees
    // the list for the removal that follows.
    EXPECT_TRUE(list->users().isEmpty());
    EXPECT_TRUE(list->remove_if_unused(true));
    EXPECT_EQ(document.assets()->gradient_colors->values.size(), 0);

    // Undo runs backwards: the list returns first, so it is there when the gradient comes back and
    // points to it again.
    document.undo_stack().undo();
    document.undo_stack().undo();
    ASSERT_EQ(document.assets()->gradients->values.size(), 1);
    EXPECT_EQ(document.assets()->gradients->values[0]->colors.get(), list);
}

TEST(GradientTest, StopListsFromScriptsAreAccepted)
{
    Document document;
    GradientColors* list = add_colors(document, {});
    // The entry that is not an offset and colour pair is dropped; the others are kept and the call
    // still succeeds.
    const QVariantList pairs{
        QVariantList{0, QColor(Qt::red)},
        QString("not a stop"),
        QVariantList{1, QColor(Qt::blue)},
    };
    EXPECT_TRUE(list->colors.set_value(pairs));
    const QGradientStops expected{{0, QColor(Qt::red)}, {1, QColor(Qt::blue)}};
    EXPECT_EQ(list->colors.get(), expected);
}
