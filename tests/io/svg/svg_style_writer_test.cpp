/*
 * Builds small documents in memory, exports them to SVG and compares the resulting DOM with the
 * expected markup. Static paint is looked for in a shape's style string, animated paint in
 * attributes of the styler's group, transforms in a matrix or a chain of wrapping groups, and
 * repeaters in numbered copies. Model properties are set first and render is called afterwards; a
 * DOM does not follow later model changes, so tests that go on changing the model render again.
 * Elements are found by tag name, or through the id that svg_id derives from a model node. Passing
 * AnimationType::NotAnimated asks for the still picture, while render without arguments also
 * writes animation elements.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "model/assets/named_color.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;
using test::by_id;
using test::elements;

namespace {

// One group holding a red fill and the rectangle it paints. The pointers lead into the document's
// own tree, so they are for changing the nodes before rendering and nothing here deletes them.
struct StyledDoc : test::SvgExportDoc
{
    model::Group* group;
    model::Fill* fill;
    model::Rect* rect;

    StyledDoc()
    {
        // The two casts below are unchecked and rely on the helper putting the fill at index 0 and
        // the rectangle at index 1. Another order in the helper would give pointers of the wrong
        // type with no error here.
        group = add_filled_rect(comp->shapes, QColor(255, 0, 0), {10, 10}, {4, 4});
        fill = static_cast<model::Fill*>(group->shapes[0]);
        rect = static_cast<model::Rect*>(group->shapes[1]);
    }
};

/// A layer whose repeater copies the small red square after it.
struct RepeaterDoc : test::SvgExportDoc
{
    // The constructor leaves the count at its default; tests using this fixture set the copies
    // themselves before rendering.
    model::Repeater* repeater;

    RepeaterDoc()
    {
        model::Layer* layer = add_layer();
        repeater = add<model::Repeater>(layer->shapes);
        add_filled_rect(layer->shapes, Qt::red, {5, 5}, {4, 4});
    }
};

} // namespace

TEST(SvgStyleWriterTest, StaticFillStyle)
{
    StyledDoc doc;
    QDomDocument dom = doc.render(AnimationType::NotAnimated);
    QDomElement rect = elements(dom, "rect")[0];
    // The full string is compared, so the order of the properties counts as well. The missing
    // stroke is spelled out as "stroke:none".
    EXPECT_EQ(rect.attribute("style"), "fill:#ff0000;fill-opacity:1;fill-rule:nonzero;stroke:none;");
    EXPECT_FALSE(rect.hasAttribute("fill"));
    QDomElement styler = by_id(dom, test::svg_id(doc.fill));
    // The id belongs to the group written for the fill, and the painted shape is a direct child of
    // that group.
    EXPECT_EQ(rect.parentNode().toElement(), styler);
}

TEST(SvgStyleWriterTest, PartialAlphaGoesIntoTheOpacity)
{
    StyledDoc doc;
    doc.fill->color.set(QColor(0, 128, 255, 128));
    doc.fill->opacity.set(0.5f);
    doc.fill->fill_rule.set(model::Fill::EvenOdd);
    QDomElement rect = elements(doc.render(AnimationType::NotAnimated), "rect")[0];
    // The hex colour drops the alpha, which is multiplied into the opacity instead: 128 / 255 =
    // 0.50196, times 0.5 gives 0.25098.
    EXPECT_EQ(rect.attribute("style"), "fill:#0080ff;fill-opacity:0.25098;fill-rule:evenodd;stroke:none;");
}

TEST(SvgStyleWriterTest, TransparentColour)
{
    StyledDoc doc;
    doc.fill->color.set(QColor(0, 128, 255, 0));
    // With an alpha of 0 the keyword replaces the hex value. Just the start is compared, which
    // leaves the rest of the style open.
    EXPECT_TRUE(elements(doc.render(AnimationType::NotAnimated), "rect")[0].attribute("style").startsWith("fill:transparent;"));
}

TEST(SvgStyleWriterTest, StrokeCapsJoinsAndMiter)
{
    test::SvgExportDoc doc;
    auto group = doc.add<model::Group>();
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->color.set(QColor(0, 0, 255));
    stroke->width.set(3);
    stroke->cap.set(model::Stroke::RoundCap);
    stroke->join.set(model::Stroke::BevelJoin);
    doc.add<model::Ellipse>(group->shapes);
    // The second group has a miter join, because the limit appears in the style for that join
    // while the bevelled stroke's exact string below has none.
    auto mitred = doc.add<model::Group>();
    auto miter = doc.add<model::Stroke>(mitred->shapes);
    miter->join.set(model::Stroke::MiterJoin);
    miter->miter_limit.set(4);
    doc.add<model::Ellipse>(mitred->shapes);

    const auto ellipses = elements(doc.render(AnimationType::NotAnimated), "ellipse");
    // There is no fill in the group, so "fill:none" has to be written: SVG would otherwise paint
    // the ellipse black.
    EXPECT_EQ(ellipses[0].attribute("style"),
              "fill:none;stroke:#0000ff;stroke-dasharray:none;stroke-linecap:round;stroke-linejoin:bevel;"
              "stroke-opacity:1;stroke-width:3;");
    EXPECT_TRUE(ellipses[1].attribute("style").contains("stroke-linejoin:miter;stroke-miterlimit:4;"));
}

TEST(SvgStyleWriterTest, AnimatedPaintBecomesAttributesOfTheStylersGroup)
{
    StyledDoc doc;
    doc.fill->color.set_keyframe(0, QColor(255, 0, 0));
    doc.fill->color.set_keyframe(60, QColor(0, 0, 255));
    QDomDocument dom = doc.render();
    QDomElement rect = elements(dom, "rect")[0];
    // The fill colour must be gone from the shape's own style. A value there would win over the
    // one inherited from the group, and the animation on the group would not be seen.
    EXPECT_EQ(rect.attribute("style"), "fill-rule:nonzero;stroke:none;");
    QDomElement styler = by_id(dom, test::svg_id(doc.fill));
    // The plain attribute holds the value of the first keyframe, red; the animate child then takes
    // it on to blue.
    EXPECT_EQ(styler.attribute("fill"), "#ff0000");
    EXPECT_EQ(styler.attribute("fill-opacity"), "1");
    EXPECT_FALSE(styler.firstChildElement("animate").isNull());
}

TEST(SvgStyleWriterTest, TwoStylersOnOneShapeKeepTheirOwnPaint)
{
    StyledDoc doc;
    auto stroke = doc.add<model::Stroke>(doc.group->shapes);
    // The new stroke is moved to index 1, between the fill and the rectangle, so that the
    // rectangle comes after both stylers and is painted by both.
    doc.group->shapes.move(stroke->position(), 1);
    stroke->color.set(QColor(0, 255, 0));
    stroke->width.set_keyframe(0, 1.f);
    stroke->width.set_keyframe(60, 2.f);
    QDomDocument dom = doc.render();
    // Just the stroke's width has keyframes, yet the fill's colour is expected on its group too.
    // Separate groups keep the two paints from overwriting each other.
    EXPECT_EQ(by_id(dom, test::svg_id(doc.fill)).attribute("fill"), "#ff0000");
    EXPECT_EQ(by_id(dom, test::svg_id(stroke)).attribute("stroke"), "#00ff00");
    EXPECT_EQ(by_id(dom, test::svg_id(stroke)).attribute("stroke-width"), "1");
    // The group keeps its own id.
    EXPECT_FALSE(by_id(dom, test::svg_id(doc.group)).isNull());
}

TEST(SvgStyleWriterTest, NamedColourIsReferencedWithItsOpacity)
{
    StyledDoc doc;
    model::NamedColor* swatch = doc.document.assets()->add_color(QColor(10, 20, 30, 51), "Brand");
    swatch->name.set("Brand");
    // The reference takes the place of the fill's own red, which must not show up in the style.
    doc.fill->use.set_ref(swatch);
    QDomDocument dom = doc.render(AnimationType::NotAnimated);
    EXPECT_TRUE(elements(dom, "rect")[0].attribute("style").startsWith("fill:url(#Brand);"));
    // The swatch is written as a paint definition whose id is the colour's name, with the colour
    // in a stop. The alpha goes into the stop's opacity: 51 / 255 = 0.2, and 10, 20, 30 are 0a,
    // 14, 1e in hex.
    QDomElement stop = by_id(dom, "Brand").firstChildElement("stop");
    EXPECT_EQ(by_id(dom, "Brand").attribute("osb:paint"), "solid");
    EXPECT_EQ(stop.attribute("stop-color"), "#0a141e");
    EXPECT_EQ(stop.attribute("stop-opacity"), "0.2");
}

TEST(SvgStyleWriterTest, LockedAndHiddenStyler)
{
    StyledDoc doc;
    doc.fill->locked.set(true);
    auto hidden = doc.add<model::Fill>(doc.group->shapes);
    hidden->visible.set(false);
    QDomDocument dom = doc.render();
    EXPECT_EQ(by_id(dom, test::svg_id(doc.fill)).attribute("sodipodi:insensitive"), "true");
    // A hidden styler leaves no group behind, unlike a hidden shape, which stays in the output
    // with display "none".
    EXPECT_TRUE(by_id(dom, test::svg_id(hidden)).isNull());
}

TEST(SvgStyleWriterTest, EmptyStylerWritesAnEmptyGroup)
{
    test::SvgExportDoc doc;
    auto fill = doc.add<model::Fill>();
    QDomElement group = by_id(doc.render(), test::svg_id(fill));
    // This has to stop the test: a null element has no child nodes either, so the next check would
    // pass for a group that was not written.
    ASSERT_FALSE(group.isNull());
    EXPECT_FALSE(group.hasChildNodes());
}

TEST(SvgTransformWriterTest, StaticMatrix)
{
    StyledDoc doc;
    QDomElement group = by_id(doc.render(), test::svg_id(doc.group));
    // An identity transform is written out too. The last two numbers of the matrix are the
    // translation.
    EXPECT_EQ(group.attribute("transform"), "matrix(1, 0, 0, 1, 0, 0)");

    doc.group->transform->position.set_keyframe(0, QPointF(10, 20));
    doc.group->transform->position.set_keyframe(60, QPointF(30, 20));
    // The still picture takes the position the animation has at its first keyframe, at time 0, and
    // writes it into the matrix.
    group = by_id(doc.render(AnimationType::NotAnimated), test::svg_id(doc.group));
    EXPECT_EQ(group.attribute("transform"), "matrix(1, 0, 0, 1, 10, 20)");
}

TEST(SvgTransformWriterTest, AnimatedTransformWrapsTheElement)
{
    StyledDoc doc;
    doc.group->transform->anchor_point.set(QPointF(10, 20));
    doc.group->transform->scale.set(QVector2D(0.5, 2));
    // A single keyframe is enough to count as animated and choose the wrapping groups. With one
    // value there is nothing to interpolate, hence no animateTransform at the end.
    doc.group->transform->rotation.set_keyframe(0, 30.f);
    QDomDocument dom = doc.render();
    QDomElement group = by_id(dom, test::svg_id(doc.group));
    EXPECT_FALSE(group.hasAttribute("transform"));
    // Going outwards from the group gives the order in which the steps apply to a point. The point
    // (12, 21) becomes (2, 1) after the anchor, (1, 2) after the scale, and is then rotated and
    // translated.
    QDomElement anchor = group.parentNode().toElement();
    QDomElement scale = anchor.parentNode().toElement();
    QDomElement rotate = scale.parentNode().toElement();
    QDomElement translate = rotate.parentNode().toElement();
    EXPECT_EQ(anchor.attribute("transform"), "translate(-10 -20)");
    EXPECT_EQ(scale.attribute("transform"), "scale(0.5 2)");
    EXPECT_EQ(rotate.attribute("transform"), "rotate(30)");
    EXPECT_EQ(translate.attribute("transform"), "translate(0 0)");
    EXPECT_TRUE(elements(dom, "animateTransform").empty());
}

TEST(SvgTransformWriterTest, StraightMotionIsATranslateAndACurveIsAMotionPath)
{
    StyledDoc doc;
    auto& position = doc.group->transform->position;
    position.set_keyframe(0, QPointF(0, 0));
    position.set_keyframe(60, QPointF(30, 0));
    QDomDocument dom = doc.render();
    ASSERT_EQ(elements(dom, "animateTransform").size(), 1u);
    EXPECT_EQ(elements(dom, "animateTransform")[0].attribute("type"), "translate");
    EXPECT_EQ(elements(dom, "animateTransform")[0].attribute("values"), "0 0; 30 0");

    // Turning along the direction of travel is enough to switch to animateMotion, though the move
    // is still a straight line: a translate animation cannot rotate the element.
    doc.group->auto_orient.set(true);
    dom = doc.render();
    ASSERT_EQ(elements(dom, "animateMotion").size(), 1u);
    QDomElement motion = elements(dom, "animateMotion")[0];
    EXPECT_EQ(motion.attribute("rotate"), "auto");
    // Both control points coincide with the end points, so the cubic curve is the straight line
    // from (0, 0) to (30, 0).
    EXPECT_EQ(motion.attribute("path"), "M 0,0 C 0,0 30,0 30,0");
    EXPECT_EQ(motion.attribute("keyPoints"), "0.000000; 1.000000");
    // The motion adds to the wrapper's transform, which therefore does not translate.
    EXPECT_FALSE(motion.parentNode().toElement().hasAttribute("transform"));
}

// A motion path has no value between its nodes: where the range starts inside a stretch, it
// starts from a node put where the animation is at that time.
TEST(SvgTransformWriterTest, MotionFromBeforeTheRangeStartsWhereTheRangeDoes)
{
    StyledDoc doc;
    doc.group->auto_orient.set(true);
    auto& position = doc.group->transform->position;
    position.set_keyframe(-60, QPointF(0, 0));
    position.set_keyframe(60, QPointF(40, 0));

    const auto motions = elements(doc.render(), "animateMotion");
    ASSERT_EQ(motions.size(), 1u);
    // Splitting at spaces and commas leaves "M" first, then the x and y of the start; the last two
    // entries are the x and y of the end.
    const QStringList path = motions[0].attribute("path").split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts);
    ASSERT_GE(path.size(), 3);
    EXPECT_EQ(path[0], "M");
    // Time 0 is halfway between the keys at -60 and 60, so the path starts at 20 of 40.
    EXPECT_NEAR(path[1].toDouble(), 20, 1e-6);
    // The path ends on the last key's node.
    EXPECT_NEAR(path[path.size() - 2].toDouble(), 40, 1e-6);
    EXPECT_EQ(motions[0].attribute("keyPoints").split("; ").front(), "0.000000");
}

// A motion path gives the place of a wrapper without one of its own: with every key outside the
// range there is no motion, and the wrapper keeps the place the animation holds there.
TEST(SvgTransformWriterTest, MotionEndedBeforeTheRangeKeepsItsPlace)
{
    StyledDoc doc;
    doc.group->auto_orient.set(true);
    auto& position = doc.group->transform->position;
    position.set_keyframe(-60, QPointF(0, 0));
    position.set_keyframe(-30, QPointF(40, 10));

    QDomDocument dom = doc.render();
    EXPECT_TRUE(elements(dom, "animateMotion").empty());
    const QDomElement group = by_id(dom, test::svg_id(doc.group));
    ASSERT_FALSE(group.isNull());
    // Anchor, scale and rotation wrap the group, the place wraps them.
    QStringList transforms;
    // Climbs from the innermost wrapper until an ancestor is not a group. Further groups, such as
    // a layer, may follow, so four is the minimum and the place is at index 3.
    for ( QDomElement up = group.parentNode().toElement(); up.tagName() == "g"; up = up.parentNode().toElement() )
        transforms.push_back(up.attribute("transform"));
    ASSERT_GE(transforms.size(), 4);
    EXPECT_EQ(transforms[3], "translate(40 10)");
}

TEST(SvgRepeaterWriterTest, CopiesFadeAndReferToThePreviousContent)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    auto repeater = doc.add<model::Repeater>(layer->shapes);
    repeater->copies.set(3);
    repeater->start_opacity.set(1);
    repeater->end_opacity.set(0.5);
    doc.add_filled_rect(layer->shapes, Qt::red, {5, 5}, {4, 4});

    QDomDocument dom = doc.render();
    const QString base = test::svg_id(repeater);
    // The opacity runs evenly from the first copy to the last: (0.5 - 1) / (3 - 1) is -0.25 a
    // copy, giving 1, 0.75 and 0.5.
    EXPECT_EQ(by_id(dom, base + "_0").attribute("opacity"), "1");
    EXPECT_EQ(by_id(dom, base + "_1").attribute("opacity"), "0.75");
    EXPECT_EQ(by_id(dom, base + "_2").attribute("opacity"), "0.5");
    for ( int i = 0; i < 3; i++ )
        EXPECT_EQ(by_id(dom, base + "_" + QString::number(i)).attribute("display"), "block");
    // The first copy holds the real shapes and each later one refers to the content of the copy
    // before it, so three copies need two references.
    const auto uses = elements(dom, "use");
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].attribute("xlink:href"), "#" + base + "_0_content");
    EXPECT_EQ(uses[1].attribute("xlink:href"), "#" + base + "_1_content");
    // The repeated shapes are drawn by the repeater only.
    EXPECT_EQ(elements(dom, "rect").size(), 1u);
}

TEST(SvgRepeaterWriterTest, AnimatedCopiesShowAndHide)
{
    RepeaterDoc doc;
    doc.repeater->copies.set_keyframe(0, 2);
    doc.repeater->copies.set_keyframe(30, 4);

    QDomDocument dom = doc.render();
    const QString base = test::svg_id(doc.repeater);
    // Enough copies for the largest count, 4, are written from the start: one with the shapes and
    // three references.
    EXPECT_EQ(elements(dom, "use").size(), 3u);
    // Copies are numbered from 0, so "_3" is the fourth one. It is hidden at first because the
    // count starts at 2.
    QDomElement third = by_id(dom, base + "_3");
    EXPECT_EQ(third.attribute("display"), "none");
    QDomElement animate = third.firstChildElement("animate");
    EXPECT_EQ(animate.attribute("attributeName"), "display");
    EXPECT_TRUE(animate.attribute("values").contains("block")) << animate.attribute("values").toStdString();
}

// "display" cannot ease between the count's keyframes: each copy switches on the frame the count passes it.
TEST(SvgRepeaterWriterTest, CopyShowsFromTheFrameTheCountPassesIt)
{
    RepeaterDoc doc;
    doc.repeater->copies.set_keyframe(0, 0);
    doc.repeater->copies.set_keyframe(60, 4);

    QDomElement animate = by_id(doc.render(), test::svg_id(doc.repeater) + "_2").firstChildElement("animate");
    EXPECT_EQ(animate.attribute("calcMode"), "discrete");
    EXPECT_EQ(animate.attribute("values"), "none;block");
    const QStringList key_times = animate.attribute("keyTimes").split(';');
    ASSERT_EQ(key_times.size(), 2);
    // The third copy shows once the count, rising by one every 15 frames, is past two.
    EXPECT_GT(key_times[1].toDouble(), 0.5);
    // The count passes two at frame 30 of 60, key time 0.5, and reaches three at frame 45, key
    // time 0.75. The bounds accept a switch anywhere after the first and up to the second.
    EXPECT_LE(key_times[1].toDouble(), 0.75);
}

TEST(SvgRepeaterWriterTest, NoCopiesNoOutput)
{
    test::SvgExportDoc doc;
    auto repeater = doc.add<model::Repeater>();
    repeater->copies.set(0);
    // With a count of zero even the repeater's own group is left out, whereas a styler without
    // shapes keeps an empty one.
    EXPECT_TRUE(by_id(doc.render(), test::svg_id(repeater)).isNull());
}

TEST(SvgStyleWriterTest, HiddenShapeIsKeptButNotPainted)
{
    StyledDoc doc;
    doc.rect->visible.set(false);
    QDomElement rect = elements(doc.render(), "rect")[0];
    EXPECT_EQ(rect.attribute("display"), "none");
}
