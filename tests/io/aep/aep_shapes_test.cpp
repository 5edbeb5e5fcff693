// Shape layers: the items of the shape table with their defaults and conversions,
// groups, the intersecting-rectangle rule, gradients and repeaters.

#include <gtest/gtest.h>

#include "aep_support.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/round_corners.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

using namespace orvanth;
using namespace orvanth::test::aep;

namespace {

using Items = std::vector<std::pair<const char*, C>>;

// Wraps the items in the smallest project that has a shape layer: one 300 by 200 composition of 50
// time units at 25 fps, holding one layer with an empty transform group. The items go in file
// order, but the imported layer lists them in reverse, so with n items that all become shapes,
// item i is found at index n - 1 - i.
std::unique_ptr<ImportedAep> shape_layer(Items items)
{
    return import_aep(riff({list("Fold", {comp_item(1, QStringLiteral("A"), cdta(1, 0, 50, 50, 300, 200, 25), {
        layer_chunk(LayerSpec{}, QStringLiteral("L"), pairs({{"ADBE Transform Group", group({})},
                                                             {"ADBE Root Vectors Group", group(std::move(items))}}))})})}));
}

// Gives null when the shape at that index is of another class, so tests assert the pointer before
// they read through it. The index itself is not checked; it counts in the order of the imported
// layer, not in the order the items were passed.
template<class T>
T* shape(const ImportedAep& imported, int index)
{
    return qobject_cast<T*>(imported.layer(0)->shapes[index]);
}

// Points come in threes for each vertex: the vertex, its outgoing handle, and the incoming handle
// of the next vertex. All are absolute positions, not offsets from the vertex, so a closed path of
// four corners needs twelve points.
C path_property(std::vector<QPointF> points, bool closed = true)
{
    Rec header(20);
    // Byte 3 holds 0 for a closed path and 0x08 for an open one. The four floats after it are 0,
    // 0, 1, 1; with these values PathItemReadsItsShape expects the stored points back unchanged.
    header.u8(3, closed ? 0 : 0x08).f32(4, 0).f32(8, 0).f32(12, 1).f32(16, 1);
    Rec ldat;
    for ( std::size_t i = 0; i < points.size(); i++ )
        ldat.f32(int(i * 8), float(points[i].x())).f32(int(i * 8 + 4), float(points[i].y()));
    ldat.size = int(points.size() * 8);
    // The lhd3 chunk tells how to cut ldat: the number of points at byte 10 and 8 bytes per point
    // at byte 18. For twelve points ldat is 96 bytes, and both chunks must change together if the
    // point layout does.
    return list("om-s", {list("tdbs", {tdb4(Header{1, false, 0x10000}), data("cdat", Rec(8))}), list("omks", {list("shap", {
        data("shph", header), list("list", {data("lhd3", Rec(20).u16(10, points.size()).u16(18, 8)), data("ldat", ldat)})})})});
}

/// A static path of four corners, each handle on its vertex.
C square_path(double x0, double y0, double x1, double y1)
{
    // The corners run around the outline, so the third one, index 2, is (x1, y1).
    // PathItemReadsItsShape relies on this order.
    std::vector<QPointF> corners{QPointF(x0, y0), QPointF(x1, y0), QPointF(x1, y1), QPointF(x0, y1)};
    std::vector<QPointF> points;
    // The loop variable has to be a reference into corners, because its address gives the index of
    // the corner. The last triple wraps around: for index 3, (3 + 1) % 4 is 0, so the final
    // incoming handle lies on the first corner and the closing edge is straight.
    for ( const QPointF& corner : corners )
        points.insert(points.end(), {corner, corner, corners[(&corner - corners.data() + 1) % 4]});
    return path_property(points);
}

C path_item(C property)
{
    return group({{"ADBE Vector Shape", std::move(property)}});
}

// The animated form has the same type in both keyframes, so it differs from the static form only
// in being keyframed. A case that uses it therefore tests the keyframes and not a changing value.
C merge_item(double type, bool animated = false)
{
    if ( animated )
        return group({{"ADBE Vector Merge Type", keyframed_property({{0, {type}}, {5, {type}}})}});
    return group({{"ADBE Vector Merge Type", static_property({type})}});
}

TEST(AepShapeTest, DefaultsOfItemsWithoutProperties)
{
    // The items are empty groups, so each value checked below comes from the importer's defaults
    // for a missing property. The casts run from Offset at index 0 to Fill at index 4, the reverse
    // of this list.
    auto imported = shape_layer({{"ADBE Vector Graphic - Fill", group({})}, {"ADBE Vector Graphic - Stroke", group({})},
                                 {"ADBE Vector Filter - RC", group({})}, {"ADBE Vector Filter - Zigzag", group({})},
                                 {"ADBE Vector Filter - Offset", group({})}});
    ASSERT_EQ(imported->layer(0)->shapes.size(), 5);
    // A property that is absent is normal and must not be reported; the collected messages are
    // printed if one appears.
    EXPECT_TRUE(imported->messages.empty()) << imported->all_messages().toStdString();
    auto offset = shape<model::OffsetPath>(*imported, 0);
    auto zigzag = shape<model::ZigZag>(*imported, 1);
    auto corners = shape<model::RoundCorners>(*imported, 2);
    auto stroke = shape<model::Stroke>(*imported, 3);
    auto fill = shape<model::Fill>(*imported, 4);
    ASSERT_TRUE(offset && zigzag && corners && stroke && fill);
    EXPECT_EQ(fill->color.get(), QColor(255, 0, 0));
    EXPECT_EQ(stroke->color.get(), QColor(255, 255, 255));
    EXPECT_EQ(stroke->width.get(), 2);
    EXPECT_EQ(stroke->cap.get(), model::Stroke::ButtCap);
    EXPECT_EQ(stroke->join.get(), model::Stroke::MiterJoin);
    EXPECT_EQ(stroke->miter_limit.get(), 4);
    EXPECT_EQ(corners->radius.get(), 10);
    EXPECT_EQ(zigzag->amplitude.get(), 5);
    EXPECT_EQ(zigzag->frequency.get(), 10);
    EXPECT_EQ(offset->join.get(), model::Stroke::MiterJoin);
    EXPECT_EQ(offset->miter_limit.get(), 4);
}

TEST(AepShapeTest, ConversionsOfTheStoredValues)
{
    // Stored percentages become fractions, so 25 turns into 0.25, and the trim offset in degrees
    // becomes part of a full turn: 90 / 360 = 0.25. Sizes, widths and limits keep their numbers.
    auto imported = shape_layer({
        {"ADBE Vector Filter - Trim", group({{"ADBE Vector Trim Start", static_property({25})},
                                             {"ADBE Vector Trim End", static_property({75})},
                                             {"ADBE Vector Trim Offset", static_property({90})}})},
        {"ADBE Vector Graphic - Fill", group({{"ADBE Vector Fill Opacity", static_property({50})},
                                              {"ADBE Vector Fill Rule", static_property({2})},
                                              {"ADBE Vector Blend Mode", static_property({1})}})},
        // Fractional widths and limits stay: a half-pixel hairline must not vanish.
        {"ADBE Vector Graphic - Stroke", group({{"ADBE Vector Stroke Width", keyframed_property({{0, {1.5}}, {10, {3.9}}})},
                                                {"ADBE Vector Stroke Miter Limit", static_property({2.5})},
                                                {"ADBE Vector Stroke Line Cap", static_property({2.7})},
                                                {"ADBE Vector Stroke Dashes", group({})}})},
        {"ADBE Vector Shape - Ellipse", group({{"ADBE Vector Shape Direction", static_property({3})},
                                               {"ADBE Vector Ellipse Size", static_property({40, 20}, Header{2})}})},
        {"ADBE Vector Shape - Star", group({{"ADBE Vector Star Type", static_property({7})},
                                            {"ADBE Vector Star Points", static_property({6.6})},
                                            {"ADBE Vector Star Outer Roundess", static_property({50})}})},
    });
    auto star = shape<model::PolyStar>(*imported, 0);
    auto ellipse = shape<model::Ellipse>(*imported, 1);
    auto stroke = shape<model::Stroke>(*imported, 2);
    auto fill = shape<model::Fill>(*imported, 3);
    auto trim = shape<model::Trim>(*imported, 4);
    // Each pointer must be asserted here, since a wrong order or a missing item would otherwise
    // show up as a null access further down.
    ASSERT_TRUE(star && ellipse && stroke && fill && trim);
    EXPECT_FLOAT_EQ(trim->start.get(), 0.25f);
    EXPECT_FLOAT_EQ(trim->end.get(), 0.75f);
    EXPECT_FLOAT_EQ(trim->offset.get(), 0.25f);
    EXPECT_FLOAT_EQ(fill->opacity.get(), 0.5f);
    EXPECT_EQ(fill->fill_rule.get(), model::Fill::EvenOdd);
    // Both keyframes have to survive with their fractions, because an animated value may take
    // another route through the importer than a static one.
    ASSERT_EQ(stroke->width.keyframe_count(), 2);
    EXPECT_FLOAT_EQ(stroke->width.get_at(0), 1.5f);
    EXPECT_FLOAT_EQ(stroke->width.get_at(10), 3.9f);
    EXPECT_FLOAT_EQ(stroke->miter_limit.get(), 2.5f);
    // The cap is a choice stored as a double. A fractional 2.7 still has to select a cap without
    // failing the import.
    EXPECT_EQ(stroke->cap.get(), model::Stroke::RoundCap);
    EXPECT_TRUE(ellipse->reversed.get());
    EXPECT_EQ(ellipse->size.get(), QSizeF(40, 20));
    // An unknown star type keeps the default, with a warning.
    EXPECT_EQ(star->type.get(), model::PolyStar::Star);
    EXPECT_EQ(imported->count(QStringLiteral("Unknown value 7 for ADBE Vector Star Type"), app::log::Warning), 1);
    // The fraction is cut off, not rounded: 6.6 gives 6 points, where rounding would give 7.
    EXPECT_EQ(star->points.get(), 6);
    EXPECT_FLOAT_EQ(star->outer_roundness.get(), 0.5f);
}

TEST(AepShapeTest, ItemsComeInReverseOrderAndGroupsKeepTheirVisibility)
{
    auto hidden = group({{"ADBE Vector Transform Group", group({{"ADBE Vector Scale", static_property({100, 50}, Header{2})},
                                                                {"ADBE Vector Group Opacity", static_property({50})}})},
                         {"ADBE Vectors Group", group({{"ADBE Vector Shape - Rect", group({})}})}});
    // Neither group() nor static_property() can write a zero tdsb chunk, so it is put in by hand.
    // It goes in front of the children, leaving the name and property pairs behind it intact, and
    // its zero value is what makes the group invisible.
    hidden.children.insert(hidden.children.begin(), data("tdsb", Rec().u32(0, 0)));
    auto imported = shape_layer({{"ADBE Vector Shape - Rect", group({{"ADBE Vector Rect Size", static_property({10, 20}, Header{2})},
                                                                     {"ADBE Vector Surprise", static_property({1})}})},
                                 {"ADBE Vector Shape - Ellipse", group({})},
                                 {"ADBE Vector Group", std::move(hidden)},
                                 {"ADBE Vector Nothing Known", group({})}});
    // Four items go in and three shapes come out. The unknown item is skipped without leaving a
    // gap, so although it is last in the file, index 0 is the group before it.
    ASSERT_EQ(imported->layer(0)->shapes.size(), 3);
    auto inner = shape<model::Group>(*imported, 0);
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->visible.get());
    // The scale percentages 100 and 50 become 1 and 0.5 on the group's transform. The opacity sits
    // in the same stored transform group but is expected on the group itself.
    EXPECT_EQ(inner->transform->scale.get(), QVector2D(1, 0.5));
    EXPECT_FLOAT_EQ(inner->opacity.get(), 0.5f);
    ASSERT_EQ(inner->shapes.size(), 1);
    EXPECT_TRUE(shape<model::Ellipse>(*imported, 1));
    auto rect = shape<model::Rect>(*imported, 2);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->size.get(), QSizeF(10, 20));
    // An unknown property costs only itself: the rectangle still has its size of 10 by 20, and the
    // message names both the property and the item it was found in.
    EXPECT_EQ(imported->count(QStringLiteral("Unknown property \"ADBE Vector Surprise\" of \"ADBE Vector Shape - Rect\""), app::log::Info), 1);
    EXPECT_EQ(imported->count(QStringLiteral("Unknown shape ADBE Vector Nothing Known"), app::log::Info), 1);
}

// One list of items with the outcome expected after import. A merge item never becomes a shape
// itself: in each case below it is either reported as unknown or used up together with the
// rectangle before it, so unknown_merges and dropped add up to 1.
struct MergeCase
{
    const char* name;
    std::vector<std::pair<const char*, C>> items;
    // Shapes that remain in the layer. In RectanglePathAndIntersect three items leave 1, the fill,
    // since the rectangle path and the merge both go.
    int left;
    int unknown_merges;
    // Notes about a rectangle that was left out, which is also the number of rectangle paths
    // removed.
    int dropped;
};

class AepMergeTest : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P(AepMergeTest, IntersectingRectangleIsDroppedWithANote)
{
    // The items are copied out of the parameter, which is const, so the case itself stays
    // unchanged while shape_layer moves its own copy into the tree.
    auto imported = shape_layer(GetParam().items);
    EXPECT_EQ(imported->layer(0)->shapes.size(), GetParam().left);
    EXPECT_EQ(imported->count(QStringLiteral("Unknown shape ADBE Vector Filter - Merge"), app::log::Info), GetParam().unknown_merges);
    EXPECT_EQ(imported->count(QStringLiteral("intersected with its group"), app::log::Info), GetParam().dropped);
}

// The rule needs a static merge of type 4 and a path whose four straight edges follow the axes.
// The other cases each break one condition: another type, keyframes, a parametric rectangle, a
// diamond through (.5, 0), (1, .5), (.5, 1) and (0, .5), or no path at all. With two rectangles a
// single merge removes just one. The case names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Items, AepMergeTest, ::testing::Values(
    MergeCase{"RectanglePathAndIntersect", {{"ADBE Vector Shape - Group", path_item(square_path(0, 0, .5, .25))},
                                           {"ADBE Vector Graphic - Fill", group({})},
                                           {"ADBE Vector Filter - Merge", merge_item(4)}}, 1, 0, 1},
    MergeCase{"OtherMergeType", {{"ADBE Vector Shape - Group", path_item(square_path(0, 0, .5, .25))},
                                {"ADBE Vector Filter - Merge", merge_item(1)}}, 1, 1, 0},
    MergeCase{"AnimatedMergeType", {{"ADBE Vector Shape - Group", path_item(square_path(0, 0, .5, .25))},
                                   {"ADBE Vector Filter - Merge", merge_item(4, true)}}, 1, 1, 0},
    MergeCase{"ParametricRectangle", {{"ADBE Vector Shape - Rect", group({})},
                                     {"ADBE Vector Filter - Merge", merge_item(4)}}, 1, 1, 0},
    MergeCase{"RotatedSquare", {{"ADBE Vector Shape - Group", path_item(path_property(
                                    {QPointF(.5, 0), QPointF(.5, 0), QPointF(1, .5), QPointF(1, .5), QPointF(1, .5), QPointF(.5, 1),
                                     QPointF(.5, 1), QPointF(.5, 1), QPointF(0, .5), QPointF(0, .5), QPointF(0, .5), QPointF(.5, 0)}))},
                               {"ADBE Vector Filter - Merge", merge_item(4)}}, 1, 1, 0},
    MergeCase{"TwoRectanglesOneMerge", {{"ADBE Vector Shape - Group", path_item(square_path(0, 0, .5, .25))},
                                       {"ADBE Vector Shape - Group", path_item(square_path(0, 0, .2, .25))},
                                       {"ADBE Vector Filter - Merge", merge_item(4)}}, 1, 0, 1},
    MergeCase{"MergeWithoutRectangle", {{"ADBE Vector Filter - Merge", merge_item(4)}}, 0, 1, 0}
), [](const auto& info) { return std::string(info.param.name); });

TEST(AepShapeTest, PathItemReadsItsShape)
{
    auto imported = shape_layer({{"ADBE Vector Shape - Group", path_item(square_path(0, 0, .5, .25))}});
    auto path = shape<model::Path>(*imported, 0);
    ASSERT_TRUE(path);
    const auto bezier = path->shape.get();
    // Twelve stored points must fold into four vertices; a reader that took each point as a vertex
    // would give twelve.
    ASSERT_EQ(bezier.size(), 4);
    EXPECT_TRUE(bezier.closed());
    EXPECT_EQ(bezier[2].pos, QPointF(.5, .25));
}

// A gradient with a red stop at 0, a blue stop at 1 and one opaque alpha stop. Each colour array
// holds the position, a second number of 0.5, then red, green and blue. No end point is written,
// so a test gets the default unless it passes one in extra.
C gradient_item(std::vector<std::pair<const char*, C>> extra = {})
{
    const QString xml = QStringLiteral(
        "<prop.map><prop.list><prop.pair><key>Gradient Color Data</key><prop.list>"
        "<prop.pair><key>Color Stops</key><prop.list><prop.pair><key>Stops List</key><prop.list>"
        "<prop.pair><key>Stop-0</key><prop.list><prop.pair><key>Stops Color</key><array><array.type><float/></array.type>"
        "<float>0</float><float>0.5</float><float>1</float><float>0</float><float>0</float></array></prop.pair></prop.list></prop.pair>"
        "<prop.pair><key>Stop-1</key><prop.list><prop.pair><key>Stops Color</key><array>"
        "<float>1</float><float>0.5</float><float>0</float><float>0</float><float>1</float></array></prop.pair></prop.list></prop.pair>"
        "</prop.list></prop.pair></prop.list></prop.pair>"
        "<prop.pair><key>Alpha Stops</key><prop.list><prop.pair><key>Stops List</key><prop.list>"
        "<prop.pair><key>Stop-0</key><prop.list><prop.pair><key>Stops Alpha</key><array>"
        "<float>0</float><float>0.5</float><float>1</float></array></prop.pair></prop.list></prop.pair>"
        "</prop.list></prop.pair></prop.list></prop.pair>"
        "</prop.list></prop.pair></prop.list></prop.map>");
    Items items{{"ADBE Vector Grad Start Pt", static_property({0, 0}, Header{2, true})},
                {"ADBE Vector Grad Colors", list("GCst", {list("tdbs", {tdb4(Header{1, false, 0x10000}), data("cdat", Rec(8))}),
                                                         list("GCky", {utf8(xml)})})}};
    // Extra properties go after the start point and the colours. They are appended, not merged by
    // name, so a name already in the list would appear twice in the group.
    for ( auto& item : extra )
        items.push_back(std::move(item));
    return group(std::move(items));
}

TEST(AepGradientTest, EachGradientItemGetsItsOwnAssets)
{
    // Both items carry identical colour data, so assets shared by equal content would make the
    // counts below 1 instead of 2. The fill has no end point of its own and shows the default.
    auto imported = shape_layer({{"ADBE Vector Graphic - G-Fill", gradient_item()},
                                 {"ADBE Vector Graphic - G-Stroke", gradient_item({{"ADBE Vector Grad End Pt", static_property({0, 100}, Header{2, true})},
                                                                                  {"ADBE Vector Stroke Width", static_property({3})},
                                                                                  {"ADBE Vector Grad Surprise", static_property({1})}})}});
    ASSERT_TRUE(imported->ok);
    const auto* assets = imported->document->assets();
    ASSERT_EQ(assets->gradients->values.size(), 2);
    ASSERT_EQ(assets->gradient_colors->values.size(), 2);
    auto stroke = shape<model::Stroke>(*imported, 0);
    auto fill = shape<model::Fill>(*imported, 1);
    ASSERT_TRUE(stroke && fill);
    auto fill_gradient = qobject_cast<model::Gradient*>(fill->use.get());
    auto stroke_gradient = qobject_cast<model::Gradient*>(stroke->use.get());
    ASSERT_TRUE(fill_gradient && stroke_gradient);
    // Two entries in the asset list are not enough; the shapes must also point to different ones,
    // or editing the fill would change the stroke.
    EXPECT_NE(fill_gradient, stroke_gradient);
    // Without a stored end point the gradient ends at (100, 0), while the stroke keeps its own (0,
    // 100).
    EXPECT_EQ(fill_gradient->end_point.get(), QPointF(100, 0));
    EXPECT_EQ(stroke_gradient->end_point.get(), QPointF(0, 100));
    // With no highlight length or angle stored, the highlight falls on the start point.
    EXPECT_EQ(fill_gradient->highlight.get(), fill_gradient->start_point.get());
    EXPECT_EQ(stroke->width.get(), 3);
    const QGradientStops stops = fill_gradient->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 2);
    // Stop colours come from the last three numbers of each array: 1, 0, 0 gives red and 0, 0, 1
    // gives blue.
    EXPECT_EQ(stops[0].second, QColor(255, 0, 0));
    EXPECT_EQ(stops[1].second, QColor(0, 0, 255));
    EXPECT_EQ(imported->count(QStringLiteral("Unknown property \"ADBE Vector Grad Surprise\" of \"ADBE Vector Graphic - G-Stroke\""),
                              app::log::Info), 1);
}

TEST(AepGradientTest, HighlightFollowsTheStartToEndDirection)
{
    // As players draw it: along start-to-end turned by the angle, length percent of the way.
    auto imported = shape_layer({{"ADBE Vector Graphic - G-Fill", gradient_item({
        {"ADBE Vector Grad End Pt", static_property({100, 0}, Header{2, true})},
        {"ADBE Vector Grad HiLite Length", static_property({50})},
        {"ADBE Vector Grad HiLite Angle", static_property({0})}})},
                                 {"ADBE Vector Graphic - G-Fill", gradient_item({
        {"ADBE Vector Grad End Pt", static_property({0, 100}, Header{2, true})},
        {"ADBE Vector Grad HiLite Length", static_property({150})},
        {"ADBE Vector Grad HiLite Angle", static_property({90})}})}});
    // Both shapes are fills, so the casts would not notice a swapped order. The first item, with
    // its end at (100, 0), is at index 1.
    auto along = qobject_cast<model::Gradient*>(shape<model::Fill>(*imported, 1)->use.get());
    auto turned = qobject_cast<model::Gradient*>(shape<model::Fill>(*imported, 0)->use.get());
    ASSERT_TRUE(along && turned);
    // Half of the 100 units from start to end at angle 0 gives (50, 0). The tolerance allows for
    // rounding in the rotation.
    EXPECT_NEAR(along->highlight.get().x(), 50, 1e-4);
    EXPECT_NEAR(along->highlight.get().y(), 0, 1e-4);
    // The direction (0, 100) turned by 90 degrees points to (-100, 0). The stored length of 150
    // percent is held to 99, so the highlight ends at -99 and stays inside the gradient's radius
    // of 100.
    EXPECT_NEAR(turned->highlight.get().x(), -99, 1e-4);
    EXPECT_NEAR(turned->highlight.get().y(), 0, 1e-4);
}

TEST(AepGradientTest, DamagedColourDataLeavesTheGradientOut)
{
    // Colour data without alpha stops: the gradient loses its colours, the import goes on.
    const QString xml = QStringLiteral(
        "<prop.map><prop.list><prop.pair><key>Gradient Color Data</key><prop.list>"
        "<prop.pair><key>Color Stops</key><prop.list><prop.pair><key>Stops List</key><prop.list>"
        "</prop.list></prop.pair></prop.list></prop.pair></prop.list></prop.pair></prop.list></prop.map>");
    auto imported = shape_layer({{"ADBE Vector Graphic - G-Fill", group({
        {"ADBE Vector Grad Colors", list("GCst", {list("tdbs", {tdb4(Header{1, false, 0x10000}), data("cdat", Rec(8))}), list("GCky", {utf8(xml)})})}})}});
    // Damaged colours are a warning about one item and not a failure of the import, so the result
    // is still true and the fill is still in the layer.
    ASSERT_TRUE(imported->ok);
    EXPECT_EQ(imported->count(QStringLiteral("Invalid gradient: "), app::log::Warning), 1) << imported->all_messages().toStdString();
    ASSERT_EQ(imported->layer(0)->shapes.size(), 1);
}

TEST(AepShapeTest, RepeaterReadsItsTransformOpacitiesAndCopies)
{
    // The opacities are stored inside the repeater's transform group but belong to the repeater in
    // the model, so they are read from there below.
    auto imported = shape_layer({{"ADBE Vector Filter - Repeater", group({
        {"ADBE Vector Repeater Copies", static_property({4})},
        {"ADBE Vector Repeater Transform", group({{"ADBE Vector Repeater Start Opacity", static_property({100})},
                                                  {"ADBE Vector Repeater End Opacity", static_property({25})},
                                                  {"ADBE Vector Repeater Scale", static_property({0.5, 0.5}, Header{2})},
                                                  {"ADBE Vector Repeater Opacity", static_property({1})}})}})}});
    auto repeater = shape<model::Repeater>(*imported, 0);
    ASSERT_TRUE(repeater);
    EXPECT_EQ(repeater->copies.get(), 4);
    // Opacities are percentages, 100 to 1 and 25 to 0.25. The repeater's scale is expected back
    // just as stored, 0.5, unlike the scale of a group, where 100 becomes 1.
    EXPECT_FLOAT_EQ(repeater->start_opacity.get(), 1);
    EXPECT_FLOAT_EQ(repeater->end_opacity.get(), 0.25f);
    EXPECT_EQ(repeater->transform->scale.get(), QVector2D(0.5, 0.5));
}

} // namespace
