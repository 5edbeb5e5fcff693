/*
 * Checks the Repeater in three ways: the geometry from process(), the pixels it paints, and the
 * groups that to_path() makes of it. Plain geometry tests use a repeater on its own with a short
 * line, while painting and conversion need a whole group with a fill and a rectangle. The painted
 * and the converted opacities are held to the same values, so a change to one has to be matched in
 * the other. The last test nests two repeaters to check the limits on the output.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QUuid>

#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/modifiers/geometry_support.hpp"

using namespace orvanth::model;
using namespace orvanth::model::test;
using orvanth::math::bezier::MultiBezier;

namespace {

class RepeaterTest : public ::testing::Test
{
protected:
    Document document;
    Repeater repeater{&document};
    MultiBezier input = multi({polygon({{0, 0}, {10, 0}}, false)});
};

// The starts hold the x of each copy's first point, and their number is the number of copies
// expected.
struct CountCase
{
    const char* name;
    int copies;
    std::vector<double> starts;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class RepeaterCopiesTest : public RepeaterTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(RepeaterCopiesTest, EachCopyIsTransformedOnceMore)
{
    // The step is applied i times to copy i, so the first copy stays in place and three copies
    // start at 0, 20 and 40.
    repeater.transform->position.set(QPointF(20, 0));
    repeater.copies.set(GetParam().copies);
    MultiBezier out = repeater.process(0, input);
    // Stops the test on a mismatch, as the loop indexes the expected starts by the copies found.
    // For zero or negative counts both are empty and the loop does not run.
    ASSERT_EQ(out.size(), int(GetParam().starts.size()));
    for ( int i = 0; i < out.size(); i++ )
        EXPECT_TRUE(positions_are(out.beziers()[i], {{GetParam().starts[i], 0}, {GetParam().starts[i] + 10, 0}}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, RepeaterCopiesTest,
    ::testing::Values(
        CountCase{"Three", 3, {0, 20, 40}},
        CountCase{"One", 1, {0}},
        CountCase{"Zero", 0, {}},
        CountCase{"Negative", -2, {}}
    ),
    [](const auto& info) { return std::string(info.param.name); }
);

TEST_F(RepeaterTest, MaxCopiesLooksAtEveryKeyframe)
{
    repeater.copies.set_keyframe(0, 2);
    repeater.copies.set_keyframe(10, 5);
    // The current value becomes 2, which tells the three readings apart: get() follows the current
    // time, max_copies() covers the keyframe at 10 as well, and process() uses the time it is
    // given.
    repeater.set_time(0);
    EXPECT_EQ(repeater.copies.get(), 2);
    EXPECT_EQ(repeater.max_copies(), 5);
    EXPECT_EQ(repeater.process(10, input).size(), 5);
    EXPECT_TRUE(repeater.process_collected());
}

TEST_F(RepeaterTest, HugeCopyCountIsBounded)
{
    repeater.copies.set(std::numeric_limits<int>::max());
    EXPECT_EQ(repeater.process(0, input).size(), Repeater::copy_limit);
}

/// {Repeater, Fill, Rect} in a group, painted into an image.
class RepeaterPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The repeater goes in first because the tests below fetch it as shapes[0]. With three
        // copies the opacity runs from 1 over 0.75 to 0.5.
        auto* rep = static_cast<Repeater*>(group.shapes.insert(std::make_unique<Repeater>(&document)));
        rep->copies.set(3);
        rep->start_opacity.set(1);
        rep->end_opacity.set(0.5f);
        rep->transform->position.set(QPointF(20, 0));
        auto fill = std::make_unique<Fill>(&document);
        fill->color.set(QColor(255, 0, 0));
        group.shapes.insert(std::move(fill));
        auto rect = std::make_unique<Rect>(&document);
        rect->position.set(QPointF(10, 10));
        rect->size.set(QSizeF(10, 10));
        group.shapes.insert(std::move(rect));
    }

    Document document;
    Group group{&document};
};

TEST_F(RepeaterPaintTest, CopiesFadeLikeTheirConvertedGroups)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the check for an unpainted spot would
    // mean nothing.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        group.paint(&painter, 0, VisualNode::Render);
    }
    EXPECT_NEAR(qAlpha(image.pixel(10, 10)), 255, 2);
    // The second copy is halfway between the opacities, about 191 of 255. Were the copies
    // compounded, the third would be at 0.75 * 0.5 = 0.375, about 96, instead of about 128.
    EXPECT_NEAR(qAlpha(image.pixel(30, 10)), 0.75 * 255, 2);
    // Not compounded: the last copy is at the end opacity, as its converted group is.
    EXPECT_NEAR(qAlpha(image.pixel(50, 10)), 0.5 * 255, 2);
    // A fourth copy would be here.
    EXPECT_EQ(qAlpha(image.pixel(70, 10)), 0);
}

TEST_F(RepeaterPaintTest, ConvertsToOneGroupPerCopy)
{
    auto* rep = static_cast<Repeater*>(group.shapes[0]);
    rep->name.set("Row");
    std::unique_ptr<ShapeElement> converted = rep->to_path();
    auto* result = qobject_cast<Group*>(converted.get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->name.get(), "Row");
    ASSERT_EQ(result->shapes.size(), 3);

    const float opacities[] = {1, 0.75f, 0.5f};
    const QPointF positions[] = {{0, 0}, {20, 0}, {40, 0}};
    // A set drops duplicates, so its size reaches 9, three groups with two shapes each, only if no
    // copy shares an identifier with another.
    QSet<QUuid> uuids;
    for ( int i = 0; i < 3; i++ )
    {
        SCOPED_TRACE(i);
        auto* copy = static_cast<Group*>(result->shapes[i]);
        EXPECT_FLOAT_EQ(copy->opacity.get(), opacities[i]);
        EXPECT_EQ(copy->transform->position.get(), positions[i]);
        // The fill before the rectangle it paints, converted to a path.
        ASSERT_EQ(copy->shapes.size(), 2);
        EXPECT_TRUE(qobject_cast<Fill*>(copy->shapes[0]));
        EXPECT_EQ(copy->shapes[1]->type_name(), "Path");
        uuids << copy->uuid.get() << copy->shapes[0]->uuid.get() << copy->shapes[1]->uuid.get();
    }
    EXPECT_EQ(uuids.size(), 9);
}

// A copy is the step applied once more, so one turning about an anchor stays on its circle:
// each converted copy's transform is the step's matrix raised to the copy's index, at the
// step's keyframes, and between them for a turn about its anchor.
TEST_F(RepeaterPaintTest, ConvertedCopiesTurnAboutTheAnchor)
{
    auto* rep = static_cast<Repeater*>(group.shapes[0]);
    rep->copies.set(4);
    // With anchor and position equal, the step leaves (50, 50) where it is. At time 0 the copy at
    // index 3 is turned by 3 * 30 = 90 degrees and scaled by 0.9 cubed, 0.729.
    rep->transform->anchor_point.set(QPointF(50, 50));
    rep->transform->position.set(QPointF(50, 50));
    rep->transform->rotation.set_keyframe(0, 30.f);
    rep->transform->rotation.set_keyframe(10, 60.f);
    rep->transform->scale.set(QVector2D(0.9f, 0.9f));
    rep->set_time(0);

    std::unique_ptr<ShapeElement> converted = rep->to_path();
    auto* result = static_cast<Group*>(converted.get());
    ASSERT_EQ(result->shapes.size(), 4);
    for ( double t : {0.0, 5.0, 10.0} )
    {
        const QTransform step = rep->transform->transform_matrix(t);
        // Starts as the identity, which is what the first copy must have.
        QTransform expected;
        for ( int i = 0; i < 4; i++ )
        {
            SCOPED_TRACE(QStringLiteral("copy %1 at %2").arg(i).arg(t).toStdString());
            const QTransform got = static_cast<Group*>(result->shapes[i])->transform->transform_matrix(t);
            // Three points that are not on one line determine an affine transform, so matching
            // them compares the whole matrix without reading its elements.
            for ( const QPointF& point : {QPointF(50, 20), QPointF(0, 0), QPointF(80, 65)} )
            {
                EXPECT_NEAR(got.map(point).x(), expected.map(point).x(), 0.05);
                EXPECT_NEAR(got.map(point).y(), expected.map(point).y(), 0.05);
            }
            // Multiplied after the comparison, so that copy i is held against the step raised to
            // i.
            expected = expected * step;
        }
    }
}

TEST_F(RepeaterPaintTest, ConvertedCopiesFollowTheOpacityKeyframes)
{
    auto* rep = static_cast<Repeater*>(group.shapes[0]);
    // The start opacity has keyframes at 0 and 20 and the end opacity at 10; a converted copy must
    // have all three times, since its opacity is mixed from both.
    rep->start_opacity.set_keyframe(0, 1.f);
    rep->start_opacity.set_keyframe(20, 0.f);
    rep->end_opacity.set_keyframe(10, 0.5f);
    rep->copies.set_keyframe(0, 2);
    rep->copies.set_keyframe(10, 5);
    rep->set_time(0);

    std::unique_ptr<ShapeElement> converted = rep->to_path();
    auto* result = static_cast<Group*>(converted.get());
    // The current number of copies, not the largest.
    ASSERT_EQ(result->shapes.size(), 2);
    // As the last copy it takes the end opacity, 0.5 at time 10, while the first takes the start
    // opacity, 0 at time 20.
    auto* last = static_cast<Group*>(result->shapes[1]);
    ASSERT_EQ(last->opacity.keyframe_count(), 3);
    EXPECT_EQ(last->opacity.keyframe(0)->time(), 0);
    EXPECT_EQ(last->opacity.keyframe(1)->time(), 10);
    EXPECT_EQ(last->opacity.keyframe(2)->time(), 20);
    EXPECT_FLOAT_EQ(last->opacity.keyframe(1)->get(), 0.5f);
    auto* first = static_cast<Group*>(result->shapes[0]);
    EXPECT_FLOAT_EQ(first->opacity.keyframe(2)->get(), 0.f);
}

TEST_F(RepeaterPaintTest, NoCopiesConvertToAnEmptyGroup)
{
    auto* rep = static_cast<Repeater*>(group.shapes[0]);
    rep->copies.set(-3);
    // The temporary result lives until the end of the expression, long enough for its size to be
    // read.
    EXPECT_EQ(static_cast<Group*>(rep->to_path().get())->shapes.size(), 0);
}

TEST(RepeaterLimits, NestedRepeatersPaintABoundedNumberOfCopies)
{
    Document document;
    Group outer(&document);
    auto* outer_rep = static_cast<Repeater*>(outer.shapes.insert(std::make_unique<Repeater>(&document)));
    // The outer repeater copies a group that contains a repeater itself, so the two counts
    // multiply.
    outer_rep->copies.set(Repeater::copy_limit);
    auto* inner = static_cast<Group*>(outer.shapes.insert(std::make_unique<Group>(&document)));
    auto* inner_rep = static_cast<Repeater*>(inner->shapes.insert(std::make_unique<Repeater>(&document)));
    inner_rep->copies.set(Repeater::copy_limit);
    inner->shapes.insert(std::make_unique<Fill>(&document));
    auto rect = std::make_unique<Rect>(&document);
    rect->size.set(QSizeF(2, 2));
    inner->shapes.insert(std::move(rect));

    // A hundred million copies are asked for; the geometry and the painting stay bounded.
    const MultiBezier geometry = static_cast<ShapeElement*>(&outer)->shapes(0);
    // The cast above reaches the shapes() method, which the list of the same name in Group hides.
    // The lower check makes sure the bound is not met by returning nothing.
    int points = 0;
    for ( const auto& bezier : geometry.beziers() )
        points += bezier.size();
    EXPECT_LE(points, Modifier::max_output_points);
    EXPECT_GT(points, 0);

    // The image is not read afterwards: this part needs just the paint call to come back.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    outer.paint(&painter, 0, VisualNode::Render);
}

} // namespace
