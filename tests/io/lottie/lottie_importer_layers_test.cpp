/*
 * Imports small Lottie documents and checks how their layers end up in the model: order, parents,
 * time ranges, precompositions, transforms, masks and track mattes. Some tests inspect the object
 * tree, while others render a frame and sample pixels, which holds whatever tree the import
 * builds. Layers are written topmost first in JSON and stored the other way round, so index 0 is
 * the last layer written. The opacity and time remap tests also save the result and check what was
 * written. Documents are built as text with numbered place markers, so quoting and commas matter
 * in the helper strings.
 */
#include <gtest/gtest.h>

#include <array>

#include <QImage>
#include <QJsonArray>

#include "lottie_import_helpers.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"

using namespace orvanth;
using namespace orvanth::test;

namespace {

// Counts from the bottom of the stack, so the first of two JSON layers is index 1. The result is
// null when the shape is not a Layer, as for a precomposition that was not wrapped.
model::Layer* layer_at(const LottieImport& run, int index)
{
    return qobject_cast<model::Layer*>(run.main()->shapes[index]);
}

// The model paints its shapes in the opposite order to the JSON list, so the list is reversed.
TEST(LottieImportLayers, TopMostLayerComesLast)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 3, "ind": 1, "nm": "L1"}, {"ty": 3, "ind": 2, "nm": "L2"}, {"ty": 3, "ind": 3, "nm": "L3"}
    ]})"));
    ASSERT_EQ(run.main()->shapes.size(), 3);
    EXPECT_EQ(run.main()->shapes[0]->name.get(), "L3");
    EXPECT_EQ(run.main()->shapes[1]->name.get(), "L2");
    EXPECT_EQ(run.main()->shapes[2]->name.get(), "L1");
}

// Links are made once the layers are known, so "child" may name a parent that comes after it. A
// parent that exists but could not be loaded (7) and one that does not exist (99) give different
// warnings, and both leave the layer without a parent.
TEST(LottieImportLayers, ParentsResolveInAnyOrderAndBadOnesAreReported)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 3, "ind": 1, "nm": "child", "parent": 2},
        {"ty": 3, "ind": 2, "nm": "parent"},
        {"ind": 7, "nm": "untyped"},
        {"ty": 3, "ind": 3, "nm": "orphan", "parent": 7},
        {"ty": 3, "ind": 4, "nm": "lost", "parent": 99},
        {"ty": 3, "ind": 5, "nm": "a", "parent": 6},
        {"ty": 3, "ind": 6, "nm": "b", "parent": 5}
    ]})"));
    // Looks layers up by name, so the test does not depend on their positions; this needs each
    // name to be unique in the document.
    auto by_name = [&](const QString& name) {
        return qobject_cast<model::Layer*>(run.document->find_by_name(name));
    };
    EXPECT_EQ(by_name("child")->parent.get(), by_name("parent"));
    EXPECT_EQ(by_name("orphan")->parent.get(), nullptr);
    EXPECT_EQ(by_name("lost")->parent.get(), nullptr);
    // The first of a cycle keeps its parent, the second is refused silently.
    EXPECT_EQ(by_name("a")->parent.get(), by_name("b"));
    EXPECT_EQ(by_name("b")->parent.get(), nullptr);
    // Each message starts with the name of the layer it concerns. The refused link from "b" back
    // to "a" is missing from the list on purpose.
    EXPECT_EQ(run.warnings(), (QStringList{
        "untyped: Missing layer type for 7",
        "orphan: Cannot use 7 as parent as it couldn't be loaded",
        "lost: Invalid parent layer 99",
    }));
}

// "whole" gives no times and takes 5 to 60 from the composition. "reversed" ends before it starts:
// the two are not swapped, its start stays at 20 and its end becomes -1.
TEST(LottieImportLayers, TimeRanges)
{
    LottieImport run = import_lottie(json_object(R"({"ip": 5, "op": 60, "layers": [
        {"ty": 3, "ind": 1, "nm": "whole"},
        {"ty": 3, "ind": 2, "nm": "reversed", "ip": 20, "op": 10}
    ]})"));
    auto whole = qobject_cast<model::Layer*>(run.document->find_by_name("whole"));
    EXPECT_EQ(whole->animation->first_frame.get(), 5);
    EXPECT_EQ(whole->animation->last_frame.get(), 60);
    auto reversed = qobject_cast<model::Layer*>(run.document->find_by_name("reversed"));
    EXPECT_EQ(reversed->animation->first_frame.get(), 20);
    EXPECT_EQ(reversed->animation->last_frame.get(), -1);
}

// A layer covering the whole 0 to 60 of its composition becomes a PreCompLayer directly. One
// starting at 10 needs a Layer around it to carry the time range. An unknown refId still gives a
// PreCompLayer, without a composition and without a warning.
TEST(LottieImportLayers, PrecompositionLayersAreWrappedOnlyWhenNeeded)
{
    LottieImport run = import_lottie(json_object(R"({"op": 60,
        "assets": [{"id": "c", "nm": "Inner", "layers": []}],
        "layers": [
            {"ty": 0, "ind": 1, "refId": "c", "ip": 0, "op": 60, "w": 10, "h": 20},
            {"ty": 0, "ind": 2, "refId": "c", "ip": 10, "op": 60, "nm": "Late"},
            {"ty": 0, "ind": 3, "refId": "nowhere", "ip": 0, "op": 60}
        ]})"));
    ASSERT_EQ(run.main()->shapes.size(), 3);
    // The last layer of the JSON, the one whose refId matches no asset.
    auto unknown = qobject_cast<model::PreCompLayer*>(run.main()->shapes[0]);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->composition.get(), nullptr);

    auto wrapper = layer_at(run, 1);
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->name.get(), "Late");
    EXPECT_EQ(wrapper->animation->first_frame.get(), 10);
    ASSERT_EQ(wrapper->shapes.size(), 1);
    EXPECT_TRUE(qobject_cast<model::PreCompLayer*>(wrapper->shapes[0]));

    auto direct = qobject_cast<model::PreCompLayer*>(run.main()->shapes[2]);
    ASSERT_TRUE(direct);
    // A layer without "nm" takes the name of the composition it shows.
    EXPECT_EQ(direct->name.get(), "Inner");
    EXPECT_EQ(direct->composition.get(), run.comp(1));
    EXPECT_TRUE(run.warnings().isEmpty());
}

// A mask also forces a wrapper, even though the time range is whole. The wrapper holds the clip
// first and then an inner layer with the precomposition. Both have to be moved by the layer's
// position, or the mask would cut at the wrong place.
TEST(LottieImportLayers, PrecompositionLayerMasksClipInTheLayersSpace)
{
    LottieImport run = import_lottie(json_object(R"({"op": 60,
        "assets": [{"id": "c", "nm": "Inner", "layers": []}],
        "layers": [{"ty": 0, "ind": 1, "refId": "c", "ip": 0, "op": 60,
            "ks": {"p": {"a": 0, "k": [30, 40]}},
            "masksProperties": [{"mode": "a", "o": {"a": 0, "k": 100}, "pt": {"a": 0, "k":
                {"c": true, "v": [[0, 0], [10, 0], [10, 10]], "i": [[0, 0], [0, 0], [0, 0]], "o": [[0, 0], [0, 0], [0, 0]]}}}]}
        ]})"));
    auto wrapper = layer_at(run, 0);
    ASSERT_TRUE(wrapper);
    EXPECT_TRUE(wrapper->mask->has_mask());
    ASSERT_EQ(wrapper->shapes.size(), 2);
    auto clip = qobject_cast<model::Group*>(wrapper->shapes[0]);
    ASSERT_TRUE(clip);
    // In the composition's space, the clip and the precomposition both stand at (30, 40).
    const QPainterPath placed_clip = wrapper->transform_matrix(0).map(clip->to_clip(0));
    // The mask is the triangle (0, 0), (10, 0), (10, 10). Moved by (30, 40), it contains (38, 42),
    // which is (8, 2) in the layer's own space; the same (8, 2) left unmoved must fall outside.
    EXPECT_TRUE(placed_clip.contains(QPointF(38, 42)));
    EXPECT_FALSE(placed_clip.contains(QPointF(8, 2)));
    auto inner = qobject_cast<model::Layer*>(wrapper->shapes[1]);
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->shapes.size(), 1);
    auto precomp = qobject_cast<model::PreCompLayer*>(inner->shapes[0]);
    ASSERT_TRUE(precomp);
    EXPECT_EQ(precomp->transform_matrix(0).map(QPointF()), QPointF(30, 40));
    EXPECT_TRUE(run.warnings().isEmpty()) << run.warnings().join('|').toStdString();
}

// A solid layer is drawn as a filled rectangle. Rectangles are placed by their centre, so a size
// of 100 by 50 with its corner at the origin stands at (50, 25).
TEST(LottieImportLayers, SolidLayer)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 1, "ind": 1, "sw": 100, "sh": 50, "sc": "#ff0000"}
    ]})"));
    auto layer = layer_at(run, 0);
    ASSERT_EQ(layer->shapes.size(), 2);
    auto fill = qobject_cast<model::Fill*>(layer->shapes[0]);
    auto rect = qobject_cast<model::Rect*>(layer->shapes[1]);
    ASSERT_TRUE(fill && rect);
    EXPECT_EQ(fill->color.get(), QColor(255, 0, 0));
    EXPECT_EQ(rect->size.get(), QSizeF(100, 50));
    EXPECT_EQ(rect->position.get(), QPointF(50, 25));
    // The keys "sw", "sh" and "sc" are all read, so none is reported as unknown.
    EXPECT_TRUE(run.infos().isEmpty());
}

// An unsupported layer is still created, which keeps its place in the stack. The warning names the
// type where the import has a name for it and otherwise gives the number, as for 12; the layer's
// name is put in front if there is one.
TEST(LottieImportLayers, UnsupportedLayerTypesAreNamed)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 6, "ind": 1}, {"ty": 12, "ind": 2}, {"ty": 9, "ind": 3, "nm": "V"}
    ]})"));
    EXPECT_EQ(run.main()->shapes.size(), 3);
    EXPECT_EQ(run.warnings(), (QStringList{
        "Unsupported layer of type Audio", "Unsupported layer of type 12", "V: Unsupported layer of type Video",
    }));
}

// Opacity and scale are percentages in the JSON and factors in the model, so 40 becomes 0.4 and
// [50, 200] becomes (0.5, 2). A split position has one track per axis, which have to be joined
// into a single track of points.
TEST(LottieImportLayers, TransformSplitPositionAndOpacity)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 3, "ind": 1, "ks": {
            "o": {"a": 0, "k": 40},
            "s": {"a": 0, "k": [50, 200]},
            "p": {"s": true,
                  "x": {"a": 1, "k": [{"t": 0, "s": [0]}, {"t": 10, "s": [10]}]},
                  "y": {"a": 1, "k": [{"t": 5, "s": [20]}]}}
        }},
        {"ty": 3, "ind": 2, "ks": {"p": {"s": true, "x": {"a": 0, "k": 10}, "y": {"a": 0, "k": 20}}}}
    ]})"));
    auto split = layer_at(run, 1);
    EXPECT_FLOAT_EQ(split->opacity.get(), 0.4f);
    EXPECT_EQ(split->transform->scale.get(), QVector2D(0.5, 2));
    auto& position = split->transform->position;
    // The times of both axes are merged: 0 and 10 from x, 5 from y. At 10 y has no key of its own,
    // so it holds its 20 while x reaches 10.
    ASSERT_EQ(position.keyframe_count(), 3);
    EXPECT_EQ(position.keyframe(0)->time(), 0);
    EXPECT_EQ(position.keyframe(1)->time(), 5);
    EXPECT_EQ(position.keyframe(2)->time(), 10);
    EXPECT_EQ(position.keyframe(2)->value().toPointF(), QPointF(10, 20));

    auto fixed = layer_at(run, 0);
    // Two axes without animation give a plain value and no keyframes.
    EXPECT_EQ(fixed->transform->position.keyframe_count(), 0);
    EXPECT_EQ(fixed->transform->position.get(), QPointF(10, 20));
    EXPECT_TRUE(run.warnings().isEmpty()) << run.warnings().join('|').toStdString();
}

TEST(LottieImportLayers, SplitPositionKeepsTheEasingOfEachAxis)
{
    // x moves linearly, y eases in and out over the same stretch, and then only y moves
    // with its own easing: a single curve shared by both axes would bend x as well.
    LottieImport run = import_lottie(json_object(R"({"op": 30, "layers": [
        {"ty": 3, "ind": 1, "ks": {"p": {"s": true,
            "x": {"a": 1, "k": [{"t": 0, "s": [0], "o": {"x": 0, "y": 0}, "i": {"x": 1, "y": 1}},
                                {"t": 10, "s": [100]}]},
            "y": {"a": 1, "k": [{"t": 0, "s": [0], "o": {"x": 0.8, "y": 0}, "i": {"x": 0.2, "y": 1}},
                                {"t": 10, "s": [100], "o": {"x": 0.5, "y": 0}, "i": {"x": 0.5, "y": 1}},
                                {"t": 20, "s": [0]}]}}}}
    ]})"));
    // The same curves as the "o" and "i" handles of y in the JSON; lerp_factor turns the share of
    // time passed into the share of distance covered.
    const model::KeyframeTransition y_first({0.8, 0}, {0.2, 1});
    const model::KeyframeTransition y_second({0.5, 0}, {0.5, 1});
    auto& position = layer_at(run, 0)->transform->position;
    // Samples both ends of each stretch and points between them, since a wrong curve can still be
    // right at the keyframes themselves.
    for ( double frame : {0.0, 2.0, 3.0, 5.0, 8.0, 10.0, 13.0, 17.0, 20.0} )
    {
        SCOPED_TRACE(frame);
        // Up to frame 10 x grows evenly while y follows its curve: at frame 2 x is 20 but y is 100
        // times the eased value of 0.2. After that x rests at 100 and y returns to 0.
        const QPointF expected = frame <= 10 ? QPointF(10 * frame, 100 * y_first.lerp_factor(frame / 10))
                                             : QPointF(100, 100 - 100 * y_second.lerp_factor((frame - 10) / 10));
        const QPointF actual = position.get_at(frame);
        EXPECT_NEAR(actual.x(), expected.x(), 1e-3);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-3);
    }
    // Where only one axis moves its own curve serves, with no extra keyframes.
    EXPECT_EQ(position.keyframe(position.keyframe_count() - 2)->time(), 10);
}

// "hd" is the reverse of visible. Index 0 is the second layer written, the one that is not hidden.
TEST(LottieImportLayers, HiddenLayers)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 3, "ind": 1, "hd": true}, {"ty": 3, "ind": 2, "hd": false}
    ]})"));
    EXPECT_TRUE(layer_at(run, 0)->visible.get());
    EXPECT_FALSE(layer_at(run, 1)->visible.get());
}

// %1 is the expansion and %2 takes further keys, placed last in the object. Some cases repeat
// "mode" there and rely on the parser taking the later value.
const char* mask_json = R"({"mode": "a", "o": {"a": 0, "k": 50}, "x": {"a": 0, "k": %1},
    "pt": {"a": 0, "k": {"c": true, "v": [[0, 0], [10, 0], [10, 10]], "i": [[0, 0], [0, 0], [0, 0]],
                         "o": [[0, 0], [0, 0], [0, 0]]}}%2})";

// The extra text is put in directly before the closing brace, so it has to begin with a comma when
// it is not empty.
QString mask(int expansion, const QString& extra = {})
{
    return QString(mask_json).arg(expansion).arg(extra);
}

// Wraps the masks, in the order given, around a shape layer with one 10 by 10 rectangle. The layer
// takes up index 0 of the main composition.
LottieImport import_masked(const QStringList& masks)
{
    return import_lottie(QString(R"({"op": 10, "layers": [{"ty": 4, "ind": 1, "nm": "Masked",
        "masksProperties": [%1],
        "shapes": [{"ty": "rc", "p": {"a": 0, "k": [5, 5]}, "s": {"a": 0, "k": [10, 10]}, "r": {"a": 0, "k": 0}}]
    }]})").arg(masks.join(',')).toUtf8());
}

// A masked layer becomes an outer layer whose first shape is the clip and whose second is an inner
// layer with the original contents. The order matters, as the mask settings on the outer layer
// apply to that first shape.
TEST(LottieImportLayers, OneMaskBuildsAClipGroupAndAnInnerLayer)
{
    LottieImport run = import_masked({mask(0)});
    auto layer = layer_at(run, 0);
    EXPECT_EQ(layer->mask->mask.get(), model::MaskSettings::Alpha);
    EXPECT_FALSE(layer->mask->inverted.get());
    ASSERT_EQ(layer->shapes.size(), 2);
    auto clip = qobject_cast<model::Group*>(layer->shapes[0]);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->name.get().startsWith("Clip"));
    // The fill and the outline of the mask. The fill carries the mask's opacity, 50 percent as
    // 0.5, and an opaque white as its colour.
    ASSERT_EQ(clip->shapes.size(), 2);
    auto fill = qobject_cast<model::Fill*>(clip->shapes[0]);
    ASSERT_TRUE(fill);
    EXPECT_FLOAT_EQ(fill->opacity.get(), 0.5f);
    EXPECT_EQ(fill->color.get(), QColor(Qt::white));
    EXPECT_TRUE(qobject_cast<model::Path*>(clip->shapes[1]));

    auto inner = qobject_cast<model::Layer*>(layer->shapes[1]);
    ASSERT_TRUE(inner);
    // The inner layer keeps the name and the contents, here the single rectangle.
    EXPECT_EQ(inner->name.get(), "Masked");
    EXPECT_EQ(inner->shapes.size(), 1);
}

// An expansion other than 0 adds a third shape to the clip's fill and path. With several masks the
// clip holds one group per mask instead, each with its own fill and path.
TEST(LottieImportLayers, ExpandedAndSeveralMasks)
{
    LottieImport expanded = import_masked({mask(4)});
    auto clip = qobject_cast<model::Group*>(layer_at(expanded, 0)->shapes[0]);
    EXPECT_EQ(clip->shapes.size(), 3);

    LottieImport three = import_masked({mask(0), mask(0), mask(0)});
    auto groups = qobject_cast<model::Group*>(layer_at(three, 0)->shapes[0]);
    ASSERT_EQ(groups->shapes.size(), 3);
    for ( const auto& group : groups->shapes )
        EXPECT_EQ(qobject_cast<model::Group*>(group.get())->shapes.size(), 2);
}

/// Whether each of the @p columns shows the layer on the middle row of a 100 by 100 frame.
void expect_shown_columns(const QImage& image, const std::array<int, 4>& columns, const std::array<bool, 4>& shown)
{
    for ( int i = 0; i < 4; i++ )
    {
        SCOPED_TRACE(columns[i]);
        // The threshold lies about halfway through the alpha range, so faint smoothing at an edge
        // does not count as shown.
        EXPECT_EQ(image.pixelColor(columns[i], 50).alpha() > 128, shown[i]);
    }
}

// One expansion of a square mask. The expected columns sit on either side of the edge at 30 and of
// where it moves to, 20 or 40.
struct MaskExpansion
{
    const char* name;
    // A whole JSON property rather than a number, so a case can animate it.
    const char* expansion;
    /// The corners of the mask, clockwise or not.
    const char* corners;
    /// Which of the columns x = 15, 22, 35 and 50 show the layer, the mask covering 30 to 70.
    std::array<bool, 4> shown;
};

void PrintTo(const MaskExpansion& c, std::ostream* os) { *os << c.name; }

// Runs each expansion against the same red layer, which fills the canvas, so the mask alone
// decides what is shown.
class LottieImportMaskExpansion : public ::testing::TestWithParam<MaskExpansion>
{};

// The expansion moves the mask's edge by its whole distance, outwards or inwards, at every
// frame, whichever way the outline runs.
TEST_P(LottieImportMaskExpansion, MovesTheEdgeByItsDistance)
{
    // The two-argument form of arg() fills both markers in one pass, so text put in for the first
    // is not searched for further markers.
    LottieImport run = import_lottie(QString(R"({"op": 10, "w": 100, "h": 100, "layers": [{"ty": 1, "ind": 1,
        "sc": "#ff0000", "sw": 100, "sh": 100, "masksProperties": [{"mode": "a", "o": {"a": 0, "k": 100},
        "x": %1, "pt": {"a": 0, "k": {"c": true, "v": %2,
        "i": [[0, 0], [0, 0], [0, 0], [0, 0]], "o": [[0, 0], [0, 0], [0, 0], [0, 0]]}}}]}]})")
                                         .arg(QString::fromLatin1(GetParam().expansion),
                                              QString::fromLatin1(GetParam().corners))
                                         .toUtf8());
    ASSERT_TRUE(run.ok);
    // At frame 4 the animated case, going from 0 to 20 over 8 frames, has reached 10 and must look
    // like the fixed expansion of 10. The edge then stands at 20, so column 22 is shown and column
    // 15 is not.
    expect_shown_columns(run.main()->render_image(4, QSize(100, 100)), {15, 22, 35, 50}, GetParam().shown);
}

// The same square listed in opposite directions. If outwards were taken from the direction of the
// outline, one of the two would shrink where the other grows.
const char* clockwise = "[[30, 30], [70, 30], [70, 70], [30, 70]]";
const char* anticlockwise = "[[30, 30], [30, 70], [70, 70], [70, 30]]";

INSTANTIATE_TEST_SUITE_P(
    Distances, LottieImportMaskExpansion,
    ::testing::Values(
        MaskExpansion{"none", R"({"a": 0, "k": 0})", clockwise, {false, false, true, true}},
        MaskExpansion{"outwards", R"({"a": 0, "k": 10})", clockwise, {false, true, true, true}},
        MaskExpansion{"inwards", R"({"a": 0, "k": -10})", clockwise, {false, false, false, true}},
        MaskExpansion{"outwards_other_way", R"({"a": 0, "k": 10})", anticlockwise, {false, true, true, true}},
        MaskExpansion{"inwards_other_way", R"({"a": 0, "k": -10})", anticlockwise, {false, false, false, true}},
        MaskExpansion{"animated", R"({"a": 1, "k": [{"t": 0, "s": [0]}, {"t": 8, "s": [20]}]})", anticlockwise,
                      {false, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// One list of masks and the clip that should result from it.
struct MaskModeCase
{
    const char* name;
    QStringList masks;
    bool inverted;
    // Shapes directly inside the clip. With one mask in use these are its fill and path; with two
    // they are one group for each mask, which also makes 2.
    int clip_shapes;
};

void PrintTo(const MaskModeCase& c, std::ostream* os) { *os << c.name; }

class LottieImportMaskModes : public ::testing::TestWithParam<MaskModeCase>
{};

// When every mask subtracts, what remains is the layer outside all of them. The clip can then hold
// the masked areas and be inverted once as a whole. A single mask with "inv" set ends up the same
// way.
TEST_P(LottieImportMaskModes, InvertsTheClipWhenEveryMaskSubtracts)
{
    LottieImport run = import_masked(GetParam().masks);
    auto layer = layer_at(run, 0);
    EXPECT_EQ(layer->mask->inverted.get(), GetParam().inverted);
    EXPECT_EQ(qobject_cast<model::Group*>(layer->shapes[0])->shapes.size(), GetParam().clip_shapes);
}

// A mask with mode "n" is left out altogether: "none_skipped" has two masks but gives the same
// clip as "add". The modes passed as extra text come after the "a" already in the mask and replace
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, LottieImportMaskModes,
    ::testing::Values(
        MaskModeCase{"add", {mask(0)}, false, 2},
        MaskModeCase{"inverted", {mask(0, R"(, "inv": true)")}, true, 2},
        MaskModeCase{"subtract", {mask(0, R"(, "mode": "s")")}, true, 2},
        MaskModeCase{"none_skipped", {mask(0, R"(, "mode": "n")"), mask(0)}, false, 2},
        MaskModeCase{"all_subtract", {mask(0, R"(, "mode": "s")"), mask(0, R"(, "mode": "s")")}, true, 2}
    ),
    [](const auto& info) { return std::string(info.param.name); });

// The mode of the second mask and the result expected with the fixed first one.
struct MaskCombination
{
    const char* name;
    const char* second_mode;
    bool second_inverted;
    /// Which of the columns x = 10, 40, 75 and 95 show the layer.
    std::array<bool, 4> shown;
};

// Unlike the tests of the clip's structure, these look at rendered pixels, so they hold however
// the combination is built.
class LottieImportMaskCombinations : public ::testing::TestWithParam<MaskCombination>
{};

// The first mask covers x 0 to 60 and the second x 30 to 90, over a layer that fills the
// whole canvas: each mode combines the second with what the first left.
TEST_P(LottieImportMaskCombinations, CombineInOrder)
{
    // Builds a mask over the full height between two x positions. Each arg() call fills the
    // lowest-numbered markers left, so the numbers go to %1 and %2 although %3 comes first in the
    // text.
    auto band = [](int from, int to, const char* mode, bool inverted) {
        return QString(R"({"mode": "%3", "inv": %4, "o": {"a": 0, "k": 100}, "pt": {"a": 0, "k": {"c": true,
            "v": [[%1, 0], [%2, 0], [%2, 100], [%1, 100]], "i": [[0, 0], [0, 0], [0, 0], [0, 0]],
            "o": [[0, 0], [0, 0], [0, 0], [0, 0]]}}})")
            .arg(from)
            .arg(to)
            .arg(QString::fromLatin1(mode), inverted ? QStringLiteral("true") : QStringLiteral("false"));
    };
    LottieImport run = import_lottie(QString(R"({"op": 10, "w": 100, "h": 100, "layers": [{"ty": 1, "ind": 1,
        "sc": "#ff0000", "sw": 100, "sh": 100, "masksProperties": [%1, %2]}]})")
                                         .arg(band(0, 60, "a", false),
                                              band(30, 90, GetParam().second_mode, GetParam().second_inverted))
                                         .toUtf8());
    ASSERT_TRUE(run.ok);
    // One column for each region: 10 lies in the first mask alone, 40 in both, 75 in the second
    // alone and 95 in neither.
    expect_shown_columns(run.main()->render_image(0, QSize(100, 100)), {10, 40, 75, 95}, GetParam().shown);
}

// Adding keeps 0 to 90, subtracting leaves 0 to 30, and intersecting leaves 30 to 60.
INSTANTIATE_TEST_SUITE_P(
    Modes, LottieImportMaskCombinations,
    ::testing::Values(MaskCombination{"add", "a", false, {true, true, true, false}},
                      MaskCombination{"subtract", "s", false, {true, false, false, false}},
                      MaskCombination{"intersect", "i", false, {false, true, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// What each value of "tt" means for the holder's mask: 1 and 2 use the matte's alpha, 3 and 4 its
// luma, and the even values invert it.
struct MatteMode
{
    const char* name;
    int tt;
    model::MaskSettings::MaskMode mode;
    bool inverted;
};

void PrintTo(const MatteMode& c, std::ostream* os) { *os << c.name; }

class LottieImportMatteModes : public ::testing::TestWithParam<MatteMode> {};

// The matte marked with "td" and the layer below it with "tt" are put together into one holder,
// the only shape of the composition and so at index 0. The shapes are left empty because the mask
// settings alone are checked.
TEST_P(LottieImportMatteModes, HolderTakesTheMatteKind)
{
    LottieImport run = import_lottie(QString(R"({"op": 10, "layers": [
        {"ty": 4, "ind": 1, "nm": "Matte", "td": 1, "shapes": []},
        {"ty": 4, "ind": 2, "nm": "Shown", "tt": %1, "shapes": []}
    ]})").arg(GetParam().tt).toUtf8());
    auto holder = layer_at(run, 0);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->mask->mask.get(), GetParam().mode);
    EXPECT_EQ(holder->mask->inverted.get(), GetParam().inverted);
}

INSTANTIATE_TEST_SUITE_P(
    Mattes, LottieImportMatteModes,
    ::testing::Values(MatteMode{"Alpha", 1, model::MaskSettings::Alpha, false},
                      MatteMode{"InvertedAlpha", 2, model::MaskSettings::Alpha, true},
                      MatteMode{"Luma", 3, model::MaskSettings::Luma, false},
                      MatteMode{"InvertedLuma", 4, model::MaskSettings::Luma, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Four layers become three shapes, as "Matte" and "Shown" share a holder. The holder takes over
// the name, parent and time range of the shown layer, since it stands in its place.
TEST(LottieImportLayers, TrackMattesBecomeMaskedHolders)
{
    LottieImport run = import_lottie(json_object(R"({"op": 10, "layers": [
        {"ty": 3, "ind": 9, "nm": "Parent"},
        {"ty": 4, "ind": 1, "nm": "Matte", "td": 1, "shapes": []},
        {"ty": 4, "ind": 2, "nm": "Shown", "tt": 2, "parent": 9, "ip": 2, "op": 8, "shapes": []},
        {"ty": 4, "ind": 3, "nm": "Unused matte", "td": 1, "shapes": []}
    ]})"));
    ASSERT_EQ(run.main()->shapes.size(), 3);
    // A matte no layer uses must not appear as a normal picture, so it is kept but made invisible.
    EXPECT_FALSE(run.main()->shapes[0]->visible.get());

    auto holder = layer_at(run, 1);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name.get(), "Shown");
    EXPECT_EQ(holder->mask->mask.get(), model::MaskSettings::Alpha);
    EXPECT_TRUE(holder->mask->inverted.get());
    ASSERT_EQ(holder->shapes.size(), 2);
    // The matte comes first, as the clip does for masks, and the layer it applies to second.
    EXPECT_EQ(holder->shapes[0]->name.get(), "Matte");
    EXPECT_EQ(holder->shapes[1]->name.get(), "Shown");
    EXPECT_EQ(holder->parent.get(), run.document->find_by_name("Parent"));
    EXPECT_EQ(holder->animation->first_frame.get(), 2);
    EXPECT_EQ(holder->animation->last_frame.get(), 8);
}

/// A shape layer drawing a 20 by 20 square centred on @p centre.
QString square_layer(const QString& name, int index, const QString& extra, const QString& centre, const QString& rgb)
{
    // The extra keys stand before "shapes", so they must end with a comma or be empty. The size is
    // always written as "[20, 20]", which callers replace to get a larger square.
    return QString(R"({"ty": 4, "ind": %1, "nm": "%2", %3 "shapes": [
        {"ty": "rc", "p": {"a": 0, "k": [%4]}, "s": {"a": 0, "k": [20, 20]}, "r": {"a": 0, "k": 0}},
        {"ty": "fl", "c": {"a": 0, "k": [%5, 1]}, "o": {"a": 0, "k": 100}}]})")
        .arg(index).arg(name, extra, centre, rgb);
}

// A document given as its layers and assets, with one point to find painted and one to find
// transparent.
struct PlacedParent
{
    const char* name;
    QString layers;
    QString assets;
    /// Where the red or blue square should be, and where it must not be.
    QPoint painted;
    // Lies where a square would be painted if the position of the parent or matted layer were
    // ignored.
    QPoint empty;
};

void PrintTo(const PlacedParent& c, std::ostream* os) { *os << c.name; }

// Rendering is used because the parent may end up inside a wrapper or holder, where the link alone
// does not tell the final place.
class LottieImportParents : public ::testing::TestWithParam<PlacedParent> {};

TEST_P(LottieImportParents, LayersStandWhereTheirParentsPlaceThem)
{
    // Both lists are filled in at once; an empty asset text leaves a valid empty array.
    LottieImport run = import_lottie(QString(R"({"w": 100, "h": 100, "op": 10, "assets": [%1], "layers": [%2]})")
                                         .arg(GetParam().assets, GetParam().layers)
                                         .toUtf8());
    ASSERT_TRUE(run.ok);
    const QImage image = run.main()->render_image(0, QSize(100, 100));
    EXPECT_GT(image.pixelColor(GetParam().painted).alpha(), 200);
    EXPECT_EQ(image.pixelColor(GetParam().empty).alpha(), 0);
}

// Red, green and blue from 0 to 1, without the alpha, which square_layer adds.
const QString red = QStringLiteral("1, 0, 0");
const QString blue = QStringLiteral("0, 0, 1");
const QString white = QStringLiteral("1, 1, 1");

// The child in the first case stands at (10, 30) under a parent at (50, 50), so it is painted at
// (60, 80). In the last case the matte has no parent and stays at (60, 60), while the mover brings
// the shown square there from (10, 10); a matte moved along with it would lie at (110, 110) and
// hide everything.
INSTANTIATE_TEST_SUITE_P(
    Placements, LottieImportParents,
    ::testing::Values(
        PlacedParent{"ChildOfAPrecomposition",
                     square_layer("Child", 2, R"("parent": 1,)", "10, 30", red) +
                         R"(, {"ty": 0, "ind": 1, "refId": "c", "w": 100, "h": 100, "ks": {"p": {"a": 0, "k": [50, 50]}}})",
                     R"({"id": "c", "layers": [)" + square_layer("Inside", 1, "", "10, 10", blue) + "]}",
                     {60, 80}, {10, 30}},
        PlacedParent{"ChildOfAMattedLayer",
                     square_layer("Matte", 1, R"("td": 1,)", "50, 50", white).replace("[20, 20]", "[100, 100]") +
                         "," + square_layer("Shown", 2, R"("tt": 1, "ks": {"p": {"a": 0, "k": [30, 0]}},)", "10, 10", blue) +
                         "," + square_layer("Child", 3, R"("parent": 2,)", "10, 50", red),
                     QString(), {40, 50}, {10, 50}},
        PlacedParent{"MatteParentedToTheLayerItMattes",
                     square_layer("Matte", 1, R"("td": 1, "parent": 2,)", "10, 10", white) + "," +
                         square_layer("Shown", 2, R"("tt": 1, "ks": {"p": {"a": 0, "k": [50, 50]}},)", "10, 10", blue),
                     QString(), {60, 60}, {10, 10}},
        PlacedParent{"MatteStaysWhileTheMattedLayersParentMoves",
                     R"({"ty": 3, "ind": 9, "nm": "Mover", "ks": {"p": {"a": 0, "k": [50, 50]}}},)" +
                         square_layer("Matte", 1, R"("td": 1,)", "60, 60", white) + "," +
                         square_layer("Shown", 2, R"("tt": 1, "parent": 9,)", "10, 10", blue),
                     QString(), {60, 60}, {10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

// A precomposition layer's opacity is keyed in the time of the composition holding it, however
// the layer shifts and stretches the time of what it shows; saving keys it there again.
TEST(LottieImportLayers, PrecompositionOpacityFollowsTheHoldersTime)
{
    // The values for "st" and "sr" of the precomposition layer.
    struct Timing
    {
        double start;
        double stretch;
    };
    // Covers a later and an earlier start, and a stretch below and above 1, so neither a missed
    // shift nor a missed scale can pass by chance.
    for ( const Timing timing : {Timing{10, 1}, Timing{-6, 1}, Timing{4, 0.5}, Timing{3, 2}} )
    {
        // The layer fades from frame 10 to 20 of the main composition. Keyed in the shown
        // composition's time with a start of 10, the fade would appear from 20 to 30 instead. The
        // wide "ip" and "op" keep the square present under each timing, so opacity alone changes
        // the pixel.
        const QString text = QString(R"({"w": 100, "h": 100, "op": 60,
            "assets": [{"id": "c", "layers": [%1]}],
            "layers": [{"ty": 0, "ind": 1, "refId": "c", "w": 100, "h": 100, "st": %2, "sr": %3, "ip": -100, "op": 100,
                "ks": {"o": {"a": 1, "k": [{"t": 10, "s": [100], "o": {"x": 0, "y": 0}, "i": {"x": 1, "y": 1}},
                                           {"t": 20, "s": [0]}]}}}]})")
                                 .arg(square_layer("Inside", 1, R"("ip": -100, "op": 200,)", "50, 50", red).replace("[20, 20]", "[100, 100]"))
                                 .arg(timing.start)
                                 .arg(timing.stretch);
        LottieImport run = import_lottie(text.toUtf8());
        ASSERT_TRUE(run.ok);
        // Full at the first key, gone at the second and about half, 255 / 2, midway, as the
        // handles make the fade linear.
        for ( const auto& [frame, alpha] : {std::pair{10, 255}, std::pair{15, 128}, std::pair{20, 0}} )
        {
            const QImage image = run.main()->render_image(frame, QSize(100, 100));
            EXPECT_NEAR(image.pixelColor(50, 50).alpha(), alpha, 3) << "frame " << frame << ", start " << timing.start;
        }

        io::lottie::LottieFormat format;
        const QJsonObject saved = QJsonDocument::fromJson(format.save(run.main(), {})).object();
        // Stays empty if no layer of type 0 was saved, which the size check below then reports.
        QJsonArray keys;
        for ( const QJsonValue layer : saved["layers"].toArray() )
            if ( layer["ty"].toInt() == 0 )
                keys = layer["ks"]["o"]["k"].toArray();
        ASSERT_EQ(keys.size(), 2) << "start " << timing.start;
        // Saving must turn the keys back into the holder's time, whatever start and stretch were
        // used.
        EXPECT_NEAR(keys[0].toObject()["t"].toDouble(), 10, 1e-3);
        EXPECT_NEAR(keys[1].toObject()["t"].toDouble(), 20, 1e-3);
    }
}

// One time remap with the start and stretch it has to override.
struct TimeRemap
{
    const char* name;
    // JSON property giving seconds of the shown composition. At 60 frames a second, 0.5 stands for
    // frame 30.
    const char* remap;
    double start;
    double stretch;
    /// The frame shown at frames 0, 20, 30, 60 and 80 of the holder, as lottie-web shows it.
    std::array<int, 5> shown;
};

void PrintTo(const TimeRemap& c, std::ostream* os) { *os << c.name; }

/// A square whose left edge stands at its composition's frame, from 0 to 100.
QString remapped_document(const TimeRemap& c)
{
    // The square is 10 wide and its centre moves from 5 to 105 over 100 frames, so its left edge
    // reads as the frame number: at frame 15 the centre is at 20 and the edge at 15. The layer
    // also fades out from frame 20 to 40, in the holder's time.
    return QString(R"({"w": 200, "h": 50, "fr": 60, "op": 120,
        "assets": [{"id": "c", "layers": [{"ty": 4, "ind": 1, "ip": 0, "op": 1000, "ks": {"p": {"a": 1, "k": [
            {"t": 0, "s": [5, 25], "o": {"x": 0.5, "y": 0.5}, "i": {"x": 0.5, "y": 0.5}}, {"t": 100, "s": [105, 25]}]}},
            "shapes": [{"ty": "rc", "p": {"a": 0, "k": [0, 0]}, "s": {"a": 0, "k": [10, 10]}, "r": {"a": 0, "k": 0}},
                       {"ty": "fl", "c": {"a": 0, "k": [1, 0, 0, 1]}, "o": {"a": 0, "k": 100}}]}]}],
        "layers": [{"ty": 0, "ind": 1, "refId": "c", "w": 200, "h": 50, "ip": 0, "op": 120, "st": %2, "sr": %3,
            "tm": %1, "ks": {"o": {"a": 1, "k": [{"t": 20, "s": [100], "o": {"x": 0, "y": 0}, "i": {"x": 1, "y": 1}},
                                                  {"t": 40, "s": [0]}]}}}]})")
        .arg(c.remap)
        .arg(c.start)
        .arg(c.stretch);
}

// Scans the middle row, where the square is centred. The threshold of 32 is low enough to find the
// square at half opacity; -1 means nothing is painted.
int left_edge(const QImage& image)
{
    for ( int x = 0; x < image.width(); x++ )
        if ( image.pixelColor(x, 25).alpha() > 32 )
            return x;
    return -1;
}

/// A remap's keys as (time, seconds), or its still value at time -1.
std::vector<std::pair<double, double>> remap_values(const QJsonValue& remap)
{
    // A still remap has a number in "k", which toArray() turns into an empty list, so the loop
    // adds nothing to it. The time of -1 keeps a still value distinct from a key at frame 0.
    std::vector<std::pair<double, double>> values;
    if ( remap["a"].toInt() == 0 )
        values.emplace_back(-1, remap["k"].toDouble());
    for ( const QJsonValue key : remap["k"].toArray() )
        values.emplace_back(key["t"].toDouble(), key["s"][0].toDouble());
    return values;
}

// Each case is checked twice, after the import and again after saving and reopening.
class LottieImportTimeRemap : public ::testing::TestWithParam<TimeRemap> {};

// The remap, in seconds of the shown composition, is read at the holder's time and replaces
// the start time and stretch; the layer's opacity stays keyed in the holder's time.
TEST_P(LottieImportTimeRemap, ShowsTheRemappedFrameAndSavesItAgain)
{
    LottieImport run = import_lottie(remapped_document(GetParam()).toUtf8());
    ASSERT_TRUE(run.ok);
    // The remap must be understood, not passed over with a warning.
    EXPECT_EQ(run.warnings(), QStringList());
    const std::array<int, 5> frames{0, 20, 30, 60, 80};
    // Compares the rendered frames with the expected ones; the text tells which of the two passes
    // failed.
    auto check = [&](model::Composition* main, const char* when) {
        for ( std::size_t i = 0; i < frames.size(); i++ )
        {
            const QImage image = main->render_image(frames[i], QSize(200, 50));
            // From frame 40 on the layer has faded out, so the remaining frames are expected to be
            // empty instead of showing a position.
            if ( frames[i] < 40 )
                EXPECT_NEAR(left_edge(image), GetParam().shown[i], 1) << when << " frame " << frames[i];
            else
                EXPECT_EQ(left_edge(image), -1) << when << " frame " << frames[i] << ": faded out";
        }
        // Frame 30 is halfway through the fade, so alpha is about 128. Adding 5 to the left edge
        // samples the centre of the square, away from its smoothed border.
        EXPECT_NEAR(main->render_image(30, QSize(200, 50)).pixelColor(GetParam().shown[2] + 5, 25).alpha(), 128, 4)
            << when;
    };
    check(run.main(), "imported");

    io::lottie::LottieFormat format;
    const QByteArray saved = format.save(run.main(), {});
    const QJsonObject layer = QJsonDocument::fromJson(saved).object()["layers"].toArray()[0].toObject();
    // Times and seconds must come back exactly, with neither the start nor the stretch worked into
    // them.
    EXPECT_EQ(remap_values(layer["tm"]), remap_values(QJsonDocument::fromJson(GetParam().remap).object()));
    EXPECT_EQ(layer["ks"]["o"]["k"][0]["t"].toDouble(), 20);
    // Opening the saved text again shows that the written remap also renders the same, beyond
    // having the same keys.
    LottieImport again = import_lottie(saved);
    ASSERT_TRUE(again.ok);
    check(again.main(), "saved and opened again");
}

// The keyed cases go from 0 to 0.5 seconds over 60 frames: frame 20 shows a sixth of a second,
// which is frame 10, and frame 80 holds the last value, frame 30. The second case has a start and
// stretch but the same result, and the still one shows 0.25 * 60 = 15 throughout.
INSTANTIATE_TEST_SUITE_P(
    Remaps, LottieImportTimeRemap,
    ::testing::Values(
        TimeRemap{"Keyed", R"({"a": 1, "k": [{"t": 0, "s": [0], "o": {"x": [0], "y": [0]}, "i": {"x": [1], "y": [1]}},
                                             {"t": 60, "s": [0.5]}]})",
                  0, 1, {0, 10, 15, 30, 30}},
        TimeRemap{"KeyedWithStartAndStretch", R"({"a": 1, "k": [{"t": 0, "s": [0], "o": {"x": [0], "y": [0]},
                                                                  "i": {"x": [1], "y": [1]}}, {"t": 60, "s": [0.5]}]})",
                  10, 2, {0, 10, 15, 30, 30}},
        TimeRemap{"Still", R"({"a": 0, "k": 0.25})", 10, 1, {15, 15, 15, 15, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// The document's size is rounded to the nearest whole number, so both 100.4 and 99.6 give 100.
TEST(LottieImportLayers, FractionalSizesAreKept)
{
    // Sizes written as fractions were read as 0: the document had no size and the
    // precomposition clipped everything away.
    LottieImport run = import_lottie(QString(R"({"w": 100.4, "h": 99.6, "op": 10,
        "assets": [{"id": "c", "layers": [%1]}],
        "layers": [{"ty": 0, "ind": 1, "refId": "c", "w": 100, "h": 100.5}]})")
                                         .arg(square_layer("Inside", 1, "", "50, 50", red))
                                         .toUtf8());
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.main()->width.get(), 100);
    EXPECT_EQ(run.main()->height.get(), 100);
    // The centre must be painted, which needs the precomposition's height of 100.5 to be accepted
    // as well.
    const QImage image = run.main()->render_image(0, QSize(100, 100));
    EXPECT_GT(image.pixelColor(50, 50).alpha(), 200);
}

} // namespace
