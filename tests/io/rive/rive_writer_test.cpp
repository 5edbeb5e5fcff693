#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../lottie/lottie_tools.hpp"
#include "io/binary_stream.hpp"
#include "io/rive/rive_exporter.hpp"
#include "io/rive/rive_loader.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"
#include "rive_writer_support.hpp"

using namespace orvanth;
using test::find_record;

namespace {

QJsonObject values_at(const QJsonArray& brief, int index)
{
    return test::brief_values(brief[index]);
}

QJsonArray exported(model::Composition* composition)
{
    test::RiveExport result = test::export_rive(composition);
    EXPECT_TRUE(result.ok);
    return test::rive_brief(result.bytes);
}

/// Where the "Shape" records are, in file order.
std::vector<int> shape_records(const QJsonArray& brief)
{
    std::vector<int> found;
    for ( int at = find_record(brief, "Shape"); at >= 0; at = find_record(brief, "Shape", at + 1) )
        found.push_back(at);
    return found;
}

bool flagged_hidden(const QJsonArray& brief, int index)
{
    return values_at(brief, index)["drawableFlags"].toInt() == 1;
}

/// A layer of the main composition showing a new 512 by 512 composition of 60 frames.
model::PreCompLayer* show_new_composition(test::ModelDocument& doc, const QSizeF& size)
{
    model::Composition* shown = doc.add_composition(512, 512);
    auto layer = doc.add<model::PreCompLayer>(doc.comp->shapes);
    layer->composition.set_value(QVariant::fromValue(shown));
    layer->size.set(size);
    return layer;
}

/// The keys of the file by object id and property key: frame and value of each, in file order.
std::map<std::pair<int, int>, std::vector<std::pair<int, QJsonValue>>> keys_of(const QJsonArray& brief)
{
    std::map<std::pair<int, int>, std::vector<std::pair<int, QJsonValue>>> keys;
    int object = -1;
    int property = -1;
    for ( int i = 0; i < brief.size(); i++ )
    {
        const QString type = test::brief_type(brief[i]);
        if ( type == QLatin1String("KeyedObject") )
            object = values_at(brief, i)["objectId"].toInt();
        else if ( type == QLatin1String("KeyedProperty") )
            property = values_at(brief, i)["propertyKey"].toInt();
        else if ( type.startsWith(QLatin1String("KeyFrame")) )
            keys[{object, property}].emplace_back(values_at(brief, i)["frame"].toInt(), values_at(brief, i)["value"]);
    }
    return keys;
}

/// The value at @p frame of @p keys (two or more) run straight from key to key, held past the ends.
double straight_value_at(const std::vector<std::pair<int, QJsonValue>>& keys, int frame)
{
    std::size_t k = 0;
    while ( k + 2 < keys.size() && keys[k + 1].first <= frame )
        k++;
    const double ratio = double(frame - keys[k].first) / (keys[k + 1].first - keys[k].first);
    const double from = keys[k].second.toDouble();
    return from + (keys[k + 1].second.toDouble() - from) * std::clamp(ratio, 0.0, 1.0);
}

const QStringList state_machine = {"StateMachine", "StateMachineLayer", "AnimationState", "EntryState",
                                   "StateTransition", "AnyState", "ExitState"};

} // namespace

TEST(RiveWriter, EmptyDocumentIsThePrologueAlone)
{
    model::Document document;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    { io::rive::RiveExporter exporter(&buffer, nullptr); }
    EXPECT_EQ(buffer.data(), QByteArray("RIVE\x07\x00\x00\x00\x17\x00", 10));
}

TEST(RiveWriter, EmptyCompositionHasItsAnimationAndStateMachine)
{
    test::ModelDocument doc;
    const QJsonArray brief = exported(doc.comp);
    EXPECT_EQ(test::brief_types(brief), QStringList({"Backboard", "Artboard", "LinearAnimation"}) + state_machine);
}

TEST(RiveWriter, GroupWithRectangleAndFill)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(10, 10, 20, 20), Qt::red);
    group->shapes[0]->name.set(QStringLiteral("paint"));
    const QJsonArray brief = exported(doc.comp);
    ASSERT_EQ(test::brief_types(brief).mid(1, 5), QStringList({"Artboard", "Shape", "Rectangle", "Fill", "SolidColor"}));
    EXPECT_EQ(values_at(brief, 2)["parentId"], 0);
    EXPECT_EQ(values_at(brief, 3)["parentId"], 1);
    EXPECT_EQ(values_at(brief, 4)["parentId"], 1);
    EXPECT_EQ(values_at(brief, 5)["parentId"], 3);
    EXPECT_EQ(values_at(brief, 4)["name"], "paint");
    EXPECT_EQ(values_at(brief, 5)["name"], "paint");
    EXPECT_EQ(values_at(brief, 5)["colorValue"], "#ff0000");
}

TEST(RiveWriter, ArtboardsLieSideBySide)
{
    test::ModelDocument doc;
    doc.add_composition();
    doc.add_composition(512, 100);
    const QJsonArray brief = exported(doc.comp);
    const int first = find_record(brief, "Artboard");
    const int third = find_record(brief, "Artboard", find_record(brief, "Artboard", first + 1) + 1);
    EXPECT_EQ(values_at(brief, first)["x"].toDouble(), 0);
    EXPECT_EQ(values_at(brief, third)["x"].toDouble(), 1072);
}

// Rive plays frames at the animation's rate and for its duration, 60 and 60 unless told.
TEST(RiveWriter, AnimationCarriesRateAndLength)
{
    test::ModelDocument doc;
    doc.comp->fps.set(30);
    doc.comp->animation->first_frame.set(10);
    doc.comp->animation->last_frame.set(100);
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->opacity.set_keyframe(10, 0.f);
    group->opacity.set_keyframe(100, 1.f);
    const QJsonArray brief = exported(doc.comp);
    const QJsonObject anim = values_at(brief, find_record(brief, "LinearAnimation"));
    EXPECT_EQ(anim["fps"], 30);
    EXPECT_EQ(anim["duration"], 90);
    const int key = find_record(brief, "KeyFrameDouble");
    // Counted from the animation's start.
    EXPECT_EQ(values_at(brief, key)["frame"], 0);
    EXPECT_EQ(values_at(brief, key + 1)["frame"], 90);
}

TEST(RiveWriter, FramesAreWholeDistinctAndNotNegative)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->opacity.set_keyframe(-3, 0.1f);
    group->opacity.set_keyframe(12.2, 0.2f);
    group->opacity.set_keyframe(12.4, 0.3f);
    group->opacity.set_keyframe(12.6, 0.4f);
    const QJsonArray brief = exported(doc.comp);
    QList<int> frames;
    QList<double> values;
    for ( int i = find_record(brief, "KeyFrameDouble"); i >= 0 && test::brief_type(brief[i]) == "KeyFrameDouble"; i++ )
    {
        frames.push_back(values_at(brief, i)["frame"].toInt());
        values.push_back(values_at(brief, i)["value"].toDouble());
    }
    EXPECT_EQ(frames, QList<int>({0, 12, 13}));
    ASSERT_EQ(values.size(), 3);
    EXPECT_NEAR(values[1], 0.3, 1e-6);
}

// Rive's frame 0 is the composition's first frame: keys before it give way to one there,
// with the value the property has then, instead of the last of them.
TEST(RiveWriter, KeysBeforeTheStartGiveTheValueThere)
{
    test::ModelDocument doc;
    doc.comp->animation->first_frame.set(10);
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->opacity.set_keyframe(0, 0.f);
    group->opacity.set_keyframe(5, 0.2f);
    group->opacity.set_keyframe(20, 0.8f);
    group->transform->position.set_keyframe(0, QPointF(0, 0));
    group->transform->position.set_keyframe(20, QPointF(100, 40));
    const QJsonArray brief = exported(doc.comp);
    const auto keys = keys_of(brief);
    const int group_id = brief[2].toObject()["-id"].toInt();
    // Opacity (18) runs from 0.2 at 5 to 0.8 at 20; x (13) and y (14) from 0 at 0 to (100, 40) at 20.
    const std::pair<int, std::vector<std::pair<int, double>>> expected[] = {
        {18, {{0, 0.4}, {10, 0.8}}}, {13, {{0, 50}, {10, 100}}}, {14, {{0, 20}, {10, 40}}}};
    for ( const auto& [property, values] : expected )
    {
        const auto& found = keys.at({group_id, property});
        ASSERT_EQ(found.size(), values.size()) << property;
        for ( std::size_t i = 0; i < values.size(); i++ )
        {
            EXPECT_EQ(found[i].first, values[i].first) << property;
            EXPECT_NEAR(found[i].second.toDouble(), values[i].second, 1e-4) << property;
        }
    }
}

// An auto-oriented node turns along its motion path: with a uniform scale the turn is the node's
// own, keyed on every frame; under a scale that is not uniform it cannot be, and is left out.
TEST(RiveWriter, AutoOrientTurnsAlongThePath)
{
    for ( const bool uniform : {true, false} )
    {
        test::ModelDocument doc;
        auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
        group->auto_orient.set(true);
        group->transform->scale.set(QVector2D(2, uniform ? 2 : 1));
        group->transform->position.set_keyframe(0, QPointF(0, 0));
        group->transform->position.set_keyframe(60, QPointF(0, 60));
        const QJsonArray brief = exported(doc.comp);
        const auto keys = keys_of(brief);
        const auto found = keys.find({brief[2].toObject()["-id"].toInt(), 15});
        ASSERT_EQ(found != keys.end(), uniform);
        if ( !uniform )
            continue;
        // Straight down the screen: a quarter turn, clockwise.
        ASSERT_EQ(found->second.size(), 60u);
        EXPECT_EQ(found->second[30].first, 30);
        EXPECT_NEAR(found->second[30].second.toDouble(), M_PI / 2, 1e-6);
    }
}

// Rive runs a value straight from key to key: where a motion path bends, the node is keyed on every
// frame along it, at the place the model gives it then; a straight stretch keeps its two keys.
TEST(RiveWriter, CurvedMotionIsKeyedAlongItsPath)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    auto& position = group->transform->position;
    using math::bezier::Point;
    position.set_keyframe(0, QPointF(0, 0))->set_transition(model::KeyframeTransition(QPointF(0.42, 0), QPointF(1, 1)));
    position.set_keyframe(10, QVariant::fromValue(Point(QPointF(50, 0), QPointF(50, 0), QPointF(50, 40))))
        ->set_transition(model::KeyframeTransition(QPointF(0.42, 0), QPointF(0.58, 1)));
    position.set_keyframe(20, QVariant::fromValue(Point(QPointF(100, 0), QPointF(100, 40), QPointF(100, 0))));

    const QJsonArray brief = exported(doc.comp);
    const auto keys = keys_of(brief);
    const int group_id = brief[2].toObject()["-id"].toInt();
    for ( const auto& [property, axis] : {std::pair{13, 0}, std::pair{14, 1}} )
    {
        const auto& found = keys.at({group_id, property});
        ASSERT_EQ(found.size(), 12u) << property;
        EXPECT_EQ(found[0].first, 0);
        for ( int i = 1; i < 12; i++ )
        {
            const int frame = 9 + i;
            EXPECT_EQ(found[i].first, frame) << property;
            const QPointF at = position.get_at(frame);
            EXPECT_NEAR(found[i].second.toDouble(), axis ? at.y() : at.x(), 1e-3) << property << " at " << frame;
        }
    }
}

TEST(RiveWriter, RotationIsInRadians)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->transform->rotation.set(90);
    const QJsonArray brief = exported(doc.comp);
    EXPECT_NEAR(values_at(brief, find_record(brief, "Shape"))["rotation"].toDouble(), M_PI / 2, 1e-6);
}

// A Rive node has no anchor: its place makes up for the anchor, turned with it.
TEST(RiveWriter, NodeOffsetFollowsTheAnchorTurned)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->transform->anchor_point.set(QPointF(10, 20));
    group->transform->position.set(QPointF(110, 220));
    auto turned = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    turned->transform->anchor_point.set(QPointF(10, 20));
    turned->transform->position.set(QPointF(110, 220));
    turned->transform->rotation.set(90);
    const QJsonArray brief = exported(doc.comp);
    // The last in the list comes first.
    const QJsonObject first = values_at(brief, find_record(brief, "Shape"));
    const QJsonObject second = values_at(brief, find_record(brief, "Shape", find_record(brief, "Shape") + 1));
    EXPECT_NEAR(first["x"].toDouble(), 130, 1e-4);
    EXPECT_NEAR(first["y"].toDouble(), 210, 1e-4);
    EXPECT_NEAR(second["x"].toDouble(), 100, 1e-4);
    EXPECT_NEAR(second["y"].toDouble(), 200, 1e-4);
}

// The runtime refuses paints and paths outside a shape.
TEST(RiveWriter, LayersThatDrawAreShapes)
{
    test::ModelDocument doc;
    auto outer = doc.add<model::Layer>(doc.comp->shapes);
    doc.add_box(outer->shapes, QRectF(0, 0, 10, 10), Qt::red);
    auto drawing = doc.add<model::Layer>(doc.comp->shapes);
    doc.add<model::Fill>(drawing->shapes);
    doc.add<model::Rect>(drawing->shapes);
    const QJsonArray brief = exported(doc.comp);
    EXPECT_EQ(test::brief_types(brief).mid(2, 4), QStringList({"Shape", "Rectangle", "Fill", "SolidColor"}));
    EXPECT_EQ(test::brief_type(brief[6]), "Node");
}

// A hidden layer is written as a visible one is, its drawables flagged hidden as Rive hides them;
// a hidden path inside a drawn shape, which Rive cannot hide, is left out.
TEST(RiveWriter, HiddenGroupsAreWrittenFlaggedHidden)
{
    test::ModelDocument doc;
    auto hidden = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    hidden->visible.set(false);
    auto shown = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::blue);
    auto hidden_path = doc.add<model::Rect>(shown->shapes);
    hidden_path->visible.set(false);
    const QJsonArray brief = exported(doc.comp);
    // Rive's first drawable is on top: the model's last shape comes first.
    const std::vector<int> shapes = shape_records(brief);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_FALSE(flagged_hidden(brief, shapes[0]));
    EXPECT_TRUE(flagged_hidden(brief, shapes[1]));
    EXPECT_EQ(find_record(brief, "Rectangle", shapes[1]), shapes[1] + 1);
    EXPECT_EQ(find_record(brief, "Rectangle", shapes[0] + 2), shapes[1] + 1);
}

// A masking layer's mask is written flagged hidden, so that it does not draw over the content,
// and a clipping shape under the layer clips the content by the mask's shapes.
TEST(RiveWriter, MaskIsAHiddenClipSource)
{
    test::ModelDocument doc;
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    layer->mask->mask.set(model::MaskSettings::Alpha);
    doc.add_box(layer->shapes, QRectF(0, 0, 50, 50), Qt::white);
    doc.add_box(layer->shapes, QRectF(0, 0, 100, 100), Qt::red);
    const test::RiveExport result = test::export_rive(doc.comp);
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join('\n').toStdString();
    const QJsonArray brief = test::rive_brief(result.bytes);
    // The content comes first, as Rive's first drawable is on top, then the mask.
    const std::vector<int> shapes = shape_records(brief);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_FALSE(flagged_hidden(brief, shapes[0]));
    EXPECT_TRUE(flagged_hidden(brief, shapes[1]));
    // Ids count the artboard's objects from the artboard.
    const int artboard = find_record(brief, "Artboard");
    const int clip = find_record(brief, "ClippingShape");
    ASSERT_GE(clip, 0);
    EXPECT_EQ(values_at(brief, clip)["sourceId"].toInt(), shapes[1] - artboard);
    EXPECT_EQ(values_at(brief, clip)["parentId"].toInt(), values_at(brief, shapes[0])["parentId"].toInt());
}

// An inverted mask of one outline clips by the even-odd rule with a square far beyond the
// drawing, both in a hidden node; one of more outlines, which could overlap, cannot clip and
// is said so, and the layer is written without its mask.
TEST(RiveWriter, InvertedMaskClipsAroundItsOutline)
{
    test::ModelDocument doc;
    for ( int outlines : {1, 2} )
    {
        auto layer = doc.add<model::Layer>(doc.comp->shapes);
        layer->name.set(QStringLiteral("inverted %1").arg(outlines));
        layer->mask->mask.set(model::MaskSettings::Alpha);
        layer->mask->inverted.set(true);
        auto mask = doc.add_box(layer->shapes, QRectF(0, 0, 50, 50), Qt::white);
        if ( outlines == 2 )
            doc.add<model::Ellipse>(mask->shapes);
        doc.add_box(layer->shapes, QRectF(0, 0, 100, 100), Qt::red);
    }
    const test::RiveExport result = test::export_rive(doc.comp);
    EXPECT_EQ(result.warnings, QStringList{"inverted 2: an inverted mask of more than one shape cannot be a Rive "
                                           "clip; the layer is written without its mask"});
    const QJsonArray brief = test::rive_brief(result.bytes);
    const int artboard = find_record(brief, "Artboard");
    const int clip = find_record(brief, "ClippingShape");
    ASSERT_GE(clip, 0);
    EXPECT_EQ(find_record(brief, "ClippingShape", clip + 1), -1);
    EXPECT_EQ(values_at(brief, clip)["fillRule"].toInt(), 1);
    // The source is a node holding a hidden shape of the square, then the mask.
    const int frame = values_at(brief, clip)["sourceId"].toInt() + artboard;
    EXPECT_EQ(test::brief_type(brief[frame]), QStringLiteral("Node"));
    EXPECT_EQ(test::brief_type(brief[frame + 1]), QStringLiteral("Shape"));
    EXPECT_TRUE(flagged_hidden(brief, frame + 1));
    EXPECT_GE(values_at(brief, frame + 2)["width"].toDouble(), 1e6);
    EXPECT_EQ(values_at(brief, frame + 3)["parentId"].toInt(), frame - artboard);
    EXPECT_TRUE(flagged_hidden(brief, frame + 3));
}

// A text along a path is written as it lies at the first frame, said where it would move.
TEST(RiveWriter, TextAlongAPathIsItsOutlineAtTheStart)
{
    for ( const bool moving : {false, true} )
    {
        test::ModelDocument doc;
        auto group = doc.add<model::Group>(doc.comp->shapes);
        doc.add<model::Fill>(group->shapes);
        auto curve = doc.add<model::Path>(group->shapes);
        curve->shape.set(math::bezier::Bezier(std::vector<math::bezier::Point>{QPointF(0, 50), QPointF(100, 60)}));
        curve->visible.set(false);
        auto text = doc.add<model::TextShape>(group->shapes);
        text->name.set(QStringLiteral("along"));
        text->font->family.set(QStringLiteral("DejaVu Sans"));
        text->text.set(QStringLiteral("ab"));
        ASSERT_TRUE(text->path.set_ref(curve));
        if ( moving )
        {
            text->path_offset.set_keyframe(0, 0.f);
            text->path_offset.set_keyframe(60, 40.f);
        }
        const test::RiveExport result = test::export_rive(doc.comp);
        EXPECT_EQ(result.warnings, moving ? QStringList{"along: the text along its path is written as it lies at the first frame"}
                                          : QStringList{}) << moving;
        const QJsonArray brief = test::rive_brief(result.bytes);
        // "a" and "b" take two outlines each, the outside and the hole.
        int outlines = 0;
        for ( int i = find_record(brief, "PointsPath"); i >= 0; i = find_record(brief, "PointsPath", i + 1) )
            outlines++;
        EXPECT_EQ(outlines, 4) << moving;
    }
}

// A repeater after a repeater is repeated by it: the shapes after both are drawn once per pair
// of copies, and no more copies together than the model paints (100 by 100, not 100 by 200).
TEST(RiveWriter, RepeatersInsideRepeatersMakeTheirCopiesTogether)
{
    const struct
    {
        int outer, inner, drawn;
    } cases[] = {{3, 4, 12}, {100, 200, model::Repeater::copy_limit}};
    for ( const auto& [outer, inner, drawn] : cases )
    {
        test::ModelDocument doc;
        auto group = doc.add<model::Group>(doc.comp->shapes);
        doc.add<model::Repeater>(group->shapes)->copies.set(outer);
        doc.add<model::Repeater>(group->shapes)->copies.set(inner);
        doc.add<model::Fill>(group->shapes);
        doc.add<model::Rect>(group->shapes)->size.set(QSizeF(4, 4));
        const QJsonArray brief = exported(doc.comp);
        int rectangles = 0;
        for ( int i = find_record(brief, "Rectangle"); i >= 0; i = find_record(brief, "Rectangle", i + 1) )
            rectangles++;
        EXPECT_EQ(rectangles, drawn) << outer << " by " << inner;
    }
}

// Each copy's opacity, run straight from key to key, is the model's factor for that copy on every
// frame: while the number of copies grows and the fade moves, and where a fade runs and then
// steepens, which a key left out by the mean of its unevenly spaced neighbours would smooth over.
TEST(RiveWriter, CopiesFadeAsTheModelFadesThem)
{
    const std::function<void(model::Repeater*)> setups[] = {
        [](model::Repeater* repeater) {
            repeater->copies.set_keyframe(0, 2);
            repeater->copies.set_keyframe(50, 8);
            repeater->start_opacity.set_keyframe(0, 1.f);
            repeater->start_opacity.set_keyframe(60, 0.5f);
            repeater->end_opacity.set(0.3f);
        },
        [](model::Repeater* repeater) {
            repeater->copies.set(1);
            repeater->start_opacity.set_keyframe(0, 0.f);
            repeater->start_opacity.set_keyframe(4, 0.4f);
            repeater->start_opacity.set_keyframe(5, 0.6f);
        },
    };
    for ( const auto& setup : setups )
    {
        test::ModelDocument doc;
        auto group = doc.add<model::Group>(doc.comp->shapes);
        auto repeater = doc.add<model::Repeater>(group->shapes);
        repeater->name.set(QStringLiteral("copies"));
        setup(repeater);
        doc.add<model::Fill>(group->shapes);
        doc.add<model::Rect>(group->shapes)->size.set(QSizeF(4, 4));
        const QJsonArray brief = exported(doc.comp);
        const auto keys = keys_of(brief);

        std::vector<int> copies;
        for ( int i = find_record(brief, "Shape"); i >= 0; i = find_record(brief, "Shape", i + 1) )
            if ( values_at(brief, i)["name"].toString() == QLatin1String("copies") )
                copies.push_back(brief[i].toObject()["-id"].toInt());
        ASSERT_EQ(int(copies.size()), repeater->max_copies());
        for ( std::size_t c = 0; c < copies.size(); c++ )
        {
            // The last copy is written first.
            const int copy = int(copies.size() - 1 - c);
            const auto& found = keys.at({copies[c], 18});
            ASSERT_GE(found.size(), 2u) << copy;
            EXPECT_LT(found.size(), 61u) << copy;
            for ( int frame = 0; frame <= 60; frame++ )
                EXPECT_NEAR(straight_value_at(found, frame), repeater->copy_factor(copy, frame), 1e-4)
                    << "copy " << copy << " at " << frame;
        }
    }
}

// Copies whose fades move on every frame of a long animation take keys on whole frames up to
// a bound for the whole file, said once: 500 copies growing and fading for 9,000 frames would
// otherwise be sampled 4.5 million times (10,000 copies on 10,000 frames wrote 300 MB). The
// copies keyed before the bound still fade as the model fades them.
TEST(RiveWriter, FadingCopiesAreKeyedWithinABound)
{
    test::ModelDocument doc;
    doc.comp->animation->last_frame.set(9000);
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto repeater = doc.add<model::Repeater>(group->shapes);
    repeater->name.set(QStringLiteral("copies"));
    const model::KeyframeTransition eased(QPointF(0.3, 0), QPointF(0.7, 1));
    repeater->copies.set_keyframe(0, 1)->set_transition(eased);
    repeater->copies.set_keyframe(9000, 500);
    repeater->start_opacity.set_keyframe(0, 1.f)->set_transition(eased);
    repeater->start_opacity.set_keyframe(9000, 0.f);
    repeater->end_opacity.set_keyframe(0, 0.f)->set_transition(eased);
    repeater->end_opacity.set_keyframe(9000, 1.f);
    doc.add<model::Fill>(group->shapes);
    doc.add<model::Rect>(group->shapes)->size.set(QSizeF(4, 4));

    const test::RiveExport result = test::export_rive(doc.comp);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.warnings, QStringList{"Too many frames to key along curves, fades and turns: the rest are "
                                           "written at their own keys only"});
    const QJsonArray brief = test::rive_brief(result.bytes);
    const auto keys = keys_of(brief);
    std::size_t written = 0;
    for ( const auto& [keyed, list] : keys )
        written += list.size();
    EXPECT_LE(written, 2000000u);
    // The last copy, written first, is keyed on the frames where its factor bends.
    int last = find_record(brief, "Shape");
    while ( last >= 0 && values_at(brief, last)["name"].toString() != QLatin1String("copies") )
        last = find_record(brief, "Shape", last + 1);
    ASSERT_GE(last, 0);
    const auto& found = keys.at({brief[last].toObject()["-id"].toInt(), 18});
    ASSERT_GE(found.size(), 2u);
    for ( int frame : {0, 6000, 8000, 8900, 9000} )
        EXPECT_NEAR(straight_value_at(found, frame), repeater->copy_factor(499, frame), 1e-4) << frame;
}

// A trim is written under each stroke it cuts, as Rive trims strokes only; a fill it cuts is said
// to be written whole.
TEST(RiveWriter, TrimIsWrittenUnderItsStrokes)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto fill = doc.add<model::Fill>(group->shapes);
    fill->name.set(QStringLiteral("cut fill"));
    doc.add<model::Stroke>(group->shapes);
    auto trim = doc.add<model::Trim>(group->shapes);
    trim->multiple.set(model::Trim::Individually);
    trim->end.set(0.5f);
    doc.add<model::Rect>(group->shapes)->size.set(QSizeF(20, 20));
    const test::RiveExport result = test::export_rive(doc.comp);
    EXPECT_EQ(result.warnings, QStringList{"cut fill: Rive trims strokes only; the fill is written whole"});
    const QJsonArray brief = test::rive_brief(result.bytes);
    const int artboard = find_record(brief, "Artboard");
    const int stroke = find_record(brief, "Stroke");
    const int trimmed = find_record(brief, "TrimPath");
    ASSERT_GE(trimmed, 0);
    EXPECT_EQ(find_record(brief, "TrimPath", trimmed + 1), -1);
    EXPECT_EQ(values_at(brief, trimmed)["parentId"].toInt(), stroke - artboard);
    EXPECT_EQ(values_at(brief, trimmed)["end"].toDouble(), 0.5);
    EXPECT_EQ(values_at(brief, trimmed)["modeValue"].toInt(), 2);
}

// A stroke around a group whose trim cuts all of its paths, as rigs draw their limbs, is
// trimmed by it, through groups that hold only that group; around a trimmed group beside an
// uncut shape, which one Rive trim cannot tell apart, it is written whole.
TEST(RiveWriter, StrokeAroundATrimmedGroupIsTrimmed)
{
    const struct
    {
        const char* name;
        int depth;
        bool beside;
        bool trimmed;
    } cases[] = {{"one group", 1, false, true}, {"two groups", 2, false, true}, {"beside a shape", 1, true, false}};
    for ( const auto& c : cases )
    {
        test::ModelDocument doc;
        auto outer = doc.add<model::Group>(doc.comp->shapes);
        doc.add<model::Stroke>(outer->shapes);
        model::Group* inner = outer;
        for ( int i = 0; i < c.depth; i++ )
            inner = doc.add<model::Group>(inner->shapes);
        doc.add<model::Trim>(inner->shapes)->end.set(0.25f);
        doc.add<model::Rect>(inner->shapes)->size.set(QSizeF(20, 20));
        if ( c.beside )
            doc.add<model::Ellipse>(outer->shapes)->size.set(QSizeF(10, 10));
        const QJsonArray brief = exported(doc.comp);
        const int artboard = find_record(brief, "Artboard");
        const int trimmed = find_record(brief, "TrimPath");
        EXPECT_EQ(trimmed >= 0, c.trimmed) << c.name;
        if ( trimmed < 0 )
            continue;
        EXPECT_EQ(values_at(brief, trimmed)["parentId"].toInt(), find_record(brief, "Stroke") - artboard) << c.name;
        EXPECT_EQ(values_at(brief, trimmed)["end"].toDouble(), 0.25) << c.name;
    }
}

// A layer follows the transform of the layer it names as parent, and not its opacity: it is
// written inside a plain node that carries the parent's transform.
TEST(RiveWriter, LayerFollowsItsParentLayer)
{
    test::ModelDocument doc;
    auto parent = doc.add<model::Layer>(doc.comp->shapes);
    parent->name.set(QStringLiteral("parent"));
    parent->transform->position.set(QPointF(50, 40));
    parent->opacity.set(0);
    auto child = doc.add<model::Layer>(doc.comp->shapes);
    child->name.set(QStringLiteral("child"));
    child->parent.set_value(QVariant::fromValue(parent));
    doc.add_box(child->shapes, QRectF(0, 0, 10, 10), Qt::red);
    const QJsonArray brief = exported(doc.comp);
    int child_at = -1;
    for ( int i = 0; i < brief.size(); i++ )
        if ( values_at(brief, i)["name"].toString() == QLatin1String("child") )
            child_at = i;
    ASSERT_GT(child_at, 0);
    const QJsonObject carrier = values_at(brief, child_at - 1);
    EXPECT_EQ(test::brief_type(brief[child_at - 1]), "Node");
    EXPECT_EQ(brief[child_at - 1].toObject()["-id"].toInt(), values_at(brief, child_at)["parentId"].toInt());
    EXPECT_EQ(carrier["name"].toString(), "parent");
    EXPECT_EQ(carrier["x"].toDouble(), 50);
    EXPECT_EQ(carrier["y"].toDouble(), 40);
    EXPECT_FALSE(carrier.contains("opacity") && carrier["opacity"].toDouble() != 1);
}

// Rive has no layer range: a layer shown for part of the composition holds its opacity at 0 outside it.
TEST(RiveWriter, LayerRangeHidesItOutside)
{
    test::ModelDocument doc;
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    layer->opacity.set(0.8f);
    layer->animation->first_frame.set(10);
    layer->animation->last_frame.set(30);
    doc.add_box(layer->shapes, QRectF(0, 0, 10, 10), Qt::red);
    auto whole = doc.add<model::Layer>(doc.comp->shapes);
    whole->animation->last_frame.set(60);
    doc.add_box(whole->shapes, QRectF(0, 0, 10, 10), Qt::blue);
    const QJsonArray brief = exported(doc.comp);
    const int keyed = find_record(brief, "KeyedProperty");
    ASSERT_GE(keyed, 0);
    EXPECT_EQ(values_at(brief, keyed)["propertyKey"].toInt(), 18);
    EXPECT_EQ(find_record(brief, "KeyedProperty", keyed + 1), -1);
    const double expected[][2] = {{0, 0}, {10, 0.8}, {30, 0}};
    for ( int i = 0; i < 3; i++ )
    {
        const QJsonObject key = values_at(brief, keyed + 1 + i);
        EXPECT_EQ(key["frame"].toInt(), expected[i][0]);
        EXPECT_NEAR(key["value"].toDouble(), expected[i][1], 1e-6);
        EXPECT_EQ(key["interpolationType"].toInt(), 0);
    }
    EXPECT_EQ(test::brief_type(brief[keyed + 4]), "StateMachine");
}

// Holds are written as holds, straight keys as straight, other easings as cubic keys naming a
// curve object of the artboard, one per distinct curve, after the drawables (whose ids stay as
// they are) and before the animation; read back, every stretch eases as it did.
TEST(RiveWriter, KeysKeepTheirEasing)
{
    const model::KeyframeTransition held(QPointF(0, 0), QPointF(1, 1), true);
    const model::KeyframeTransition ease(QPointF(0.42, 0), QPointF(0.58, 1));
    const model::KeyframeTransition ease_in(QPointF(0.42, 0), QPointF(1, 1));
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    group->opacity.set_keyframe(0, 0.f)->set_transition(held);
    group->opacity.set_keyframe(10, 0.5f)->set_transition(ease);
    group->opacity.set_keyframe(20, 1.f)->set_transition(model::KeyframeTransition(model::KeyframeTransition::Linear));
    group->opacity.set_keyframe(30, 0.f);
    // The position is written as x and y, each easing as it does; a curve met again is the same object.
    group->transform->position.set_keyframe(0, QPointF(0, 0))->set_transition(ease_in);
    group->transform->position.set_keyframe(10, QPointF(100, 50))->set_transition(ease);
    group->transform->position.set_keyframe(20, QPointF(0, 0));

    const QJsonArray brief = exported(doc.comp);
    const int artboard = find_record(brief, "Artboard");
    const int first_curve = find_record(brief, "CubicInterpolator");
    ASSERT_GE(first_curve, 0);
    EXPECT_EQ(test::brief_type(brief[first_curve - 1]), "SolidColor");
    EXPECT_EQ(test::brief_type(brief[first_curve + 2]), "LinearAnimation");
    EXPECT_EQ(find_record(brief, "CubicInterpolator", first_curve + 2), -1);
    // Every record from the artboard on takes an id, the artboard 0.
    std::map<int, QJsonObject> curves;
    for ( int i = first_curve; i < first_curve + 2; i++ )
        curves[i - artboard] = values_at(brief, i);

    struct Written
    {
        int kind;
        QJsonObject curve;
    };
    std::map<int, std::vector<Written>> by_property;
    int property = -1;
    for ( int i = find_record(brief, "LinearAnimation"); i < brief.size(); i++ )
    {
        const QString type = test::brief_type(brief[i]);
        if ( type == "KeyedProperty" )
            property = values_at(brief, i)["propertyKey"].toInt();
        if ( type != "KeyFrameDouble" )
            continue;
        const QJsonObject key = values_at(brief, i);
        const int kind = key["interpolationType"].toInt();
        EXPECT_EQ(key.contains("interpolatorId"), kind == 2);
        by_property[property].push_back({kind, curves[key["interpolatorId"].toInt(-1)]});
    }
    auto expect_curve = [](const QJsonObject& curve, const model::KeyframeTransition& transition) {
        EXPECT_NEAR(curve["x1"].toDouble(), transition.before().x(), 1e-6);
        EXPECT_NEAR(curve["y1"].toDouble(), transition.before().y(), 1e-6);
        EXPECT_NEAR(curve["x2"].toDouble(), transition.after().x(), 1e-6);
        EXPECT_NEAR(curve["y2"].toDouble(), transition.after().y(), 1e-6);
    };
    const std::vector<Written>& opacity = by_property[18];
    ASSERT_EQ(opacity.size(), 4u);
    EXPECT_EQ(opacity[0].kind, 0);
    EXPECT_EQ(opacity[1].kind, 2);
    expect_curve(opacity[1].curve, ease);
    EXPECT_EQ(opacity[2].kind, 1);
    for ( int axis : {13, 14} )
    {
        const std::vector<Written>& keys = by_property[axis];
        ASSERT_EQ(keys.size(), 3u) << axis;
        EXPECT_EQ(keys[0].kind, 2);
        expect_curve(keys[0].curve, ease_in);
        EXPECT_EQ(keys[1].kind, 2);
        expect_curve(keys[1].curve, ease);
    }

    auto imported = test::import_rive(test::export_rive(doc.comp).bytes);
    auto read = qobject_cast<model::Group*>(imported->artboard()->shapes[0]);
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->opacity.get_at(5), 0, 1e-6);
    EXPECT_NEAR(read->opacity.get_at(12.5), 0.5 + 0.5 * ease.lerp_factor(0.25), 1e-5);
    EXPECT_NEAR(read->opacity.get_at(25), 0.5, 1e-5);
    const double factor = ease_in.lerp_factor(0.25);
    EXPECT_NEAR(read->transform->position.get_at(2.5).x(), 100 * factor, 1e-3);
    EXPECT_NEAR(read->transform->position.get_at(2.5).y(), 50 * factor, 1e-3);
}

// The model clips a shown composition to its layer's size, Rive a nested artboard to its artboard.
TEST(RiveWriter, ShownCompositionTakesItsLayerSize)
{
    test::ModelDocument doc;
    show_new_composition(doc, QSizeF(300, 200));
    const QJsonArray brief = exported(doc.comp);
    const int first = find_record(brief, "Artboard");
    const int second = find_record(brief, "Artboard", first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(values_at(brief, first)["width"].toDouble(), 100);
    EXPECT_EQ(values_at(brief, second)["width"].toDouble(), 300);
    EXPECT_EQ(values_at(brief, second)["height"].toDouble(), 200);
}

// A nested artboard holds still unless an animation of it is applied: the shown composition plays
// at the layer's time, as a share of its animation's length, held at its ends outside it.
TEST(RiveWriter, ShownCompositionPlaysAtTheLayerTime)
{
    test::ModelDocument doc;
    model::PreCompLayer* layer = show_new_composition(doc, QSizeF(100, 100));
    layer->timing->start_time.set(10);
    layer->timing->stretch.set(0.5f);
    const QJsonArray brief = exported(doc.comp);
    const int nested = find_record(brief, "NestedArtboard");
    ASSERT_GE(nested, 0);
    ASSERT_EQ(test::brief_type(brief[nested + 1]), "NestedRemapAnimation");
    const QJsonObject remap = values_at(brief, nested + 1);
    EXPECT_EQ(remap["parentId"].toInt(), brief[nested].toObject()["-id"].toInt());
    EXPECT_EQ(remap["animationId"].toInt(), 0);

    // The shown time is (t - 10) * 2: it starts at frame 10 and reaches its end, 60, at frame 40.
    const auto keys = keys_of(brief);
    const auto& times = keys.at({brief[nested + 1].toObject()["-id"].toInt(), 202});
    const std::pair<int, double> expected[] = {{0, 0}, {10, 0}, {40, (60 - 0.001) / 60}, {60, (60 - 0.001) / 60}};
    ASSERT_EQ(times.size(), std::size(expected));
    for ( std::size_t i = 0; i < times.size(); i++ )
    {
        EXPECT_EQ(times[i].first, expected[i].first);
        EXPECT_NEAR(times[i].second.toDouble(), expected[i].second, 1e-5);
    }
}

// A remapped time follows no straight line: the share is keyed on every frame.
TEST(RiveWriter, RemappedCompositionPlaysAtTheRemappedTime)
{
    test::ModelDocument doc;
    model::PreCompLayer* layer = show_new_composition(doc, QSizeF(100, 100));
    layer->timing->start_time.set(10);
    layer->remaps_time.set(true);
    layer->time_remap.set_keyframe(0, 30.f);
    layer->time_remap.set_keyframe(30, 0.f)->set_transition(model::KeyframeTransition(QPointF(0.5, 0), QPointF(1, 1)));
    layer->time_remap.set_keyframe(60, 60.f);
    const QJsonArray brief = exported(doc.comp);
    const int nested = find_record(brief, "NestedArtboard");
    ASSERT_GE(nested, 0);
    const auto keys = keys_of(brief);
    const auto& times = keys.at({brief[nested + 1].toObject()["-id"].toInt(), 202});
    ASSERT_EQ(times.size(), 61u);
    for ( const auto& [time, share] : times )
        EXPECT_NEAR(share.toDouble(), std::min(layer->time_remap.get_at(time) / 60.0, (60 - 0.001) / 60), 1e-5) << time;
}

TEST(RiveWriter, StrokeCarriesItsCapAndJoin)
{
    const struct
    {
        model::Stroke::Cap cap;
        model::Stroke::Join join;
        int rive_cap;
        int rive_join;
    } cases[] = {
        {model::Stroke::ButtCap, model::Stroke::MiterJoin, 0, 0},
        {model::Stroke::RoundCap, model::Stroke::RoundJoin, 1, 1},
        {model::Stroke::SquareCap, model::Stroke::BevelJoin, 2, 2},
    };
    for ( const auto& c : cases )
    {
        test::ModelDocument doc;
        auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
        auto stroke = doc.add<model::Stroke>(group->shapes);
        stroke->cap.set(c.cap);
        stroke->join.set(c.join);
        const QJsonArray brief = exported(doc.comp);
        const int at = find_record(brief, "Stroke");
        ASSERT_GE(at, 0);
        EXPECT_EQ(values_at(brief, at)["cap"].toInt(), c.rive_cap) << c.cap;
        EXPECT_EQ(values_at(brief, at)["join"].toInt(), c.rive_join) << c.join;
    }
}

// A Rive shape paints the paths under it down to the next shape: a group without paints of its
// own is a plain node, so that its paths take the paints of the group around it.
TEST(RiveWriter, GroupWithoutPaintsIsANode)
{
    test::ModelDocument doc;
    auto outer = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(outer->shapes)->color.set(Qt::red);
    auto inner = doc.add<model::Group>(outer->shapes);
    inner->name.set(QStringLiteral("inner"));
    doc.add<model::Rect>(inner->shapes);
    doc.add<model::Ellipse>(inner->shapes);
    const QJsonArray brief = exported(doc.comp);
    EXPECT_EQ(test::brief_types(brief).mid(2, 6),
              QStringList({"Shape", "Node", "Ellipse", "Rectangle", "Fill", "SolidColor"}));
    EXPECT_EQ(values_at(brief, 3)["name"].toString(), "inner");
    EXPECT_EQ(values_at(brief, 3)["parentId"].toInt(), brief[2].toObject()["-id"].toInt());
    EXPECT_EQ(values_at(brief, 4)["parentId"].toInt(), brief[3].toObject()["-id"].toInt());
}

// The model paints with each styler the paths after it in its group, Rive with a shape's paints
// every path of the shape: stylers that paint different paths get a shape each, holding copies
// of the paths they paint, under a node that stands for the group.
TEST(RiveWriter, PaintsOfDifferentPathsAreSplit)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(Qt::blue);
    doc.add<model::Ellipse>(group->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(Qt::red);
    doc.add<model::Rect>(group->shapes);
    const QJsonArray brief = exported(doc.comp);
    EXPECT_EQ(test::brief_types(brief).mid(2, 10),
              QStringList({"Node", "Shape", "Rectangle", "Fill", "SolidColor", "Shape", "Rectangle", "Ellipse", "Fill",
                           "SolidColor"}));
    const int parents[][2] = {{3, 2}, {4, 3}, {5, 3}, {7, 2}, {8, 7}, {9, 7}, {10, 7}};
    for ( const auto& [record, parent] : parents )
        EXPECT_EQ(values_at(brief, record)["parentId"].toInt(), brief[parent].toObject()["-id"].toInt()) << record;
    // The red fill paints the rectangle alone and lies on top; the blue one paints both.
    EXPECT_EQ(QColor(values_at(brief, 6)["colorValue"].toString()), QColor(Qt::red));
    EXPECT_EQ(QColor(values_at(brief, 11)["colorValue"].toString()), QColor(Qt::blue));
}

// A fill before a trim paints the trimmed paths, a stroke after it the paths it paints on the
// stroke's behalf: both shapes of the split hold the path, and the stroke the trim.
TEST(RiveWriter, SplitPaintsKeepThePathsOfATrim)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes);
    doc.add<model::Trim>(group->shapes);
    doc.add<model::Stroke>(group->shapes);
    doc.add<model::Rect>(group->shapes);
    const test::RiveExport result = test::export_rive(doc.comp);
    EXPECT_EQ(result.warnings.size(), 1);
    const QJsonArray brief = test::rive_brief(result.bytes);
    const std::vector<int> shapes = shape_records(brief);
    // The trim itself is no path: one shape per paint.
    ASSERT_EQ(shapes.size(), 2u);
    for ( int shape : shapes )
    {
        const int rect = find_record(brief, "Rectangle", shape);
        ASSERT_GE(rect, 0);
        EXPECT_EQ(values_at(brief, rect)["parentId"].toInt(), brief[shape].toObject()["-id"].toInt());
    }
    const int stroke = find_record(brief, "Stroke");
    const int trim = find_record(brief, "TrimPath");
    ASSERT_GE(trim, 0);
    EXPECT_EQ(values_at(brief, trim)["parentId"].toInt(), brief[stroke].toObject()["-id"].toInt());
}

TEST(RiveWriter, GradientCarriesItsPointsAndStops)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 100, 100), Qt::red);
    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set(QGradientStops{{0, Qt::red}, {1, Qt::blue}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->type.set(model::Gradient::Radial);
    gradient->start_point.set(QPointF(50, 50));
    gradient->end_point.set(QPointF(100, 50));
    static_cast<model::Fill*>(group->shapes[0])->use.set_value(QVariant::fromValue(gradient));
    const QJsonArray brief = exported(doc.comp);
    const int paint = find_record(brief, "RadialGradient");
    ASSERT_GE(paint, 0);
    EXPECT_EQ(values_at(brief, paint)["startX"].toDouble(), 50);
    EXPECT_EQ(values_at(brief, paint)["endX"].toDouble(), 100);
    const int paint_id = brief[paint].toObject()["-id"].toInt();
    ASSERT_EQ(test::brief_type(brief[paint + 1]), "GradientStop");
    EXPECT_EQ(values_at(brief, paint + 1)["parentId"], paint_id);
    EXPECT_EQ(values_at(brief, paint + 2)["colorValue"], "#0000ff");
    EXPECT_EQ(values_at(brief, paint + 2)["position"].toDouble(), 1);
}

// A Rive gradient's stops are objects of their own: animated stops are keyed one by one.
TEST(RiveWriter, AnimatedGradientStopsAreKeyed)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 100, 100), Qt::red);
    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set_keyframe(0, QGradientStops{{0, Qt::red}, {1, Qt::blue}});
    colors->colors.set_keyframe(60, QGradientStops{{0.5, Qt::green}, {1, Qt::blue}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    static_cast<model::Fill*>(group->shapes[0])->use.set_value(QVariant::fromValue(gradient));
    const QJsonArray brief = exported(doc.comp);
    const int first_stop = find_record(brief, "GradientStop");
    ASSERT_GE(first_stop, 0);
    const int id = brief[first_stop].toObject()["-id"].toInt();
    const auto keys = keys_of(brief);
    // Position (39) and colour (38) of the first stop; the second, which holds still, is keyed as well.
    const auto& positions = keys.at({id, 39});
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[1].first, 60);
    EXPECT_NEAR(positions[1].second.toDouble(), 0.5, 1e-6);
    const auto& colours = keys.at({id, 38});
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(QColor(colours[0].second.toString()), QColor(Qt::red));
    EXPECT_EQ(QColor(colours[1].second.toString()), QColor(Qt::green));
    EXPECT_EQ(keys.at({id + 1, 39}).size(), 2u);
}

TEST(RiveWriter, PolystarSizeIsItsDiameter)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes);
    auto star = doc.add<model::PolyStar>(group->shapes);
    star->outer_radius.set(100);
    star->inner_radius.set(40);
    const QJsonArray brief = exported(doc.comp);
    const QJsonObject values = values_at(brief, find_record(brief, "Star"));
    EXPECT_EQ(values["width"].toDouble(), 200);
    EXPECT_EQ(values["height"].toDouble(), 200);
    EXPECT_NEAR(values["innerRadius"].toDouble(), 0.4, 1e-6);
}

TEST(RiveWriter, VertexKinds)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto path = doc.add<model::Path>(group->shapes);
    math::bezier::Bezier bezier;
    bezier.points().push_back(math::bezier::Point({10, 20}, {10, 20}, {13, 24}, math::bezier::Corner));
    bezier.points().push_back(math::bezier::Point({0, 0}, {0, -5}, {0, 5}, math::bezier::Symmetrical));
    bezier.points().push_back(math::bezier::Point({5, 5}, {5, 5}, {5, 5}, math::bezier::Corner));
    path->shape.set(bezier);
    const QJsonArray brief = exported(doc.comp);
    const int first = find_record(brief, "PointsPath") + 1;
    ASSERT_EQ(test::brief_types(brief).mid(first, 3),
              QStringList({"CubicDetachedVertex", "CubicMirroredVertex", "StraightVertex"}));
    EXPECT_NEAR(values_at(brief, first)["outRotation"].toDouble(), 0.9273, 1e-4);
    EXPECT_NEAR(values_at(brief, first)["outDistance"].toDouble(), 5, 1e-6);
    EXPECT_NEAR(values_at(brief, first + 1)["rotation"].toDouble(), M_PI / 2, 1e-6);
    EXPECT_NEAR(values_at(brief, first + 1)["distance"].toDouble(), 5, 1e-6);
    EXPECT_EQ(values_at(brief, first + 2).keys(), QStringList({"parentId", "x", "y"}));
}

// Importers close the shape alone and leave the path's own flag behind: the shape's flag is drawn.
TEST(RiveWriter, PathIsClosedAsItsShape)
{
    for ( const bool closed : {true, false} )
    {
        test::ModelDocument doc;
        auto path = doc.add<model::Path>(doc.add<model::Group>(doc.comp->shapes)->shapes);
        path->closed.set(!closed);
        math::bezier::Bezier bezier({math::bezier::Point({0, 0}), math::bezier::Point({10, 0}), math::bezier::Point({0, 10})},
                                    closed);
        path->shape.set(bezier);
        const QJsonArray brief = exported(doc.comp);
        const int at = find_record(brief, "PointsPath");
        ASSERT_GE(at, 0);
        EXPECT_EQ(values_at(brief, at)["isClosed"].toBool(), closed);
    }
}

TEST(RiveWriter, PathKeyWithTooFewPointsIsReported)
{
    test::ModelDocument doc;
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto path = doc.add<model::Path>(group->shapes);
    math::bezier::Bezier three;
    for ( int i = 0; i < 3; i++ )
        three.add_point(QPointF(i, i));
    math::bezier::Bezier two;
    for ( int i = 0; i < 2; i++ )
        two.add_point(QPointF(i, 2 * i));
    path->shape.set_keyframe(0, three);
    path->shape.set_keyframe(10, two);
    test::RiveExport result = test::export_rive(doc.comp);
    EXPECT_EQ(result.errors, QStringList({"Bezier has mismatching number of points"}));
    const QJsonArray brief = test::rive_brief(result.bytes);
    // Per vertex: its keyed object, then six keyed properties with their keys.
    QList<int> keys_per_vertex;
    for ( int i = find_record(brief, "KeyedObject"); i >= 0; i = find_record(brief, "KeyedObject", i + 1) )
    {
        int keys = 0;
        for ( int j = i + 1; j < brief.size() && test::brief_type(brief[j]).startsWith("Key") &&
                             test::brief_type(brief[j]) != "KeyedObject"; j++ )
            keys += test::brief_type(brief[j]) == "KeyFrameDouble";
        keys_per_vertex.push_back(keys);
    }
    EXPECT_EQ(keys_per_vertex, QList<int>({12, 12, 6}));
}

TEST(RiveWriter, RefusedWriteFailsTheSave)
{
    test::ModelDocument doc;
    doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), Qt::red);
    io::rive::RiveFormat format;
    QStringList warnings, errors;
    test::collect_messages(format, warnings, errors);
    test::RefusingDevice device(20);
    EXPECT_FALSE(format.save(device, QStringLiteral("x.riv"), doc.comp, {}));
    EXPECT_FALSE(errors.isEmpty());
}

// Written and read back, an object keeps its type and values; empty texts are left out.
TEST(RiveWriter, RecordsReadBackAsWritten)
{
    io::rive::TypeSystem types;
    io::rive::Object object(types.get_type(io::rive::TypeId::Stroke));
    object.set("name", QString());
    object.set("thickness", 2.5f);
    object.set("isVisible", true);
    object.set("cap", quint64(300));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    io::rive::RiveSerializer serializer(&buffer);
    serializer.write_property_table({});
    serializer.write_object(object);
    io::BinaryInputStream stream(buffer.data());
    io::rive::RiveLoader loader(stream, nullptr);
    io::rive::Object read = loader.read_object();
    ASSERT_TRUE(read.has_type());
    EXPECT_EQ(read.type()->id, io::rive::TypeId::Stroke);
    EXPECT_FALSE(read.has("name"));
    EXPECT_EQ(read.get<float>("thickness"), 2.5f);
    EXPECT_TRUE(read.get<bool>("isVisible"));
    EXPECT_EQ(read.get<quint64>("cap"), 300u);
}

// A Rive paint has no opacity: a half transparent fill must not come back opaque.
TEST(RiveWriter, FillOpacityGoesIntoTheColour)
{
    test::ModelDocument doc;
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 10, 10), QColor(255, 0, 0));
    auto fill = static_cast<model::Fill*>(group->shapes[0]);
    fill->opacity.set_keyframe(0, 1.f);
    fill->opacity.set_keyframe(60, 0.5f);
    auto imported = test::import_rive(test::export_rive(doc.comp).bytes);
    auto layer = qobject_cast<model::Group*>(imported->artboard()->shapes[0]);
    ASSERT_TRUE(layer);
    auto read = qobject_cast<model::Fill*>(layer->shapes[0]);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->color.keyframe_count(), 2);
    EXPECT_EQ(read->color.keyframe(1)->value().value<QColor>().alpha(), 128);
    EXPECT_EQ(read->color.keyframe(0)->value().value<QColor>().alpha(), 255);
}

// Values are held by hash; a record lists them in its type's order, so that the same
// document always gives the same bytes.
TEST(RiveWriter, RecordValuesFollowTheTypeOrder)
{
    io::rive::TypeSystem types;
    io::rive::Object object(types.get_type(io::rive::TypeId::Node));
    object.set("y", 2.0f);
    object.set("x", 1.0f);
    object.set("opacity", 0.5f);
    object.set("parentId", quint64(3));
    object.set("name", QStringLiteral("n"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    io::rive::RiveSerializer(&buffer).write_object(object);
    EXPECT_EQ(buffer.data().toHex(' '), QByteArray("02 04 01 6e 05 03 12 00 00 00 3f 0d 00 00 80 3f 0e 00 00 00 40 00"));
}
