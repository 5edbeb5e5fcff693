/*
 * Feeds small Lottie documents through the importer and checks the shape model that comes out,
 * together with the warnings and infos gathered on the way. Shape tests hand a JSON array to
 * import_shapes, which wraps it in one shape layer, and read the result back through layer_shapes.
 * The text tests write the whole document themselves, since they need a layer of type 5. Shapes
 * from such an array end up in the reverse of their JSON order, so indexes in the checks run
 * backwards against the snippets. No import is carried over from one test to the next.
 */
#include <gtest/gtest.h>

#include "lottie_import_helpers.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

/// Imports one shape layer holding @p shapes (a JSON array) in a file of @p version.
LottieImport import_shapes(const QString& shapes, const QString& version = "5.7.1")
{
    // Both arguments go into one arg() call, which substitutes in a single pass, so a percent
    // sequence inside the shapes text is not expanded again. The layer name "L" shows up in the
    // locations of reported fields.
    return import_lottie(QString(R"({"v": "%2", "op": 60, "layers": [{"ty": 4, "ind": 1, "nm": "L", "shapes": %1}]})")
                             .arg(shapes, version)
                             .toUtf8());
}

// Works only when the first item of the main composition is a layer, as import_shapes arranges;
// the cast is not checked. The reference points into the imported model, so callers keep the
// import in a local variable while they use it.
model::ShapeListProperty& layer_shapes(const LottieImport& run)
{
    return qobject_cast<model::Layer*>(run.main()->shapes[0])->shapes;
}

const char* rect = R"({"ty": "rc", "p": {"a": 0, "k": [5, 5]}, "s": {"a": 0, "k": [10, 10]}, "r": {"a": 0, "k": 0}})";
// The "r" of 2 selects the even-odd rule, and there is no "nm", so the name of the imported fill
// has to come from the importer.
const char* fill = R"({"ty": "fl", "c": {"a": 0, "k": [1, 0, 0]}, "o": {"a": 0, "k": 100}, "r": 2})";

TEST(LottieImportShapes, ShapesKeepThePaintingOrder)
{
    LottieImport run = import_shapes(QString("[%1, %2]").arg(rect, fill));
    auto& shapes = layer_shapes(run);
    ASSERT_EQ(shapes.size(), 2);
    // The JSON lists the rectangle first and the fill second; the model holds them the other way
    // round, fill at 0 and rectangle at 1.
    auto imported_fill = qobject_cast<model::Fill*>(shapes[0]);
    ASSERT_TRUE(imported_fill);
    EXPECT_TRUE(qobject_cast<model::Rect*>(shapes[1]));
    EXPECT_EQ(imported_fill->color.get(), QColor(255, 0, 0));
    EXPECT_EQ(imported_fill->fill_rule.get(), model::Fill::EvenOdd);
    EXPECT_FALSE(imported_fill->name.get().isEmpty());
    EXPECT_TRUE(run.warnings().isEmpty());
    // An unread key would be listed here, so an empty list shows that the keys of both snippets
    // are known to the importer.
    EXPECT_TRUE(run.infos().isEmpty());
}

// One row of the colour table. The name becomes the suffix of the test name, so it must be unique
// and hold only letters, digits and underscores.
struct ColourCase
{
    const char* name;
    const char* version;
    const char* components;
    QColor expected;
};

class LottieImportColours : public ::testing::TestWithParam<ColourCase>
{};

// Only files older than 4.1.9 give colour components from 0 to 255. A fourth component
// is no alpha: players take the fill's opacity and draw the colour opaque.
TEST_P(LottieImportColours, ReadAsPlayersReadThem)
{
    LottieImport run = import_shapes(
        QString(R"([{"ty": "fl", "c": {"a": 0, "k": %1}, "o": {"a": 0, "k": 100}}])").arg(GetParam().components),
        GetParam().version);
    // QColor equality also compares the colour spec and alpha. toRgb() evens out the spec, and the
    // expected colours are opaque, so a fourth component leaking into alpha fails the comparison.
    EXPECT_EQ(qobject_cast<model::Fill*>(layer_shapes(run)[0])->color.get().toRgb(), GetParam().expected);
}

// The rows sit on both sides of the 4.1.9 limit. Read as fractions, [255, 0, 51] would clamp to
// 255, 0, 255 and miss the expected 51. 4.8.0 has a patch number below 9 yet is newer, and its
// blue of 1 would come out as 1 instead of 255 if taken as a byte. In the last row 1.5 clamps to
// 255 and -0.5 to 0.
INSTANTIATE_TEST_SUITE_P(
    Versions, LottieImportColours,
    ::testing::Values(ColourCase{"bytes_before_4_1_9", "4.1.8", "[255, 0, 51]", QColor(255, 0, 51)},
                      ColourCase{"bytes_of_old_major", "3.9.9", "[0, 255, 0, 255]", QColor(0, 255, 0)},
                      ColourCase{"fractions_from_4_1_9", "4.1.9", "[1, 0, 0]", QColor(255, 0, 0)},
                      ColourCase{"fractions_in_late_4", "4.8.0", "[0, 0, 1]", QColor(0, 0, 255)},
                      ColourCase{"fractions_in_5", "5.7.1", "[1, 0, 0]", QColor(255, 0, 0)},
                      ColourCase{"transparent_fourth_ignored", "5.7.1", "[0, 1, 0, 0]", QColor(0, 255, 0)},
                      ColourCase{"large_fourth_ignored", "5.7.1", "[1, 0, 0, 2]", QColor(255, 0, 0)},
                      ColourCase{"out_of_range_clamped", "5.7.1", "[1.5, -0.5, 0]", QColor(255, 0, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LottieImportShapes, GroupTransformIsTheLastTrItem)
{
    LottieImport run = import_shapes(R"([{"ty": "gr", "nm": "G", "it": [
        {"ty": "tr", "p": {"a": 0, "k": [1, 1]}},
        {"ty": "el", "p": {"a": 0, "k": [0, 0]}, "s": {"a": 0, "k": [4, 4]}},
        {"ty": "fl", "c": {"a": 0, "k": [0, 0, 1]}},
        {"ty": "tr", "p": {"a": 0, "k": [7, 8]}, "o": {"a": 0, "k": 50}}
    ]}])");
    auto group = qobject_cast<model::Group*>(layer_shapes(run)[0]);
    ASSERT_TRUE(group);
    // A cast to Group would accept a subclass as well, so this rules out a Layer.
    EXPECT_FALSE(qobject_cast<model::Layer*>(group));
    EXPECT_EQ(group->transform->position.get(), QPointF(7, 8));
    EXPECT_FLOAT_EQ(group->opacity.get(), 0.5f);
    // Neither "tr" item becomes a shape: the last one sets position and opacity (50 percent gives
    // 0.5), the earlier one only leaves the warning checked below. The ellipse and fill remain, in
    // reversed order.
    ASSERT_EQ(group->shapes.size(), 2);
    EXPECT_TRUE(qobject_cast<model::Fill*>(group->shapes[0]));
    EXPECT_TRUE(qobject_cast<model::Ellipse*>(group->shapes[1]));
    EXPECT_EQ(run.warnings(), QStringList{"Unsupported shape type tr"});
}

TEST(LottieImportShapes, UnknownAndUntypedShapes)
{
    LottieImport run = import_shapes(R"([{"ty": "mm"}, {"ty": "xx", "nm": "X"}, {"ty": 4}])");
    EXPECT_EQ(layer_shapes(run).size(), 0);
    // Items are handled from last to first, so the warning for the numeric "ty" precedes the one
    // for "xx". A type that is not a string counts as missing. "mm" gives neither a shape nor a
    // warning, and a name, where present, prefixes the message.
    EXPECT_EQ(run.warnings(), (QStringList{"Missing shape type", "X: Unsupported shape type xx"}));
}

TEST(LottieImportShapes, UnknownKeysAreReportedWithTheirLocation)
{
    LottieImport run = import_shapes(R"([{"ty": "fl", "nm": "Blob", "c": {"a": 0, "k": [1, 0, 0]}, "zz": 1, "aa": 2}])");
    // The location is the layer name in parentheses, then the shape name and the key. Keys come
    // out sorted, "aa" before "zz", although the file has them the other way round.
    EXPECT_EQ(run.infos(), (QStringList{"Unknown field (L) Blob.aa", "Unknown field (L) Blob.zz"}));
}

TEST(LottieImportShapes, StylerVisibility)
{
    LottieImport run = import_shapes(R"([
        {"ty": "fl", "c": {"a": 0, "k": [1, 0, 0]}, "fillEnabled": false},
        {"ty": "fl", "c": {"a": 0, "k": [1, 0, 0]}, "hd": true, "fillEnabled": true}
    ])");
    // Index 0 is the second fill in the JSON: "fillEnabled" set to true wins over "hd" set to
    // true. Index 1 is the first fill, hidden by "fillEnabled" alone.
    EXPECT_TRUE(layer_shapes(run)[0]->visible.get());
    EXPECT_FALSE(layer_shapes(run)[1]->visible.get());
}

TEST(LottieImportShapes, PathClosedFlagByVersion)
{
    // The two flags contradict each other on purpose, the outer "closed" being true and the inner
    // "c" false, so the result tells which one was read. The fourth vertex has one coordinate and
    // the "o" list stops after three entries, which leaves three usable points.
    const QString path = R"([{"ty": "sh", "closed": true, "ks": {"a": 0, "k":
        {"c": false, "v": [[0, 0], [1, 0], [1, 1], [5]], "i": [[0, 0], [0, 0], [0, 0], [0, 0]], "o": [[0, 0], [1, 1], [0, 0]]}}}])";
    LottieImport old = import_shapes(path, "4.5.0");
    auto old_path = qobject_cast<model::Path*>(layer_shapes(old)[0]);
    // At 4.5.0 the outer flag decides; at the default version further down the inner one does.
    EXPECT_TRUE(old_path->shape.get().closed());
    EXPECT_TRUE(old_path->closed.get());

    LottieImport current = import_shapes(path);
    auto current_path = qobject_cast<model::Path*>(layer_shapes(current)[0]);
    EXPECT_FALSE(current_path->shape.get().closed());
    EXPECT_FALSE(current_path->closed.get());
    // Three complete points, handles made absolute.
    ASSERT_EQ(current_path->shape.get().size(), 3);
    // Handles are stored relative to their vertex in the file: vertex (1, 0) plus out handle (1,
    // 1) gives (2, 1).
    EXPECT_EQ(current_path->shape.get().points()[1].tan_out, QPointF(2, 1));
}

TEST(LottieImportShapes, PathClosedFlagFollowsItsKeyframesWhenTheyAgree)
{
    // Builds a path with keyframes at 0 and 10 that differ at most in their "c" flag. There is no
    // outer "closed" key, so the path's flag has to come from the keyframes.
    const auto animated = [](bool first, bool second) {
        const QString shape = R"({"c": %1, "v": [[0, 0], [10, 0], [10, 10]], "i": [[0, 0], [0, 0], [0, 0]],
                                  "o": [[0, 0], [0, 0], [0, 0]]})";
        return QStringLiteral(R"([{"ty": "sh", "ks": {"a": 1, "k": [
            {"t": 0, "s": [%1], "o": {"x": 0, "y": 0}, "i": {"x": 1, "y": 1}}, {"t": 10, "s": [%2]}]}}])")
            .arg(shape.arg(first ? "true" : "false"), shape.arg(second ? "true" : "false"));
    };
    // The last column is the flag expected on the path itself: true only when both keyframes are
    // closed. Mixed keyframes give false, in either order.
    const struct
    {
        bool first, second, flag;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, false}, {false, true, false}};
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second);
        LottieImport run = import_shapes(animated(c.first, c.second));
        auto path = qobject_cast<model::Path*>(layer_shapes(run)[0]);
        ASSERT_TRUE(path);
        EXPECT_EQ(path->closed.get(), c.flag);
        // The keyframes keep their own flags.
        ASSERT_EQ(path->shape.keyframe_count(), 2);
        EXPECT_EQ(path->shape.keyframe(0)->get().closed(), c.first);
        EXPECT_EQ(path->shape.keyframe(1)->get().closed(), c.second);
    }
}

TEST(LottieImportShapes, GradientFillWithHighlight)
{
    // With "p" at 2, the first eight numbers are two colour stops of offset, red, green and blue.
    // The fill's four extra numbers are offset and alpha pairs: 0.5 at offset 0 and 0.25 at offset
    // 1.
    LottieImport run = import_shapes(R"([
        {"ty": "gf", "t": 2, "s": {"a": 0, "k": [0, 0]}, "e": {"a": 0, "k": [100, 0]},
         "h": {"a": 0, "k": 50}, "a": {"a": 0, "k": 0}, "o": {"a": 0, "k": 100},
         "g": {"p": 2, "k": {"a": 0, "k": [0, 1, 0, 0, 1, 0, 0, 1, 0, 0.5, 1, 0.25]}}},
        {"ty": "gs", "t": 1, "s": {"a": 0, "k": [0, 0]}, "e": {"a": 0, "k": [10, 0]}, "w": {"a": 0, "k": 2},
         "g": {"p": 2, "k": {"a": 0, "k": [0, 1, 0, 0, 1, 0, 0, 1]}}}
    ])");
    // Gradients live in the document's assets, and the stylers refer to them through their "use"
    // property.
    auto& gradients = run.document->assets()->gradients->values;
    ASSERT_EQ(gradients.size(), 2);

    auto stroke = qobject_cast<model::Stroke*>(layer_shapes(run)[0]);
    auto fill_shape = qobject_cast<model::Fill*>(layer_shapes(run)[1]);
    ASSERT_TRUE(stroke && fill_shape);
    auto radial = qobject_cast<model::Gradient*>(fill_shape->use.get());
    ASSERT_TRUE(radial);
    EXPECT_EQ(radial->type.get(), model::Gradient::Radial);
    EXPECT_NEAR(radial->highlight.get().x(), 0, 1e-4);
    EXPECT_NEAR(radial->highlight.get().y(), 50, 1e-4);
    const QGradientStops stops = radial->colors.get()->colors.get();
    ASSERT_EQ(stops.size(), 2);
    // rgb() leaves alpha out, so colour and alpha are checked apart; alpha needs a tolerance
    // because QColor stores it as an integer.
    EXPECT_EQ(stops[0].second.rgb(), QColor(Qt::red).rgb());
    EXPECT_NEAR(stops[0].second.alphaF(), 0.5, 1e-4);
    EXPECT_NEAR(stops[1].second.alphaF(), 0.25, 1e-4);

    auto linear = qobject_cast<model::Gradient*>(stroke->use.get());
    ASSERT_TRUE(linear);
    // Without an "h" key the highlight falls on the start point.
    EXPECT_EQ(linear->highlight.get(), linear->start_point.get());
    EXPECT_EQ(linear->colors.get()->colors.get().size(), 2);
    // Both gradients have the same two colours, but the fill's carry alpha, so sharing one set of
    // colours would change the stroke.
    EXPECT_NE(linear->colors.get(), radial->colors.get());
}

TEST(LottieImportShapes, RepeaterOpacities)
{
    LottieImport run = import_shapes(R"([{"ty": "rp", "c": {"a": 0, "k": 3}, "o": {"a": 0, "k": 0}, "m": 1,
        "tr": {"ty": "tr", "so": {"a": 0, "k": 100}, "eo": {"a": 0, "k": 0}, "p": {"a": 0, "k": [10, 0]}}}])");
    auto repeater = qobject_cast<model::Repeater*>(layer_shapes(run)[0]);
    ASSERT_TRUE(repeater);
    EXPECT_EQ(repeater->copies.get(), 3);
    // Opacities are percentages in the file and fractions in the model, so 100 becomes 1.
    EXPECT_FLOAT_EQ(repeater->start_opacity.get(), 1);
    EXPECT_FLOAT_EQ(repeater->end_opacity.get(), 0);
    EXPECT_EQ(repeater->transform->position.get(), QPointF(10, 0));
    EXPECT_TRUE(run.infos().isEmpty());
}

// Lottie turns each copy about the repeater's anchor point and then moves it by the
// position: a ring of copies around the anchor, not copies marching off by the anchor.
TEST(LottieImportShapes, RepeaterCopiesTurnAboutTheAnchorPoint)
{
    LottieImport run = import_shapes(R"([{"ty": "rp", "c": {"a": 0, "k": 4}, "o": {"a": 0, "k": 0}, "m": 1,
        "tr": {"ty": "tr", "a": {"a": 0, "k": [280, 0]}, "r": {"a": 0, "k": 90},
               "p": {"a": 1, "k": [{"t": 0, "s": [0, 0], "i": {"x": 1, "y": 1}, "o": {"x": 0, "y": 0}},
                                  {"t": 10, "s": [10, 0]}]}}}])");
    auto repeater = qobject_cast<model::Repeater*>(layer_shapes(run)[0]);
    ASSERT_TRUE(repeater);
    // The position is animated, so the matrix is checked at both keyframe times to show that the
    // anchor offset holds as the position moves.
    for ( model::FrameTime t : {0.f, 10.f} )
    {
        const QTransform copy = repeater->transform->transform_matrix(t);
        const QPointF moved = t == 0 ? QPointF(0, 0) : QPointF(10, 0);
        EXPECT_EQ(copy.map(QPointF(280, 0)), QPointF(280, 0) + moved) << t;
        // Point (236, 0) lies 44 to the left of the anchor. A turn of 90 degrees with y pointing
        // down takes (-44, 0) to (0, -44), hence (280, -44) before the position is added.
        EXPECT_NEAR(copy.map(QPointF(236, 0)).x(), 280 + moved.x(), 1e-9) << t;
        EXPECT_NEAR(copy.map(QPointF(236, 0)).y(), -44, 1e-9) << t;
    }
}

TEST(LottieImportShapes, TextDocumentsSwitchByHoldKeyframes)
{
    LottieImport run = import_lottie(json_object(R"({"op": 60, "layers": [{"ty": 5, "ind": 1, "t": {"d": {"k": [
        {"t": 0, "s": {"t": "one\rtwo", "f": "Sans", "s": 12, "fc": [1, 0, 0]}},
        {"t": 30, "s": {"t": "three", "f": "Sans", "s": 12, "fc": [0, 0, 1]}}
    ]}}}]})"));
    auto& groups = qobject_cast<model::Layer*>(run.main()->shapes[0])->shapes;
    // Each text document becomes a group of its own, here in the order of the documents, and
    // opacity keyframes decide which one shows.
    ASSERT_EQ(groups.size(), 2);
    auto first = qobject_cast<model::Group*>(groups[0]);
    auto second = qobject_cast<model::Group*>(groups[1]);
    ASSERT_EQ(first->opacity.keyframe_count(), 2);
    EXPECT_EQ(first->opacity.keyframe(0)->value().toFloat(), 1);
    EXPECT_EQ(first->opacity.keyframe(1)->time(), 30);
    EXPECT_EQ(first->opacity.keyframe(1)->value().toFloat(), 0);
    // Hold keeps the opacity at 1 until frame 30; an interpolated transition would fade the first
    // text out while it should still be fully visible.
    EXPECT_TRUE(first->opacity.keyframe(0)->transition().hold());
    ASSERT_EQ(second->opacity.keyframe_count(), 2);
    EXPECT_EQ(second->opacity.keyframe(0)->value().toFloat(), 0);
    EXPECT_EQ(second->opacity.keyframe(1)->value().toFloat(), 1);
    EXPECT_EQ(qobject_cast<model::Fill*>(second->shapes[0])->color.get(), QColor(0, 0, 255));
}

TEST(LottieImportShapes, TextSizeIsInPixels)
{
    // A 48 pixel font is 36 points: drawn at 96 dots per inch it is 48 pixels high again.
    LottieImport run = import_lottie(json_object(R"({"op": 60, "layers": [{"ty": 5, "ind": 1, "t": {"d": {"k": [
        {"t": 0, "s": {"t": "size", "f": "Sans", "s": 48, "fc": [1, 0, 0]}}
    ]}}}]})"));
    auto group = qobject_cast<model::Group*>(qobject_cast<model::Layer*>(run.main()->shapes[0])->shapes[0]);
    ASSERT_TRUE(group);
    // The fill comes first in a text group, so the text shape is at index 1.
    auto text = qobject_cast<model::TextShape*>(group->shapes[1]);
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->font->size.get(), 36);
}

} // namespace

// Later versions write the miter limit a second time, as an animatable "ml2".
TEST(LottieImportShapes, StrokeMiterLimitFromEitherKey)
{
    // Covers "ml" alone, both keys with different values, and "ml2" alone.
    LottieImport run = import_shapes(R"([
        {"ty": "st", "c": {"a": 0, "k": [1, 0, 0]}, "w": {"a": 0, "k": 2}, "ml": 3},
        {"ty": "st", "c": {"a": 0, "k": [1, 0, 0]}, "w": {"a": 0, "k": 2}, "ml": 4, "ml2": {"a": 0, "k": 9}},
        {"ty": "st", "c": {"a": 0, "k": [1, 0, 0]}, "w": {"a": 0, "k": 2}, "ml2": {"a": 0, "k": 7}}
    ])");
    // The model lists the shapes bottom first.
    const std::vector<float> limits = {7, 9, 3};
    for ( int i = 0; i < 3; i++ )
        EXPECT_FLOAT_EQ(qobject_cast<model::Stroke*>(layer_shapes(run)[i])->miter_limit.get(), limits[i]) << i;
    // The overridden "ml" must not be reported as an unknown field either.
    EXPECT_EQ(run.infos(), QStringList{});
}
