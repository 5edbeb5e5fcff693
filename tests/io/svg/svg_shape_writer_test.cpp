/*
 * Checks how each kind of shape and layer turns into SVG elements. A test builds a document with
 * the fixture, renders it to a DOM, then finds elements by tag or by the id derived from a model
 * object, and compares attributes with values worked out by hand. Order of insertion is part of
 * the set-up: a fill or stroke goes into its group before the shape it paints, and the first child
 * of a masked layer is the mask. Animated values appear as animate children, and tests wanting a
 * still picture ask for NotAnimated.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "model/assets/bitmap.hpp"
#include "model/assets/composition_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "svg_export_fixture.hpp"

using namespace orvanth;
using io::svg::AnimationType;
using test::by_id;
using test::elements;

// Turning rendering off removes the layer together with its contents, unlike a hidden shape, which
// stays in the output with display none.
TEST(SvgShapeWriterTest, LayerNotRenderedIsLeftOut)
{
    test::SvgExportDoc doc;
    auto hidden = doc.add_layer();
    hidden->render.set(false);
    doc.add_filled_rect(hidden->shapes, Qt::red, {}, {1, 1});
    QDomDocument dom = doc.render();
    EXPECT_TRUE(by_id(dom, test::svg_id(hidden)).isNull());
    EXPECT_TRUE(elements(dom, "rect").empty());
}

// SVG has no parent link between layers, so a child is wrapped in one group for each ancestor, the
// farthest outermost. A wrapper's id joins the layer's id and the ancestor's, which keeps it apart
// from the element of the ancestor itself.
TEST(SvgShapeWriterTest, ParentLayersBecomeGroupsAroundTheLayer)
{
    test::SvgExportDoc doc;
    auto grandparent = doc.add_layer();
    auto parent = doc.add_layer();
    auto layer = doc.add_layer();
    parent->parent.set_ref(grandparent);
    layer->parent.set_ref(parent);
    // Moves the middle layer alone, so the offset must show on the inner wrapper.
    parent->transform->position.set(QPointF(5, 0));

    QDomDocument dom = doc.render();
    QDomElement outer = by_id(dom, test::svg_id(layer) + "_" + test::svg_id(grandparent));
    QDomElement inner = by_id(dom, test::svg_id(layer) + "_" + test::svg_id(parent));
    ASSERT_FALSE(outer.isNull());
    ASSERT_FALSE(inner.isNull());
    EXPECT_EQ(inner.parentNode().toElement(), outer);
    EXPECT_EQ(by_id(dom, test::svg_id(layer)).parentNode().toElement(), inner);
    EXPECT_EQ(inner.attribute("inkscape:groupmode"), "layer");
    EXPECT_EQ(inner.attribute("transform"), "matrix(1, 0, 0, 1, 5, 0)");
    // The parent itself is still written in its own place.
    EXPECT_FALSE(by_id(dom, test::svg_id(parent)).isNull());
}

// The composition runs to frame 60, so a layer visible from 10 to 50 switches at 10 / 60 =
// 0.166667 and 50 / 60 = 0.833333.
TEST(SvgShapeWriterTest, LayerRangeAnimatesItsDisplay)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->animation->first_frame.set(10);
    layer->animation->last_frame.set(50);
    auto early = doc.add_layer();
    early->animation->last_frame.set(30);

    QDomDocument dom = doc.render();
    QDomElement animate = by_id(dom, test::svg_id(layer)).firstChildElement("animate");
    EXPECT_EQ(animate.attribute("attributeName"), "display");
    EXPECT_EQ(animate.attribute("calcMode"), "discrete");
    EXPECT_EQ(animate.attribute("values"), "none;inline;none");
    EXPECT_EQ(animate.attribute("keyTimes"), "0;0.166667;0.833333");
    // A layer starting with the composition needs no leading "none": its list opens with "inline"
    // and changes once, at 30 / 60 = 0.5.
    QDomElement animate_early = by_id(dom, test::svg_id(early)).firstChildElement("animate");
    EXPECT_EQ(animate_early.attribute("values"), "inline;none");
    EXPECT_EQ(animate_early.attribute("keyTimes"), "0;0.500000");
}

// Without animation the display is settled once, for the moment drawn. That moment lies before
// frame 10, so the first layer is hidden, while the one with an untouched range gets no display
// attribute at all.
TEST(SvgShapeWriterTest, StillOutsideTheLayerRangeHidesIt)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->animation->first_frame.set(10);
    auto always = doc.add_layer();
    QDomDocument dom = doc.render(AnimationType::NotAnimated);
    EXPECT_EQ(by_id(dom, test::svg_id(layer)).attribute("display"), "none");
    EXPECT_FALSE(by_id(dom, test::svg_id(always)).hasAttribute("display"));
    EXPECT_TRUE(elements(dom, "animate").empty());
}

// The first child moves into a mask element in the definitions and is no longer drawn in the
// layer, hence one rectangle on each side. The layer points at the mask by its id.
TEST(SvgShapeWriterTest, MaskUsesTheFirstChild)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->mask->mask.set(model::MaskSettings::Alpha);
    doc.add_filled_rect(layer->shapes, Qt::black, {5, 5}, {10, 10});
    doc.add_filled_rect(layer->shapes, Qt::red, {5, 5}, {20, 20});

    QDomDocument dom = doc.render();
    QDomElement mask = by_id(dom, "clip_" + test::svg_id(layer));
    EXPECT_EQ(mask.tagName(), "mask");
    EXPECT_EQ(mask.parentNode().toElement().tagName(), "defs");
    EXPECT_EQ(mask.attribute("mask-type"), "alpha");
    EXPECT_EQ(mask.elementsByTagName("rect").size(), 1);
    QDomElement layer_element = by_id(dom, test::svg_id(layer));
    EXPECT_EQ(layer_element.attribute("mask"), "url(#clip_" + test::svg_id(layer) + ")");
    EXPECT_EQ(layer_element.elementsByTagName("rect").size(), 1);
}

// Inversion is expressed through luminance even when the mode is alpha: a white rectangle lets
// everything show, and the source is painted over it through a filter to block its own area.
TEST(SvgShapeWriterTest, InvertedMaskPaintsTheSourceBlackOverWhite)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->mask->mask.set(model::MaskSettings::Alpha);
    layer->mask->inverted.set(true);
    doc.add_filled_rect(layer->shapes, Qt::black, {5, 5}, {10, 10});
    doc.add_filled_rect(layer->shapes, Qt::red, {5, 5}, {20, 20});

    QDomDocument dom = doc.render();
    QDomElement mask = by_id(dom, "clip_" + test::svg_id(layer));
    EXPECT_EQ(mask.attribute("mask-type"), "luminance");
    // Looks at direct children, so this finds the white backdrop and not the source's rectangle,
    // which sits inside the group.
    EXPECT_EQ(mask.firstChildElement("rect").attribute("style"), "fill:#ffffff;");
    EXPECT_TRUE(mask.firstChildElement("g").attribute("filter").startsWith("url(#"));
}

// The single child is used up as the mask, which leaves nothing to be masked; its rectangle must
// then appear neither in the definitions nor in the layer.
TEST(SvgShapeWriterTest, MaskWithOneChildIsEmpty)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    layer->mask->mask.set(model::MaskSettings::Alpha);
    doc.add_filled_rect(layer->shapes, Qt::black, {5, 5}, {10, 10});
    QDomDocument dom = doc.render();
    EXPECT_FALSE(by_id(dom, "clip_" + test::svg_id(layer)).hasChildNodes());
    EXPECT_TRUE(elements(dom, "rect").empty());
}

TEST(SvgShapeWriterTest, RectangleCornerAndSize)
{
    // A radius beyond half the shorter side draws as that half: a pill stays a pill.
    for ( const auto& [rounded, ry] : std::vector<std::pair<float, QString>>{{1.5f, "1.5"}, {40.f, "2"}} )
    {
        test::SvgExportDoc doc;
        auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {10, 20}, {4, 6});
        // The group holds the fill at index 0 and the rectangle at index 1.
        static_cast<model::Rect*>(group->shapes[1])->rounded.set(rounded);
        QDomElement rect = elements(doc.render(), "rect")[0];
        // The model places a rectangle by its centre, SVG by its corner: 10 - 4 / 2 = 8 across and
        // 20 - 6 / 2 = 17 down.
        EXPECT_EQ(rect.attribute("x"), "8");
        EXPECT_EQ(rect.attribute("y"), "17");
        EXPECT_EQ(rect.attribute("width"), "4");
        EXPECT_EQ(rect.attribute("height"), "6");
        // A radius of 1.5 fits and is kept; 40 is cut to half the shorter side, 4 / 2 = 2.
        EXPECT_EQ(rect.attribute("ry"), ry) << rounded;
        // One radius is enough, because SVG uses ry for both axes when rx is absent.
        EXPECT_FALSE(rect.hasAttribute("rx"));
    }
}

// The radius depends on two animated properties, so its list needs a value at the key times of
// both: 0, 30 and 60. The radius has no key at 30 and the size has none at 60.
TEST(SvgShapeWriterTest, AnimatedCornersAreBoundByTheSizeAtEachKey)
{
    test::SvgExportDoc doc;
    auto group = doc.add_filled_rect(doc.comp->shapes, Qt::red, {10, 20}, {4, 6});
    auto rect = static_cast<model::Rect*>(group->shapes[1]);
    rect->rounded.set_keyframe(0, 0.f);
    rect->rounded.set_keyframe(60, 60.f);
    rect->size.set_keyframe(0, QSizeF(4, 6));
    rect->size.set_keyframe(30, QSizeF(40, 60));
    QDomElement element = elements(doc.render(), "rect")[0];
    QString values;
    // Each animated attribute has an animate child of its own, so the one for ry is picked out by
    // name.
    for ( QDomElement animate = element.firstChildElement("animate"); !animate.isNull(); animate = animate.nextSiblingElement("animate") )
        if ( animate.attribute("attributeName") == "ry" )
            values = animate.attribute("values");
    // At 30 the radius of 30 is past half of the 40 wide rectangle; at 60, 60 is.
    EXPECT_EQ(values, "0; 20; 20");
}

// The trim is a sibling of the group, not a member, and still has to reach the path inside it.
TEST(SvgShapeWriterTest, AStrokeInAGroupUnderATrimDrawsTheTrimmedPath)
{
    test::SvgExportDoc doc;
    auto layer = doc.add_layer();
    doc.add<model::Trim>(layer->shapes)->end.set(0.5f);
    auto group = doc.add<model::Group>(layer->shapes);
    auto stroke = doc.add<model::Stroke>(group->shapes);
    math::bezier::Bezier line;
    line.add_point(QPointF(0, 10));
    line.add_point(QPointF(100, 10));
    doc.add<model::Path>(group->shapes)->shape.set(line);

    // Just the start and the end are compared, which leaves the control points in between free.
    const QString d = by_id(doc.render(AnimationType::NotAnimated), test::svg_id(stroke)).firstChildElement("path").attribute("d");
    EXPECT_TRUE(d.startsWith("M 0,10 C")) << d.toStdString();
    EXPECT_TRUE(d.endsWith(" 50,10")) << d.toStdString();
}

// A star with straight edges also carries the attributes that let Inkscape edit it as a star. One
// with rounded points gets a plain path, as its second half checks.
TEST(SvgShapeWriterTest, SharpStarCarriesTheInkscapeDescription)
{
    test::SvgExportDoc doc;
    auto group = doc.add<model::Group>();
    doc.add<model::Fill>(group->shapes);
    auto star = doc.add<model::PolyStar>(group->shapes);
    star->position.set(QPointF(50, 40));
    star->outer_radius.set(20);
    star->inner_radius.set(10);
    star->points.set(6);
    // An angle of 90 comes out as 0 in arg1. With 6 points the inner corners lie half a step
    // further, 180 / 6 = 30 degrees, which is 0.523599 radians in arg2.
    star->angle.set(90);
    auto rounded_group = doc.add<model::Group>();
    doc.add<model::Fill>(rounded_group->shapes);
    auto rounded = doc.add<model::PolyStar>(rounded_group->shapes);
    rounded->outer_roundness.set(20);

    const auto paths = elements(doc.render(), "path");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].attribute("sodipodi:type"), "star");
    EXPECT_EQ(paths[0].attribute("sodipodi:sides"), "6");
    EXPECT_EQ(paths[0].attribute("inkscape:flatsided"), "false");
    EXPECT_EQ(paths[0].attribute("sodipodi:cx"), "50");
    EXPECT_EQ(paths[0].attribute("sodipodi:r1"), "20");
    EXPECT_EQ(paths[0].attribute("sodipodi:r2"), "10");
    EXPECT_EQ(paths[0].attribute("sodipodi:arg1"), "0");
    EXPECT_EQ(paths[0].attribute("sodipodi:arg2"), "0.523599");
    EXPECT_FALSE(paths[0].attribute("d").isEmpty());
    EXPECT_FALSE(paths[1].hasAttribute("sodipodi:type"));
}

// Being animated takes two different times, not two keyframes: size and position both have a key
// at frame 10, which gives the path nothing to move between.
TEST(SvgShapeWriterTest, PathWithKeyframesAtOneTimeIsNotAnimated)
{
    test::SvgExportDoc doc;
    auto group = doc.add<model::Group>();
    doc.add<model::Fill>(group->shapes);
    auto ellipse = doc.add<model::Ellipse>(group->shapes);
    ellipse->size.set_keyframe(10, QSizeF(4, 4));
    ellipse->position.set_keyframe(10, QPointF(1, 1));
    // An outer stroke paints the whole group as one path.
    auto outer = doc.add<model::Group>();
    doc.add<model::Stroke>(outer->shapes);
    // Passes ownership of the copy to the outer group. The copy is made after the keyframes were
    // set, so it has them too. The original group writes its ellipse without a path element, which
    // is why a single path is expected.
    outer->shapes.insert(std::unique_ptr<model::ShapeElement>(group->clone_covariant().release()));
    QDomDocument dom = doc.render();
    ASSERT_EQ(elements(dom, "path").size(), 1u);
    EXPECT_TRUE(elements(dom, "path")[0].firstChildElement("animate").isNull());

    ellipse->size.set_keyframe(30, QSizeF(8, 8));
    // The copy has keyframes of its own, so the new key must be added to it as well; the path
    // comes from the copy under the stroke, found at index 1 behind it.
    static_cast<model::Ellipse*>(static_cast<model::Group*>(outer->shapes[1])->shapes[1])->size.set_keyframe(30, QSizeF(8, 8));
    EXPECT_EQ(elements(doc.render(), "path")[0].firstChildElement("animate").attribute("attributeName"), "d");
}

// The clip follows the size of the layer, 45 by 25, and not that of the composition it shows, 30
// by 20. The three layers cover a set size, no size, and no composition.
TEST(SvgShapeWriterTest, PrecompositionIsClippedToTheLayersSize)
{
    test::SvgExportDoc doc;
    model::Composition* inner = doc.document.assets()->add_comp_no_undo();
    inner->width.set(30);
    inner->height.set(20);
    doc.add_filled_rect(inner->shapes, Qt::red, {5, 5}, {10, 10});
    auto precomp = doc.add<model::PreCompLayer>(doc.add_layer()->shapes);
    precomp->composition.set_ref(inner);
    precomp->size.set(QSizeF(45, 25));
    auto unsized = doc.add<model::PreCompLayer>(doc.add_layer()->shapes);
    unsized->composition.set_ref(inner);
    auto empty = doc.add<model::PreCompLayer>(doc.add_layer()->shapes);

    QDomDocument dom = doc.render();
    QDomElement clip = by_id(dom, "clip_" + test::svg_id(precomp));
    EXPECT_EQ(clip.tagName(), "clipPath");
    EXPECT_EQ(clip.attribute("clipPathUnits"), "userSpaceOnUse");
    EXPECT_EQ(clip.firstChildElement("rect").attribute("width"), "45");
    EXPECT_EQ(clip.firstChildElement("rect").attribute("height"), "25");
    QDomElement layer = by_id(dom, test::svg_id(precomp));
    EXPECT_EQ(layer.attribute("clip-path"), "url(#clip_" + test::svg_id(precomp) + ")");
    EXPECT_EQ(layer.elementsByTagName("rect").size(), 1);
    // Without a size of its own the layer shows nothing, as it draws nothing.
    QDomElement unsized_clip = by_id(dom, "clip_" + test::svg_id(unsized)).firstChildElement("rect");
    EXPECT_EQ(unsized_clip.attribute("width"), "0");
    EXPECT_EQ(unsized_clip.attribute("height"), "0");
    // With no composition to show, the layer leaves no element behind.
    EXPECT_TRUE(by_id(dom, test::svg_id(empty)).isNull());
}

// A composition shown by two layers is written twice: ids stay unique, and what each showing
// refers to (here the content its repeater copies) is its own.
TEST(SvgShapeWriterTest, CompositionShownTwiceKeepsItsIdsApart)
{
    test::SvgExportDoc doc;
    model::Composition* inner = doc.document.assets()->add_comp_no_undo();
    auto inner_layer = doc.add<model::Layer>(inner->shapes);
    // Three copies are the content itself and two use elements, so the two showings give the four
    // uses counted below.
    doc.add<model::Repeater>(inner_layer->shapes)->copies.set(3);
    doc.add_filled_rect(inner_layer->shapes, Qt::red, {5, 5}, {4, 4});
    std::vector<model::PreCompLayer*> showings;
    for ( int i = 0; i < 2; i++ )
    {
        showings.push_back(doc.add<model::PreCompLayer>(doc.add_layer()->shapes));
        showings.back()->composition.set_ref(inner);
    }

    QDomDocument dom = doc.render();
    std::set<QString> ids;
    for ( const QDomElement& element : elements(dom, "*") )
    {
        if ( element.hasAttribute("id") )
        {
            // Inserting reports false for an id already in the set, so a duplicate fails here and
            // names itself.
            EXPECT_TRUE(ids.insert(element.attribute("id")).second) << element.attribute("id").toStdString();
        }
    }

    // Climbs from an element to the nearest enclosing precomposition layer and returns its id.
    // Without one the climb ends at a null element and the result is an empty string.
    const auto showing_of = [](QDomElement element) {
        while ( !element.isNull() && !element.attribute("id").startsWith("PreCompLayer_") )
            element = element.parentNode().toElement();
        return element.attribute("id");
    };
    const auto uses = elements(dom, "use");
    ASSERT_EQ(uses.size(), 4u);
    std::set<QString> shown_by;
    for ( const QDomElement& use : uses )
    {
        // Drops the leading "#" of the reference to get the bare id.
        const QDomElement target = by_id(dom, use.attribute("xlink:href").mid(1));
        ASSERT_FALSE(target.isNull());
        // Unique ids alone would not be enough: a use in the second showing could still point into
        // the first.
        EXPECT_EQ(showing_of(target), showing_of(use));
        shown_by.insert(showing_of(use));
    }
    // Confirms that the uses are spread over both showings, and also that the comparison above did
    // not merely match empty strings.
    EXPECT_EQ(shown_by.size(), 2u);
}

// The composition contains a layer that shows the same composition, so following references
// without a stop would never end. Reaching the last line is most of the test.
TEST(SvgShapeWriterTest, PrecompositionReferringToItselfStops)
{
    test::SvgExportDoc doc;
    model::Composition* inner = doc.document.assets()->add_comp_no_undo();
    auto first = doc.add<model::PreCompLayer>(doc.comp->shapes);
    first->composition.set_ref(inner);
    auto loop = doc.add<model::PreCompLayer>(inner->shapes);
    loop->composition.set_ref(inner);
    // The model may refuse the loop; either way the writer finishes.
    QDomDocument dom = doc.render();
    EXPECT_FALSE(by_id(dom, test::svg_id(first)).isNull());
}

// An image is placed by its transform and sized by its pixels, with the data held inline as PNG.
// The second image refers to no bitmap and must not produce an element.
TEST(SvgShapeWriterTest, ImageIsEmbeddedAtItsSize)
{
    test::SvgExportDoc doc;
    QImage pixels(4, 3, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    auto image = doc.add<model::Image>();
    image->image.set_ref(doc.document.assets()->add_image(pixels));
    image->transform->position.set(QPointF(7, 8));
    auto empty = doc.add<model::Image>();
    Q_UNUSED(empty);

    const auto images = elements(doc.render(), "image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].attribute("width"), "4");
    EXPECT_EQ(images[0].attribute("height"), "3");
    EXPECT_EQ(images[0].attribute("transform"), "matrix(1, 0, 0, 1, 7, 8)");
    EXPECT_TRUE(images[0].attribute("xlink:href").startsWith("data:image/png;base64,"));
}

// SVG text does not break lines by itself, so each line becomes a tspan with its own position.
TEST(SvgShapeWriterTest, TextIsOneTspanALine)
{
    test::SvgExportDoc doc;
    auto group = doc.add<model::Group>();
    auto fill = doc.add<model::Fill>(group->shapes);
    fill->color.set(Qt::black);
    auto text = doc.add<model::TextShape>(group->shapes);
    text->text.set("first\nsecond");
    text->position.set(QPointF(10, 20));

    QDomDocument dom = doc.render(AnimationType::NotAnimated);
    const auto texts = elements(dom, "text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].attribute("x"), "10");
    EXPECT_EQ(texts[0].attribute("y"), "20");
    const QString style = texts[0].attribute("style");
    EXPECT_TRUE(style.contains("fill:#000000;")) << style.toStdString();
    EXPECT_TRUE(style.contains("font-family:")) << style.toStdString();
    EXPECT_TRUE(style.contains("font-size:")) << style.toStdString();
    EXPECT_TRUE(style.contains("font-weight:400;")) << style.toStdString();
    const auto spans = elements(dom, "tspan");
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].text(), "first");
    EXPECT_EQ(spans[1].text(), "second");
    for ( const QDomElement& span : spans )
    {
        EXPECT_EQ(span.attribute("sodipodi:role"), "line");
        EXPECT_EQ(span.attribute("xml:space"), "preserve");
        // The x is repeated on each span so that the second line starts under the first and not
        // where it ended.
        EXPECT_EQ(span.attribute("x"), "10");
    }
    // Just the order is checked, because the distance between lines depends on the font.
    EXPECT_LT(spans[0].attribute("y").toDouble(), spans[1].attribute("y").toDouble());
}
