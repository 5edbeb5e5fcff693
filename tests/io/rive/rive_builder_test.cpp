/*
 * Builds small Rive files record by record, imports them and checks the model that comes out: its
 * shapes, values and keyframes, the warnings given, and the pixels the main composition renders.
 * Records name each other by id, which is an object's place within its artboard, the artboard
 * itself being 0, so inserting or moving a record shifts the ids that later records use. Artboards
 * and assets are named by their own indices instead. Drawables sit in the model in the reverse of
 * the file's order, so index 0 of an artboard is often the last object written. The helpers for
 * keys and curves further down serve the easing tests, which compare keyframe transitions as well
 * as values between keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "model/assets/bitmap.hpp"
#include "model/assets/comp_graph.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "rive_records.hpp"

using namespace orvanth;
using namespace test::rive_records;

namespace {

/// A red square filling a 100 by 100 artboard, clipped by the object of id 6, which comes next.
std::vector<RiveRecord> clipped_red_board()
{
    // Ids follow from the order here: artboard 0, shape 1, rectangle 2, fill 3, colour 4, clipping
    // shape 5. The next record a caller appends is therefore object 6, the clip's source; a record
    // added to this list would make the clip point at the wrong object. The rectangle is drawn
    // about the shape's place at 50, 50, so it covers 0 to 100 both ways.
    return {
        artboard(QStringLiteral("board"), 100, 100),
        child(TypeId::Shape, 0, {{"x", 50}, {"y", 50}}),
        child(TypeId::Rectangle, 1, {{"width", 100}, {"height", 100}}),
        child(TypeId::Fill, 1),
        child(TypeId::SolidColor, 3, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::ClippingShape, 1, {{"sourceId", uint_value(6)}}),
    };
}

// The cast gives null when the shape is of another class, which the callers use to check what kind
// of node was built. A class derived from T passes too, so the default, Group, also accepts a
// Layer. The index must be within the composition.
template<class T = model::Group>
T* shape_at(model::Composition* composition, int index)
{
    return qobject_cast<T*>(composition->shapes[index]);
}

// Reaches shapes inside a group or layer found by the other overload, so calls can be nested to
// walk down the tree. The group is dereferenced at once and must not be null.
template<class T = model::Group>
T* shape_at(model::Group* group, int index)
{
    return qobject_cast<T*>(group->shapes[index]);
}

} // namespace

TEST(RiveBuilder, NoArtboardGivesTheMainCompositionAlone)
{
    auto imported = test::import_rive(test::rive_file({}));
    ASSERT_TRUE(imported->ok);
    EXPECT_EQ(imported->composition_count(), 1);
    // With no artboard there is nothing to take a length from and the last frame is -1, which
    // differs from the 1 that a still artboard gives.
    EXPECT_EQ(imported->main()->animation->last_frame.get(), -1);
}

TEST(RiveBuilder, EachArtboardIsACompositionShownInTheMainOne)
{
    auto imported = test::import_rive(test::rive_file({artboard("one"), artboard("two")}));
    ASSERT_EQ(imported->composition_count(), 3);
    ASSERT_EQ(imported->main()->shapes.size(), 2);
    for ( int i = 0; i < 2; i++ )
    {
        // Artboard i of the file is composition(i + 1). The layers that show the artboards keep
        // the file's order, unlike the drawables inside an artboard, which are reversed.
        auto layer = shape_at<model::PreCompLayer>(imported->main(), i);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->composition.get(), imported->composition(i + 1));
        EXPECT_EQ(layer->name.get(), i == 0 ? QStringLiteral("one") : QStringLiteral("two"));
    }
    // A still is one frame long.
    EXPECT_EQ(imported->main()->animation->last_frame.get(), 1);
}

TEST(RiveBuilder, ArtboardLayerSizeAndOrigin)
{
    auto imported = test::import_rive(test::rive_file({
        {TypeId::Artboard, {{"width", 100.5}, {"height", -2.5}}},
        {TypeId::Artboard, {{"width", 200}, {"height", 100}, {"originX", 0}, {"originY", 1}}},
        {TypeId::Artboard, {{"width", 200}, {"height", 100}}},
    }));
    ASSERT_EQ(imported->main()->shapes.size(), 3);
    // Halves round away from zero: 100.5 becomes 101 and -2.5 becomes -3, where cutting off the
    // fraction would give 100 and -2. A negative size is passed on, not clamped.
    EXPECT_EQ(shape_at<model::PreCompLayer>(imported->main(), 0)->size.get(), QSizeF(101, -3));
    // The anchor is the origin's fraction of the size: 0 * 200 and 1 * 100 give (0, 100).
    EXPECT_EQ(shape_at<model::PreCompLayer>(imported->main(), 1)->transform->anchor_point.get(), QPointF(0, 100));
    // An artboard's origin is its top left corner unless the file says otherwise.
    EXPECT_EQ(shape_at<model::PreCompLayer>(imported->main(), 2)->transform->anchor_point.get(), QPointF(0, 0));
}

namespace {

// One origin given to the same 40 x 20 rectangle, and the anchor its group must get from it.
struct OriginCase
{
    const char* label;
    // Merged into the rectangle's properties. An empty map leaves both origin keys out of the
    // record, so the default is what gets tested.
    QVariantMap origin;
    // The anchor is measured from the rectangle's centre, so it is (originX - 0.5) * 40 and
    // (originY - 0.5) * 20. An origin of 1 and 0.25 gives 20 and -5.
    QPointF anchor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OriginCase. Failures then show the label, not the raw bytes of the struct.
void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.label; }

class RiveShapeOrigin : public ::testing::TestWithParam<OriginCase> {};

} // namespace

// A parametric shape's origin is a fraction of the bounds of what its group holds: a
// 40 x 20 rectangle drawn about its centre, with a fill beside it. The layer around
// it, a plain node, has no origin of its own: its anchor stays at its place.
TEST_P(RiveShapeOrigin, IsAFractionOfTheShapeBounds)
{
    const OriginCase& c = GetParam();
    QVariantMap rectangle{{"width", 40}, {"height", 20}, {"x", 7}, {"y", 9}};
    // The origin keys are added to the four set above; none of them overlap, so size and place are
    // the same in each case.
    rectangle.insert(c.origin);
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Shape, 0, {{"x", 30}, {"y", 40}}),
        child(TypeId::Rectangle, 1, rectangle),
        child(TypeId::Fill, 2),
    }));
    auto layer = shape_at<model::Layer>(imported->artboard(), 0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->transform->anchor_point.get(), QPointF(0, 0));
    EXPECT_EQ(layer->transform->position.get(), QPointF(30, 40));
    // The shape became the layer at 30, 40 and the rectangle a group inside it. The fill names
    // object 2, the rectangle, as its parent, so it lands in that group as its second shape. The
    // origin moves the group's anchor only: its position stays at the rectangle's own 7, 9.
    auto group = shape_at(layer, 0);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->shapes.size(), 2);
    EXPECT_EQ(group->transform->anchor_point.get(), c.anchor);
    EXPECT_EQ(group->transform->position.get(), QPointF(7, 9));
}

INSTANTIATE_TEST_SUITE_P(Cases, RiveShapeOrigin, ::testing::Values(
    OriginCase{"centre_by_default", {}, QPointF(0, 0)},
    OriginCase{"top_left", {{"originX", 0}, {"originY", 0}}, QPointF(-20, -10)},
    OriginCase{"right_quarter_down", {{"originX", 1}, {"originY", 0.25}}, QPointF(20, -5)}
), [](const auto& info) { return std::string(info.param.label); });

// An artboard's content lies about its origin, its own paints fill its rectangle under the
// content, and a file of one artboard shows it at the view's corner wherever it lies on the stage.
TEST(RiveBuilder, ArtboardBackgroundAndOriginAsDrawn)
{
    auto imported = test::import_rive(test::rive_file({
        {TypeId::Artboard, {{"width", 100}, {"height", 50}, {"x", 300}, {"y", 200}, {"originX", 0.5}, {"originY", 0.5}}},
        child(TypeId::Fill, 0),
        child(TypeId::SolidColor, 1, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::Shape, 0),
        child(TypeId::Ellipse, 3, {{"width", 20}, {"height", 20}}),
        child(TypeId::Fill, 3),
        child(TypeId::SolidColor, 5, {{"colorValue", QColor(Qt::blue)}}),
    }));
    ASSERT_TRUE(imported->ok);
    const QImage image = imported->main()->render_image(0, imported->main()->size());
    // The view is as large as the artboard. Its place on the stage, 300, 200, must not enlarge the
    // picture or push the content out of it.
    ASSERT_EQ(image.size(), QSize(100, 50));
    const struct
    {
        QPoint at;
        QColor colour;
    } pixels[] = {{{50, 25}, Qt::blue}, {{45, 20}, Qt::blue}, {{3, 3}, Qt::red}, {{96, 46}, Qt::red}, {{30, 25}, Qt::red}};
    // The origin is the middle of the 100 x 50 artboard, so the circle lies about 50, 25 and spans
    // 40 to 60 across and 15 to 35 down. The point 45, 20 is about 7 from the centre, within the
    // radius of 10, and 30, 25 is 20 away, where the background shows. The points near the corners
    // prove that the background fills the whole rectangle.
    for ( const auto& pixel : pixels )
        EXPECT_EQ(image.pixelColor(pixel.at), pixel.colour) << pixel.at.x() << "," << pixel.at.y();
}

// A clipping shape clips its parent's drawing to the paths of its source, wherever that lies.
TEST(RiveBuilder, ClippingShapeClipsItsParent)
{
    std::vector<RiveRecord> records = clipped_red_board();
    records.push_back(child(TypeId::Node, 0, {{"x", 10}, {"rotation", M_PI / 2}}));
    // Before the turn this rectangle spans -10 to 90 across and -40 to 10 down. A quarter turn
    // takes (x, y) to (-y, x), giving -10 to 40 across and -10 to 90 down, and the node's x of 10
    // shifts that to 0 to 50 across. Without the turn it would cover only the top of the board.
    records.push_back(child(TypeId::Rectangle, 6, {{"x", 40}, {"y", -15}, {"width", 100}, {"height", 50}}));
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    const QImage image = imported->main()->render_image(0, imported->main()->size());
    // The source, turned, covers the left half.
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::red));
    // Low on the left side, still inside the turned source, which reaches down to 90. The unturned
    // rectangle would end at 10.
    EXPECT_EQ(image.pixelColor(10, 80), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(75, 50).alpha(), 0);
    EXPECT_EQ(image.pixelColor(90, 10).alpha(), 0);
}

// A keyed points path clips by the shape it shows at the start: its first keys, not its held values.
TEST(RiveBuilder, KeyedClipPathClipsByItsFirstKeys)
{
    constexpr quint64 vertex_x_key = 24;
    std::vector<RiveRecord> records = clipped_red_board();
    // The clip's source, object 6, is a node that only holds the path. The path is 7 and its
    // vertices are 8 to 11, so the two on the right edge are 9 and 10. Their held x of 100 would
    // let the whole red square through.
    records.insert(records.end(), {
        child(TypeId::Node, 0),
        child(TypeId::PointsPath, 6, {{"isClosed", true}}),
        child(TypeId::StraightVertex, 7, {{"x", 0}, {"y", 0}}),
        child(TypeId::StraightVertex, 7, {{"x", 100}, {"y", 0}}),
        child(TypeId::StraightVertex, 7, {{"x", 100}, {"y", 100}}),
        child(TypeId::StraightVertex, 7, {{"x", 0}, {"y", 100}}),
        animation(20),
    });
    // The right edge starts at the middle and moves out to the held place.
    for ( quint64 vertex : {9, 10} )
    {
        records.push_back(keyed_object(vertex));
        records.push_back(keyed_property(vertex_x_key));
        // The first key is at frame 10, so frame 0, the one rendered below, lies before it and
        // shows its value of 50. The clip then ends at the middle, and 75, 50 must be empty.
        records.push_back(keyframe(10, 50.0));
        records.push_back(keyframe(20, 100.0));
    }
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    const QImage image = imported->main()->render_image(0, imported->main()->size());
    EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(75, 50).alpha(), 0);
}

// A trim path cuts what its stroke paints, each path alike, and leaves the shape's fill whole.
TEST(RiveBuilder, TrimPathCutsItsStrokeOnly)
{
    // The trim path's parent is object 8, the stroke, so the fill, object 6, is out of its reach.
    // The rectangle's outline and the line are each 80 long. Trimmed as one path of 160, half
    // would cover one of them whole and leave the other bare; trimmed alike, each keeps its own
    // first half.
    auto imported = test::import_rive(test::rive_file({
        artboard(QStringLiteral("board"), 100, 100),
        child(TypeId::Shape, 0),
        child(TypeId::Rectangle, 1, {{"x", 50}, {"y", 20}, {"width", 20}, {"height", 20}}),
        child(TypeId::PointsPath, 1),
        child(TypeId::StraightVertex, 3, {{"x", 10}, {"y", 60}}),
        child(TypeId::StraightVertex, 3, {{"x", 90}, {"y", 60}}),
        child(TypeId::Fill, 1),
        child(TypeId::SolidColor, 6, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::Stroke, 1, {{"thickness", 4}}),
        child(TypeId::SolidColor, 8, {{"colorValue", QColor(Qt::blue)}}),
        child(TypeId::TrimPath, 8, {{"start", 0}, {"end", 0.5}, {"modeValue", uint_value(2)}}),
    }));
    ASSERT_TRUE(imported->ok);
    const QImage image = imported->main()->render_image(0, imported->main()->size());
    // The fill is whole on both sides of the rectangle.
    EXPECT_EQ(image.pixelColor(45, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(55, 20), QColor(Qt::red));
    // The line is stroked along its first half only.
    EXPECT_EQ(image.pixelColor(30, 60), QColor(Qt::blue));
    // The line runs from 10 to 90, so its first half ends at 50: 30 is stroked and 70 is not.
    EXPECT_EQ(image.pixelColor(70, 60).alpha(), 0);
    // The rectangle's outline is cut too: half of it keeps the stroke.
    int stroked = 0;
    // These are the middles of the four sides of the rectangle, which spans 40 to 60 across and 10
    // to 30 down. Half of the outline is two whole sides when it starts at a corner, so two
    // middles are stroked whichever corner that is and whichever way it runs.
    for ( QPoint at : {QPoint(50, 10), QPoint(60, 20), QPoint(50, 30), QPoint(40, 20)} )
        stroked += image.pixelColor(at) == QColor(Qt::blue);
    EXPECT_EQ(stroked, 2);
}

// Rive draws its first drawable on top and the model its last; paints keep their order.
TEST(RiveBuilder, DrawablesReverseAndPaintsKeepTheirOrder)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Shape, 0),
        child(TypeId::Rectangle, 1, {{"name", "rect"}}),
        child(TypeId::Fill, 1, {{"name", "fill"}}),
        child(TypeId::Ellipse, 1, {{"name", "ellipse"}}),
        child(TypeId::Stroke, 1, {{"name", "stroke"}}),
    }));
    auto layer = shape_at<model::Layer>(imported->artboard(), 0);
    ASSERT_TRUE(layer);
    QStringList names;
    for ( int i = 0; i < layer->shapes.size(); i++ )
        names.push_back(layer->shapes[i]->name.get());
    // The paints come first, in the file's order, and the two paths follow reversed. Reversing the
    // whole list would give stroke, ellipse, fill, rect and so swap the paints as well.
    EXPECT_EQ(names, QStringList({"fill", "stroke", "ellipse", "rect"}));
}

TEST(RiveBuilder, TriangleAndMirroredVertex)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Triangle, 0, {{"width", 10}, {"height", 20}}),
        child(TypeId::PointsPath, 0, {{"isClosed", true}}),
        child(TypeId::CubicMirroredVertex, 2, {{"x", 10}, {"y", 0}, {"distance", 5}, {"rotation", 0}}),
    }));
    // The points path is written last, so its group comes first.
    auto path_group = shape_at(imported->artboard(), 0);
    auto triangle_group = shape_at(imported->artboard(), 1);
    ASSERT_TRUE(path_group && triangle_group);
    const math::bezier::Bezier triangle = shape_at<model::Path>(triangle_group, 0)->shape.get();
    ASSERT_EQ(triangle.size(), 3);
    // The 10 x 20 triangle is drawn about its centre: its base runs from -5 to 5 at y 10, and its
    // tip is at -10, up being negative.
    EXPECT_EQ(triangle[0].pos, QPointF(-5, 10));
    EXPECT_EQ(triangle[1].pos, QPointF(0, -10));
    EXPECT_EQ(triangle[2].pos, QPointF(5, 10));
    EXPECT_TRUE(triangle.closed());

    const math::bezier::Bezier path = shape_at<model::Path>(path_group, 0)->shape.get();
    ASSERT_EQ(path.size(), 1);
    // Tangents are stored as points, not as offsets from the vertex. A distance of 5 at rotation 0
    // puts the outgoing one at 10 + 5 and the mirrored one at 10 - 5.
    EXPECT_EQ(path[0].tan_in, QPointF(5, 0));
    EXPECT_EQ(path[0].tan_out, QPointF(15, 0));
    EXPECT_EQ(path[0].type, math::bezier::Symmetrical);
}

TEST(RiveBuilder, StarIsScaledToItsBox)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Star, 0, {{"innerRadius", 0.25}, {"width", 50}, {"height", 100}}),
    }));
    auto group = shape_at(imported->artboard(), 0);
    // The star is taken from the end of its group, so whatever comes before it there does not
    // matter.
    auto star = shape_at<model::PolyStar>(group, group->shapes.size() - 1);
    ASSERT_TRUE(star);
    // The model's star has one outer radius, so the uneven box is made by scaling. The outer
    // radius is the box's height, 100, and the inner one is 0.25 of that. Such a star is 200
    // across, and the scale of 0.25 by 0.5 brings it down to the box's 50 x 100.
    EXPECT_FLOAT_EQ(star->inner_radius.get(), 25);
    EXPECT_FLOAT_EQ(star->outer_radius.get(), 100);
    EXPECT_EQ(group->transform->scale.get(), QVector2D(0.25, 0.5));
}

TEST(RiveBuilder, ImageAssetSizeAndImageAnchor)
{
    // The asset stands before the artboard and takes no object id: assetId 0 counts among the
    // assets, while the image's parent 0 is the artboard.
    auto imported = test::import_rive(test::rive_file({
        {TypeId::ImageAsset, {{"width", 10.9}, {"height", 7}}},
        artboard(),
        child(TypeId::Image, 0, {{"assetId", uint_value(0)}}),
    }));
    ASSERT_EQ(imported->document->assets()->images->values.size(), 1);
    model::Bitmap* bitmap = imported->document->assets()->images->values[0];
    // A bitmap's size is cut to whole pixels, 10.9 to 10, where the size of an artboard's layer is
    // rounded.
    EXPECT_EQ(bitmap->width.get(), 10);
    EXPECT_EQ(bitmap->height.get(), 7);
    auto image = shape_at<model::Image>(imported->artboard(), 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image.get(), bitmap);
    // The anchor is the middle of the bitmap, taken from the cut width: 10 / 2 and 7 / 2. The
    // height is halved without rounding.
    EXPECT_EQ(image->transform->anchor_point.get(), QPointF(5, 3.5));
}

// Indices into the artboards and assets come from the file.
// Rive draws an image with its opacity, and not at all when its drawable flags hide it.
TEST(RiveBuilder, ImageTakesItsOpacityAndHiddenFlag)
{
    const struct
    {
        QVariantMap values;
        bool visible;
        double opacity;
    } cases[] = {
        {{}, true, 1},
        {{{"drawableFlags", uint_value(1)}}, false, 1},
        {{{"opacity", 0.25}}, true, 0.25},
    };
    for ( const auto& c : cases )
    {
        QVariantMap values = c.values;
        // Each case needs the asset, or the image would have nothing to show; the map is copied
        // first because the cases are const.
        values["assetId"] = uint_value(0);
        auto imported = test::import_rive(test::rive_file({
            {TypeId::ImageAsset, {{"width", 10}, {"height", 10}}},
            artboard(),
            child(TypeId::Image, 0, values),
        }));
        model::Image* image = shape_at<model::Image>(imported->artboard(), 0);
        double opacity = 1;
        // The opacity is read from a group around the image. When there is no such group the image
        // stands directly in the artboard, was already found above, and counts as fully opaque.
        // When there is one, the cast above gave null and the image is looked up again inside the
        // group.
        if ( auto group = shape_at(imported->artboard(), 0) )
        {
            opacity = group->opacity.get();
            image = shape_at<model::Image>(group, 0);
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->visible.get(), c.visible);
        EXPECT_FLOAT_EQ(opacity, c.opacity);
    }
}

TEST(RiveBuilder, IndicesPastTheEndAreRefused)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::NestedArtboard, 0, {{"artboardId", uint_value(7)}}),
        child(TypeId::Image, 0, {{"assetId", uint_value(3)}}),
    }));
    ASSERT_TRUE(imported->ok);
    ASSERT_EQ(imported->artboard()->shapes.size(), 2);
    // Both objects are kept, with an empty reference, so the others keep their places. The nested
    // artboard was written first and is therefore at index 1.
    EXPECT_FALSE(shape_at<model::PreCompLayer>(imported->artboard(), 1)->composition.get());
    EXPECT_FALSE(shape_at<model::Image>(imported->artboard(), 0)->image.get());
    EXPECT_TRUE(imported->warnings.contains("Nested artboard 7 does not exist"));
}

TEST(RiveBuilder, NestedArtboardsThatShowEachOtherAreRefused)
{
    auto imported = test::import_rive(test::rive_file({
        artboard("a"),
        child(TypeId::NestedArtboard, 0, {{"artboardId", uint_value(1)}}),
        artboard("b"),
        child(TypeId::NestedArtboard, 0, {{"artboardId", uint_value(0)}}),
        child(TypeId::NestedArtboard, 0, {{"artboardId", uint_value(1)}}),
    }));
    ASSERT_TRUE(imported->ok);
    auto a = shape_at<model::PreCompLayer>(imported->composition(1), 0);
    // The first link, from a to b, closes no loop yet and is kept. Both of b's are refused: one
    // leads back to b through a, the other shows b directly.
    EXPECT_EQ(a->composition.get(), imported->composition(2));
    for ( int i = 0; i < 2; i++ )
        EXPECT_FALSE(shape_at<model::PreCompLayer>(imported->composition(2), i)->composition.get());
    // Counted, not just looked for: each refused link is reported a single time.
    EXPECT_EQ(imported->warnings.count("Nested artboard 0 would show the artboard it is in"), 1);
    EXPECT_EQ(imported->warnings.count("Nested artboard 1 would show the artboard it is in"), 1);
    // Drawing must end.
    imported->main()->render_image(0, QSize(16, 16));
}

/// Artboards drawn to draw @p composition once, itself included.
quint64 drawn_copies(model::Composition* composition, std::map<model::Composition*, quint64>& memo)
{
    // Without the memo the walk would itself take as many steps as there are drawn copies, which
    // doubles with each level. The recursion ends only if no composition shows itself, however
    // indirectly.
    if ( auto it = memo.find(composition); it != memo.end() )
        return it->second;
    quint64 copies = 1;
    // A nested artboard that was refused or left out is still a layer but has no composition, so
    // it adds nothing.
    for ( model::PreCompLayer* layer : composition->document()->comp_graph().layers(composition) )
        if ( layer->composition.get() )
            copies += drawn_copies(layer->composition.get(), memo);
    return memo[composition] = copies;
}

TEST(RiveBuilder, NestedCopiesAreBounded)
{
    // Each artboard nests the one before it twice: the last would draw 2^40 artboards.
    std::vector<RiveRecord> records{artboard("0"), child(TypeId::Ellipse, 0, {{"width", 10}, {"height", 10}})};
    // Complete, artboard i would draw 2^(i + 1) - 1 artboards: 1 for the first, then 1 + 2 * 1 =
    // 3, then 1 + 2 * 3 = 7.
    for ( quint64 i = 1; i < 40; i++ )
    {
        records.push_back(artboard(QString::number(i)));
        for ( int copy = 0; copy < 2; copy++ )
            records.push_back(child(TypeId::NestedArtboard, 0, {{"artboardId", uint_value(i - 1)}}));
    }
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);

    std::map<model::Composition*, quint64> memo;
    // The bound covers the whole picture, so it is measured from the main composition, which shows
    // all the artboards it keeps and counts itself as one.
    ASSERT_LE(drawn_copies(imported->main(), memo), 10000u);
    // Artboards well below the bound keep both copies, 2^13 - 1 artboards for the last of them.
    for ( int i = 1; i < 13; i++ )
        EXPECT_EQ(drawn_copies(imported->composition(i + 1), memo), (quint64(1) << (i + 1)) - 1) << i;
    // Artboard 12 draws 8191, within the bound. Two of those would make 16383 for artboard 13, so
    // it keeps one copy and draws 8192.
    EXPECT_TRUE(imported->warnings.contains(
        "Artboard 13 leaves out 1 of its nested artboards, which would draw more than 10000 artboards"));
    // Artboards 0 to 11 draw 8178 together, 8179 with the main composition. Adding the 8191 of
    // artboard 12 would pass 10000, and each one after it draws more still, so 12 of the 40 are
    // shown and 28 left out.
    EXPECT_TRUE(imported->warnings.contains(
        "The main composition leaves out 28 of the artboards, which would draw more than 10000 artboards"));
    imported->main()->render_image(0, QSize(16, 16));
}

TEST(RiveBuilder, DeepNestingDoesNotExhaustTheStack)
{
    std::vector<RiveRecord> records{artboard()};
    // The node made in round i has id i + 1 and names object i as its parent, so the records form
    // a single chain 20000 levels deep. The import must succeed and cut the chain at its limit.
    for ( quint64 i = 0; i < 20000; i++ )
        records.push_back(child(TypeId::Node, i));
    auto imported = test::import_rive(test::rive_file(records));
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.contains("Objects nested deeper than 256 levels are left out"));
}

// What Rive draws of a shape's flags and blend mode and of a stroke's ends and corners.
TEST(RiveBuilder, ShapeBlendAndVisibilityAndStrokeStyle)
{
    const struct
    {
        QVariantMap shape;
        QVariantMap stroke;
        model::Group::BlendMode blend;
        // Only a flag value of 1 hides the shape here. The last case sets 8 and stays visible, so
        // the flags have to be tested by bit, not for being non-zero.
        bool visible;
        model::Stroke::Cap cap;
        model::Stroke::Join join;
    } cases[] = {
        {{}, {}, model::Group::Normal, true, model::Stroke::ButtCap, model::Stroke::MiterJoin},
        {{{"blendModeValue", uint_value(24)}}, {{"cap", uint_value(1)}, {"join", uint_value(1)}}, model::Group::Multiply,
         true, model::Stroke::RoundCap, model::Stroke::RoundJoin},
        {{{"blendModeValue", uint_value(14)}, {"drawableFlags", uint_value(1)}}, {{"cap", uint_value(2)}, {"join", uint_value(2)}},
         model::Group::Screen, false, model::Stroke::SquareCap, model::Stroke::BevelJoin},
        {{{"blendModeValue", uint_value(15)}, {"drawableFlags", uint_value(8)}}, {}, model::Group::Overlay, true,
         model::Stroke::ButtCap, model::Stroke::MiterJoin},
    };
    for ( const auto& c : cases )
    {
        auto imported = test::import_rive(test::rive_file({artboard(), child(TypeId::Shape, 0, c.shape),
                                                           child(TypeId::Stroke, 1, c.stroke)}));
        auto layer = shape_at<model::Layer>(imported->artboard(), 0);
        ASSERT_TRUE(layer);
        auto stroke = shape_at<model::Stroke>(layer, 0);
        ASSERT_TRUE(stroke);
        EXPECT_EQ(layer->blend_mode.get(), c.blend);
        EXPECT_EQ(layer->visible.get(), c.visible);
        EXPECT_EQ(stroke->cap.get(), c.cap);
        EXPECT_EQ(stroke->join.get(), c.join);
    }
}

// A stroke its transforms do not affect is as thick in the artboard as its thickness.
TEST(RiveBuilder, StrokeOutsideItsTransformsKeepsItsThickness)
{
    const struct
    {
        // An invalid variant stands for a property left out of the file, which must act like true.
        QVariant affects;
        // A stroke that ignores the transforms is made thicker to undo them. Each scale counts as
        // the square root of its area factor: the node's 0.5 * 0.5 and the shape's 0.25 * 1 both
        // give 0.5, together 0.25, and 4 / 0.25 is 16. The shape's rotation has no effect on this.
        double width;
    } cases[] = {{{}, 4}, {true, 4}, {false, 16}};
    for ( const auto& c : cases )
    {
        QVariantMap stroke{{"thickness", 4}};
        if ( c.affects.isValid() )
            stroke["transformAffectsStroke"] = c.affects;
        auto imported = test::import_rive(test::rive_file({
            artboard(),
            child(TypeId::Node, 0, {{"scaleX", 0.5}, {"scaleY", 0.5}}),
            child(TypeId::Shape, 1, {{"scaleX", 0.25}, {"scaleY", 1}, {"rotation", 1}}),
            child(TypeId::Rectangle, 2, {{"width", 10}, {"height", 10}}),
            child(TypeId::Stroke, 2, stroke),
        }));
        // Node and shape each become a layer, the shape's inside the node's.
        auto layer = shape_at<model::Layer>(shape_at<model::Layer>(imported->artboard(), 0), 0);
        ASSERT_TRUE(layer);
        auto styler = shape_at<model::Stroke>(layer, 0);
        ASSERT_TRUE(styler);
        EXPECT_NEAR(styler->width.get(), c.width, 1e-4);
    }
}

// Draw rules move the drawables under a node next to another drawable, wherever it lies,
// each still where its own parents put it.
TEST(RiveBuilder, DrawRulesMoveDrawablesNextToTheirTarget)
{
    const struct
    {
        bool rules;
        // 0 puts the moved drawables above the target and 1 below it.
        quint64 placement;
        // The colour where both squares overlap. Blue is written first and so lies on top when no
        // rules apply.
        QColor centre;
        // Keys of the rules' target: none at the start, the target later on.
        bool keyed = false;
    } cases[] = {
        {false, 0, Qt::blue},
        {true, 1, Qt::red},
        {true, 0, Qt::blue},
        {true, 1, Qt::blue, true},
    };
    for ( const auto& c : cases )
    {
        // Content lies about the artboard's origin, 20 to the right of its corner.
        RiveRecord board = artboard(QStringLiteral("board"), 100, 100);
        board.values["originX"] = 0.2;
        // Ids: blue's node 1 and shape 2, red's node 6 and shape 7, then the rules 11 and the
        // target 12. Blue is centred at 20 - 10 + 40 = 50 and spans 20 to 80. Red is centred at 20
        // + 10 + 2 * 10 = 50 and, doubled in size, spans 30 to 70. Both are at 50 down as well.
        std::vector<RiveRecord> records{
            board,
            child(TypeId::Node, 0, {{"x", -10}}),
            child(TypeId::Shape, 1, {{"x", 40}, {"y", 50}}),
            child(TypeId::Rectangle, 2, {{"width", 60}, {"height", 60}}),
            child(TypeId::Fill, 2),
            child(TypeId::SolidColor, 4, {{"colorValue", QColor(Qt::blue)}}),
            child(TypeId::Node, 0, {{"x", 10}, {"scaleX", 2}, {"scaleY", 2}}),
            child(TypeId::Shape, 6, {{"x", 10}, {"y", 25}}),
            child(TypeId::Rectangle, 7, {{"width", 20}, {"height", 20}}),
            child(TypeId::Fill, 7),
            child(TypeId::SolidColor, 9, {{"colorValue", QColor(Qt::red)}}),
        };
        if ( c.rules )
        {
            // The rules hang from node 1, so they move what lies under it, the blue square. Their
            // target names red's shape, which lies under another node with another place and
            // scale.
            records.push_back(child(TypeId::DrawRules, 1, {{"drawTargetId", uint_value(12)}}));
            records.push_back(child(TypeId::DrawTarget, 11, {{"drawableId", uint_value(7)},
                                                             {"placementValue", uint_value(c.placement)}}));
        }
        if ( c.keyed )
        {
            records.push_back(animation(60));
            records.push_back(keyed_object(11));
            records.push_back(keyed_property(121));
            // The key at frame 0 overrides the target the rules name themselves. With none at the
            // start blue is not moved, and the last case shows blue although its placement is
            // below.
            records.push_back({TypeId::KeyFrameId, {{"frame", uint_value(0)}, {"value", uint_value(0)}}});
            records.push_back({TypeId::KeyFrameId, {{"frame", uint_value(30)}, {"value", uint_value(12)}}});
        }
        auto imported = test::import_rive(test::rive_file(records));
        ASSERT_TRUE(imported->ok);
        const QImage image = imported->main()->render_image(0, imported->main()->size());
        EXPECT_EQ(image.pixelColor(50, 50), c.centre) << c.rules << c.placement << c.keyed;
        // The moved square keeps its place: it still reaches from 20 to 80.
        EXPECT_EQ(image.pixelColor(25, 50), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(75, 75), QColor(Qt::blue));
        EXPECT_EQ(image.pixelColor(85, 50).alpha(), 0);
    }
}

// A drawable may be moved next to one that is moved itself: it follows it there.
TEST(RiveBuilder, DrawRulesFollowAMovedTarget)
{
    std::vector<RiveRecord> records{artboard(QStringLiteral("board"), 100, 100)};
    for ( const auto& [size, colour] : {std::pair{80, QColor(Qt::gray)}, {40, QColor(Qt::blue)}, {60, QColor(Qt::red)}} )
    {
        // The artboard is record 0, so the size of the list before a shape is added is that
        // shape's id. Each square takes four records, which makes the shapes 1, 5 and 9.
        const quint64 shape = records.size();
        records.push_back(child(TypeId::Shape, 0, {{"x", 50}, {"y", 50}}));
        records.push_back(child(TypeId::Rectangle, shape, {{"width", size}, {"height", size}}));
        records.push_back(child(TypeId::Fill, shape));
        records.push_back(child(TypeId::SolidColor, shape + 2, {{"colorValue", colour}}));
    }
    // Blue goes above grey, red below blue.
    records.push_back(child(TypeId::DrawRules, 5, {{"drawTargetId", uint_value(14)}}));
    records.push_back(child(TypeId::DrawTarget, 13, {{"drawableId", uint_value(1)}}));
    records.push_back(child(TypeId::DrawRules, 9, {{"drawTargetId", uint_value(16)}}));
    records.push_back(child(TypeId::DrawTarget, 15, {{"drawableId", uint_value(5)}, {"placementValue", uint_value(1)}}));
    auto imported = test::import_rive(test::rive_file(records));
    const QImage image = imported->main()->render_image(0, imported->main()->size());
    // Grey spans 10 to 90, red 20 to 80 and blue 30 to 70. Grey is written first and would hide
    // the other two. These three points show blue on red on grey, which needs red to go below
    // blue's new place above grey; below its old place, red would still be hidden.
    EXPECT_EQ(image.pixelColor(50, 50), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(50, 25), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 15), QColor(Qt::gray));
}

// A draw rule switching targets over time keeps the file's own order, said once, not per key.
TEST(RiveBuilder, KeyedDrawOrderIsReportedOnce)
{
    std::vector<RiveRecord> records{artboard(QStringLiteral("board"), 100, 100)};
    for ( const QColor& colour : {QColor(Qt::gray), QColor(Qt::blue)} )
    {
        const quint64 shape = records.size();
        records.push_back(child(TypeId::Shape, 0, {{"x", 50}, {"y", 50}}));
        records.push_back(child(TypeId::Rectangle, shape, {{"width", 40}, {"height", 40}}));
        records.push_back(child(TypeId::Fill, shape));
        records.push_back(child(TypeId::SolidColor, shape + 2, {{"colorValue", colour}}));
    }
    // Blue goes above grey, then would switch at frames 5 and 8.
    records.push_back(child(TypeId::DrawRules, 5, {{"drawTargetId", uint_value(10)}}));
    records.push_back(child(TypeId::DrawTarget, 9, {{"drawableId", uint_value(1)}}));
    records.push_back(animation(10));
    // Keyed twice, as a file keying several rules is: still said once.
    for ( int keyed = 0; keyed < 2; keyed++ )
    {
        // Object 9 is the draw rules, and the value of both keys is 10, their target.
        records.push_back(keyed_object(9));
        records.push_back(keyed_property(121));
        for ( quint64 frame : {5, 8} )
            records.push_back({TypeId::KeyFrameId, {{"frame", uint_value(frame)}, {"value", uint_value(10)}}});
    }
    auto imported = test::import_rive(test::rive_file(records));
    // Compared with the whole list, so a second copy of the warning, or any other warning, fails.
    EXPECT_EQ(imported->warnings, QStringList{"Keys of the draw order are not imported: it stays as the file sets it"});
    // The squares cover each other exactly and grey is written first, so blue shows only because
    // the rules' own target still applies.
    EXPECT_EQ(imported->main()->render_image(0, imported->main()->size()).pixelColor(50, 50), QColor(Qt::blue));
}

TEST(RiveBuilder, LinkedCornerRadiiAreTheTopLeftOne)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Rectangle, 0, {{"cornerRadiusTL", 8}}),
        child(TypeId::Rectangle, 0, {{"linkCornerRadius", false}, {"cornerRadiusTL", 4}, {"cornerRadiusTR", 8}}),
    }));
    auto rect = [&](int index) { return shape_at<model::Rect>(shape_at(imported->artboard(), index), 0); };
    // The first rectangle says nothing of linking, which counts as linked: its top left 8 serves
    // for all corners.
    EXPECT_FLOAT_EQ(rect(1)->rounded.get(), 8);
    // The model's rectangle has one radius, so unlinked corners are averaged, those left out
    // counting as 0: (4 + 8 + 0 + 0) / 4 = 3.
    EXPECT_FLOAT_EQ(rect(0)->rounded.get(), 3);
}

TEST(RiveBuilder, RotationIsInRadians)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0, {{"rotation", M_PI / 2}}),
        animation(10),
        keyed_object(1),
        keyed_property(15),
        keyframe(0, 0.0),
        keyframe(10, M_PI),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    ASSERT_EQ(layer->transform->rotation.keyframe_count(), 2);
    // The model keeps degrees, so keyed values have to be converted just as the still one is: pi
    // becomes 180. Halfway the value is 90, as the keys written by keyframe() run straight.
    EXPECT_NEAR(layer->transform->rotation.keyframe(1)->value().toDouble(), 180, 1e-3);
    EXPECT_NEAR(layer->transform->rotation.get_at(5), 90, 1e-3);
}

// A path is a node: its own place and turn apply to its vertices.
TEST(RiveBuilder, PointPathKeepsItsTransform)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::PointsPath, 0, {{"x", 50}, {"opacity", 0.5}}),
        child(TypeId::StraightVertex, 1, {{"x", 1}, {"y", 2}}),
    }));
    auto group = shape_at(imported->artboard(), 0);
    ASSERT_TRUE(group);
    // The place and opacity go to the group around the path, and the vertex keeps its own
    // coordinates. Moving the vertices as well would apply the place twice.
    EXPECT_EQ(group->transform->position.get(), QPointF(50, 0));
    EXPECT_FLOAT_EQ(group->opacity.get(), 0.5);
    EXPECT_EQ(shape_at<model::Path>(group, 0)->shape.get()[0].pos, QPointF(1, 2));
}

// A straight vertex with a radius is a corner rounded by a circular arc on its two edges.
TEST(RiveBuilder, VertexRadiusRoundsItsCorner)
{
    const struct
    {
        double radius;
        QPointF start;
        QPointF end;
    } cases[] = {
        {10, {90, 0}, {100, 10}},
        // An edge gives up at most half its length.
        {80, {50, 0}, {100, 50}},
    };
    for ( const auto& c : cases )
    {
        auto imported = test::import_rive(test::rive_file({
            artboard(),
            child(TypeId::PointsPath, 0, {{"isClosed", true}}),
            child(TypeId::StraightVertex, 1, {{"x", 0}, {"y", 0}}),
            child(TypeId::StraightVertex, 1, {{"x", 100}, {"y", 0}, {"radius", c.radius}}),
            child(TypeId::StraightVertex, 1, {{"x", 100}, {"y", 100}}),
            child(TypeId::StraightVertex, 1, {{"x", 0}, {"y", 100}}),
        }));
        const math::bezier::Bezier bezier = shape_at<model::Path>(shape_at(imported->artboard(), 0), 0)->shape.get();
        // The rounded corner becomes two points, the start and the end of its arc, so four
        // vertices give five.
        ASSERT_EQ(bezier.size(), 5);
        // The usual cubic approximation of a quarter circle has handles about 0.552 times the
        // radius long. The radius is read off the expected points: for the first case it is 10, so
        // the handles are about 5.52 long and the outgoing one ends at x 95.52.
        const double handle = 4.0 / 3.0 * std::tan(M_PI / 8) * (c.end.y() - c.start.y());
        EXPECT_EQ(bezier[1].pos, c.start);
        EXPECT_EQ(bezier[2].pos, c.end);
        EXPECT_NEAR(bezier[1].tan_out.x(), c.start.x() + handle, 1e-4);
        EXPECT_NEAR(bezier[2].tan_in.y(), c.end.y() - handle, 1e-4);
        EXPECT_EQ(bezier[3].pos, QPointF(100, 100));
    }
}

TEST(RiveBuilder, PartlyKeyedPointKeepsTheStaticHalf)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0, {{"x", 1}, {"y", 7}}),
        animation(10),
        keyed_object(1),
        keyed_property(13),
        keyframe(0, 0.0),
        keyframe(10, 100.0),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    ASSERT_EQ(layer->transform->position.keyframe_count(), 2);
    // Only x has keys. Each joined key takes its y from the still 7, while the still x of 1 gives
    // way to the keys, as the position at frame 0 shows.
    EXPECT_EQ(layer->transform->position.keyframe(1)->value().toPointF(), QPointF(100, 7));
    EXPECT_EQ(layer->transform->position.get_at(0), QPointF(0, 7));
}

TEST(RiveBuilder, SingleKeyHoldsItsValue)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0, {{"opacity", 1}}),
        animation(10),
        keyed_object(1),
        keyed_property(18),
        keyframe(5, 0.2),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    // One key makes no movement: its value replaces the still opacity of 1, and the property is
    // left without keyframes.
    EXPECT_FLOAT_EQ(layer->opacity.get(), 0.2f);
    EXPECT_EQ(layer->opacity.keyframe_count(), 0);
}

// Rive leaves a value at its default out of the file: a number key without a value is 0;
// a value of the wrong kind is skipped.
TEST(RiveBuilder, KeyWithoutAValueIsZeroAndOneOfTheWrongKindIsSkipped)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0),
        animation(10),
        keyed_object(1),
        keyed_property(18),
        keyframe(0, 0.5),
        keyframe(5, QVariant()),
        keyframe(8, QColor(Qt::red)),
        keyframe(10, 1.0),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    // Of the four keys the colour at frame 8 is dropped. The key without a value counts as 0, so
    // the opacity runs from 0 at frame 5 to 1 at frame 10 and is 0.5 at 7.5; a leftover stop at
    // frame 8 would bend that stretch.
    ASSERT_EQ(layer->opacity.keyframe_count(), 3);
    EXPECT_FLOAT_EQ(layer->opacity.get_at(5), 0);
    EXPECT_FLOAT_EQ(layer->opacity.get_at(7.5), 0.5f);
    EXPECT_TRUE(imported->warnings.contains("Keyframe at frame 8 of opacity has no usable value"));
}

// Rive keys hold unless they say otherwise, and ease along the curve object their id names; an
// animation without a length is Rive's default 60 frames at 60 per second.
TEST(RiveBuilder, KeysHoldOrEaseAlongTheirCurve)
{
    // Unlike keyframe(), this writes an interpolation only when the caller gives one, so the kind
    // can be left out of the record.
    auto key = [](double frame, double value, QVariantMap more) {
        more["frame"] = uint_value(quint64(frame));
        more["value"] = value;
        return RiveRecord{TypeId::KeyFrameDouble, more};
    };
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0),
        {TypeId::CubicInterpolator, {{"x1", 0}, {"y1", 1}, {"x2", 0}, {"y2", 1}}},
        {TypeId::LinearAnimation, {{"name", "anim"}}},
        keyed_object(1),
        keyed_property(18),
        key(0, 0, {{"interpolationType", uint_value(2)}, {"interpolatorId", uint_value(2)}}),
        key(10, 1, {}),
        keyed_property(15),
        key(0, 0, {}),
        key(10, 1, {}),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    ASSERT_TRUE(layer);
    // This curve rises steeply: halfway in time it has reached about 0.99. A straight run would
    // give 0.5 and a held key 0.
    EXPECT_GT(layer->opacity.get_at(5), 0.95f);
    EXPECT_LT(layer->opacity.get_at(5), 1.f);
    // The rotation's keys name no kind and hold, so it is still 0 at frame 5 and jumps to one
    // radian at frame 10.
    EXPECT_FLOAT_EQ(layer->transform->rotation.get_at(5), 0);
    EXPECT_NEAR(layer->transform->rotation.get_at(10), 180 / M_PI, 1e-3);
    EXPECT_EQ(imported->main()->animation->last_frame.get(), 60);
    EXPECT_EQ(imported->main()->fps.get(), 60);
}

namespace {

// A curve takes an id like any other object of its artboard, and keys refer to it by that id.
RiveRecord curve(double x1, double y1, double x2, double y2)
{
    return {TypeId::CubicInterpolator, {{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}}};
}

/// A number key of the kind and curve in @p easing.
RiveRecord eased_key(double frame, double value, QVariantMap easing = {})
{
    // The map is taken by value, so the caller's easing is left as it was. With no easing the
    // record names no kind of interpolation, which is read as a hold.
    easing["frame"] = uint_value(quint64(frame));
    easing["value"] = value;
    return {TypeId::KeyFrameDouble, easing};
}

QVariantMap cubic(quint64 curve_id)
{
    return {{"interpolationType", uint_value(2)}, {"interpolatorId", uint_value(curve_id)}};
}

// The transition expected from curve(0.42, 0, 1, 1); the numbers here and in the tests that write
// that curve have to agree.
const model::KeyframeTransition ease_in(QPointF(0.42, 0), QPointF(1, 1));

void expect_handles(const model::KeyframeTransition& actual, const model::KeyframeTransition& expected)
{
    // The flag is compared because handles alone do not tell the kinds apart: the held transition
    // used below has the handles of a straight line, (0, 0) and (1, 1).
    EXPECT_EQ(actual.hold(), expected.hold());
    EXPECT_NEAR(actual.before().x(), expected.before().x(), 1e-6);
    EXPECT_NEAR(actual.before().y(), expected.before().y(), 1e-6);
    EXPECT_NEAR(actual.after().x(), expected.after().x(), 1e-6);
    EXPECT_NEAR(actual.after().y(), expected.after().y(), 1e-6);
}

} // namespace

// Each kind of key leaves its key as Rive plays it: a hold keeps the value up to the next key,
// a straight key runs straight, a cubic one eases along the curve object its id names, whose
// handles left out are an ease's; without a curve the runtime runs straight.
TEST(RiveBuilder, KeyKindsMoveAsRivePlaysThem)
{
    const model::KeyframeTransition held(QPointF(0, 0), QPointF(1, 1), true);
    const model::KeyframeTransition ease(QPointF(0.42, 0), QPointF(0.58, 1));
    const model::KeyframeTransition straight;
    const struct
    {
        const char* name;
        QVariantMap easing;
        model::KeyframeTransition expected;
        // Empty when no particular warning is looked for; others are not ruled out then.
        QString warning;
    } cases[] = {
        {"kind left out", {}, held, {}},
        {"hold", {{"interpolationType", uint_value(0)}}, held, {}},
        {"linear", {{"interpolationType", uint_value(1)}}, straight, {}},
        {"cubic", cubic(2), ease_in, {}},
        {"cubic with its handles left out", cubic(3), ease, {}},
        {"cubic without a curve", {{"interpolationType", uint_value(2)}}, straight, {}},
        {"cubic naming a node", cubic(1), straight, "Keyframe at frame 0 names no interpolation curve with id 1"},
    };
    for ( const auto& c : cases )
    {
        // The node is object 1, the ease-in curve 2 and the curve without handles 3. An id of 1
        // therefore exists but is no curve, and that key runs straight with a warning.
        auto imported = test::import_rive(test::rive_file({
            artboard(),
            child(TypeId::Node, 0),
            curve(0.42, 0, 1, 1),
            {TypeId::CubicInterpolator, {}},
            animation(10),
            keyed_object(1),
            keyed_property(18),
            eased_key(0, 0, c.easing),
            eased_key(10, 1),
        }));
        auto layer = shape_at(imported->artboard(), 0);
        ASSERT_TRUE(layer) << c.name;
        ASSERT_EQ(layer->opacity.keyframe_count(), 2) << c.name;
        SCOPED_TRACE(c.name);
        expect_handles(layer->opacity.keyframe(0)->transition(), c.expected);
        // Read a quarter of the way, not halfway: a symmetrical ease passes through 0.5 in the
        // middle, just as a straight run does, and the two could not be told apart there.
        EXPECT_NEAR(layer->opacity.get_at(2.5), c.expected.lerp_factor(0.25), 1e-5);
        EXPECT_FLOAT_EQ(layer->opacity.get_at(10), 1);
        if ( !c.warning.isEmpty() )
        {
            EXPECT_TRUE(imported->warnings.contains(c.warning)) << imported->warnings.join('\n').toStdString();
        }
    }
}

// A node's x and y join into one position: eased alike, its keys take their curve; eased apart
// (x holding while y eases) no one curve stands for both, and it follows each on every frame.
TEST(RiveBuilder, JoinedPositionFollowsTheEasingOfEachHalf)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0),
        child(TypeId::Node, 0),
        curve(0.42, 0, 1, 1),
        animation(10),
        keyed_object(1),
        keyed_property(13),
        eased_key(0, 0, cubic(3)),
        eased_key(10, 100),
        keyed_property(14),
        eased_key(0, 0, cubic(3)),
        eased_key(10, 50),
        keyed_object(2),
        keyed_property(13),
        eased_key(0, 0),
        eased_key(10, 100),
        keyed_property(14),
        eased_key(0, 0, cubic(3)),
        eased_key(10, 50),
    }));
    // Rive draws its first drawable on top, the model its last.
    auto alike = shape_at(imported->artboard(), 1);
    auto apart = shape_at(imported->artboard(), 0);
    ASSERT_TRUE(alike && apart);

    const auto& position = alike->transform->position;
    // Both halves have keys at the same frames with the same curve, so two joined keys are enough
    // and the curve is carried over whole.
    ASSERT_EQ(position.keyframe_count(), 2);
    expect_handles(position.keyframe(0)->transition(), ease_in);
    const double factor = ease_in.lerp_factor(0.25);
    EXPECT_NEAR(position.get_at(2.5).x(), 100 * factor, 1e-3);
    EXPECT_NEAR(position.get_at(2.5).y(), 50 * factor, 1e-3);

    const auto& held = apart->transform->position;
    // Keys at the two ends alone could not show x standing still while y eases. The frames between
    // are sampled to show that x stays at 0 up to the last key, where it jumps to 100.
    for ( double frame : {2.0, 5.0, 9.0} )
    {
        EXPECT_NEAR(held.get_at(frame).x(), 0, 1e-3) << frame;
        EXPECT_NEAR(held.get_at(frame).y(), 50 * ease_in.lerp_factor(frame / 10), 1e-3) << frame;
    }
    EXPECT_EQ(held.get_at(10), QPointF(100, 50));
}

// A path's vertices ease along their keys' curves, and so does the path.
TEST(RiveBuilder, VertexKeysEaseAlongTheirCurve)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::PointsPath, 0),
        child(TypeId::StraightVertex, 1, {{"x", 0}, {"y", 0}}),
        child(TypeId::StraightVertex, 1, {{"x", 10}, {"y", 0}}),
        curve(0.42, 0, 1, 1),
        animation(10),
        keyed_object(3),
        keyed_property(24),
        eased_key(0, 10, cubic(4)),
        eased_key(10, 110),
    }));
    auto path = shape_at<model::Path>(shape_at(imported->artboard(), 0), 0);
    ASSERT_TRUE(path);
    // The path's shape is animated as one value, so the keys of a single vertex, object 3, become
    // keys of the whole shape, and the other vertex is repeated in each.
    ASSERT_EQ(path->shape.keyframe_count(), 2);
    expect_handles(path->shape.keyframe(0)->transition(), ease_in);
    const math::bezier::Bezier middle = path->shape.get_at(2.5);
    ASSERT_EQ(middle.size(), 2);
    EXPECT_NEAR(middle[1].pos.x(), 10 + 100 * ease_in.lerp_factor(0.25), 1e-3);
}

// The model has one timeline per composition: a second animation's keys would mix in.
TEST(RiveBuilder, OnlyTheFirstAnimationIsImported)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Node, 0),
        animation(10, 30, "first"),
        keyed_object(1),
        keyed_property(18),
        keyframe(0, 0.0),
        keyframe(10, 1.0),
        animation(90, 60, "second"),
        keyed_object(1),
        keyed_property(18),
        keyframe(0, 1.0),
        keyframe(5, 0.0),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    // The second animation's key at frame 5 would make a third keyframe here, and its values run
    // the other way.
    ASSERT_EQ(layer->opacity.keyframe_count(), 2);
    EXPECT_FLOAT_EQ(layer->opacity.get_at(10), 1.f);
    EXPECT_TRUE(imported->warnings.contains("Only the first animation of an artboard is imported: \"second\" is left out"));
    // Its rate and length are the file's.
    EXPECT_FLOAT_EQ(imported->artboard()->fps.get(), 30);
    EXPECT_FLOAT_EQ(imported->main()->fps.get(), 30);
    EXPECT_FLOAT_EQ(imported->main()->animation->last_frame.get(), 10);
}

// An animation whose work area is on plays that stretch alone; one whose area is off plays all of it.
TEST(RiveBuilder, WorkAreaIsTheRangePlayed)
{
    // The duration is 180 in each case, so a last frame of 180 means that the work area was not
    // used.
    auto work_area = [](bool enabled, quint64 start, quint64 end) {
        return RiveRecord{TypeId::LinearAnimation, {{"duration", uint_value(180)}, {"workStart", uint_value(start)},
                                                    {"workEnd", uint_value(end)}, {"enableWorkArea", enabled}}};
    };
    const struct
    {
        RiveRecord animation;
        float first, last;
    } cases[] = {
        {work_area(true, 30, 90), 30, 90},
        {work_area(false, 30, 90), 0, 180},
        // An empty or reversed area is no area.
        {work_area(true, 90, 30), 0, 180},
    };
    for ( const auto& c : cases )
    {
        auto imported = test::import_rive(test::rive_file({artboard(), c.animation}));
        // The range has to reach the main composition as well as the artboard's own, since the
        // main one is what plays.
        for ( model::Composition* composition : {imported->main(), imported->artboard()} )
        {
            EXPECT_FLOAT_EQ(composition->animation->first_frame.get(), c.first);
            EXPECT_FLOAT_EQ(composition->animation->last_frame.get(), c.last);
        }
    }
}

TEST(RiveBuilder, MainLengthIsTheLongestArtboard)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(), animation(60),
        artboard(), animation(90),
        artboard(), child(TypeId::Node, 0), animation(0), keyed_object(1), keyed_property(18),
        keyframe(0, 0.0), keyframe(40, 1.0),
    }));
    // The third artboard's animation has a duration of 0 but a key at frame 40, which gives its
    // length. The main composition takes the longest of 60, 90 and 40. Ids start again in each
    // artboard, so the third one's node is object 1.
    EXPECT_FLOAT_EQ(imported->main()->animation->last_frame.get(), 90);
    EXPECT_FLOAT_EQ(imported->composition(3)->animation->last_frame.get(), 40);
}

TEST(RiveBuilder, SolidColourKeysAndDefaults)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Shape, 0),
        child(TypeId::Fill, 1),
        child(TypeId::SolidColor, 2),
        child(TypeId::Stroke, 1),
        child(TypeId::SolidColor, 4, {{"colorValue", QColor(Qt::red)}}),
        animation(10),
        keyed_object(5),
        keyed_property(37),
        keyframe(0, QColor(Qt::red)),
        keyframe(10, QColor(Qt::blue)),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    // A solid colour without a value gets this grey, not black.
    EXPECT_EQ(shape_at<model::Fill>(layer, 0)->color.get(), QColor(0x74, 0x74, 0x74));
    auto stroke = shape_at<model::Stroke>(layer, 1);
    // The keys belong to object 5, the stroke's colour record, and end up on the stroke itself, as
    // the model has no separate object for a solid colour.
    ASSERT_EQ(stroke->color.keyframe_count(), 2);
    EXPECT_EQ(stroke->color.keyframe(1)->value().value<QColor>(), QColor(Qt::blue));
}

// A gradient's opacity fades the whole paint, as the runtime draws it; it may be keyed.
TEST(RiveBuilder, GradientOpacityFadesItsPaint)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Shape, 0),
        child(TypeId::Fill, 1),
        child(TypeId::LinearGradient, 2, {{"endX", 80}, {"opacity", 0.25}}),
        child(TypeId::GradientStop, 3, {{"position", 0}, {"colorValue", QColor(Qt::black)}}),
        child(TypeId::Fill, 1),
        child(TypeId::LinearGradient, 5, {{"endX", 80}}),
        child(TypeId::GradientStop, 6, {{"position", 1}}),
        animation(10),
        keyed_object(6),
        keyed_property(46),
        keyframe(0, 0.0),
        keyframe(10, 1.0),
    }));
    auto layer = shape_at(imported->artboard(), 0);
    auto still = shape_at<model::Fill>(layer, 0);
    auto keyed = shape_at<model::Fill>(layer, 1);
    // The opacity is put on the fill, not into the colours of the gradient's stops. The still one
    // gets a plain value without keys, and the keyed one, whose gradient is object 6, is halfway
    // at frame 5.
    EXPECT_FLOAT_EQ(still->opacity.get(), 0.25f);
    EXPECT_FALSE(still->opacity.animated());
    ASSERT_EQ(keyed->opacity.keyframe_count(), 2);
    EXPECT_FLOAT_EQ(keyed->opacity.get_at(5), 0.5f);
}

TEST(RiveBuilder, RadialGradientIsCentredOnItsStart)
{
    auto imported = test::import_rive(test::rive_file({
        artboard(),
        child(TypeId::Shape, 0),
        child(TypeId::Fill, 1),
        child(TypeId::RadialGradient, 2, {{"startX", 30}, {"startY", 40}, {"endX", 80}, {"endY", 40}}),
        child(TypeId::GradientStop, 3, {{"position", 0}, {"colorValue", QColor(Qt::yellow)}}),
        // Without a colour: Rive's default, opaque white.
        child(TypeId::GradientStop, 3, {{"position", 1}}),
    }));
    auto fill = shape_at<model::Fill>(shape_at(imported->artboard(), 0), 0);
    // A gradient is an object of its own that the fill refers to; the cast gives null if the fill
    // uses anything else or nothing.
    auto gradient = qobject_cast<model::Gradient*>(fill->use.get());
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->type.get(), model::Gradient::Radial);
    // The highlight lies on the gradient's start, so the colours spread evenly around that point.
    EXPECT_EQ(gradient->highlight.get(), QPointF(30, 40));
    EXPECT_EQ(gradient->end_point.get(), QPointF(80, 40));
    const QGradientStops stops = gradient->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[1].second, QColor(Qt::white));
}
