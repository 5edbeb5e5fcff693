#include <gtest/gtest.h>

#include <cmath>

#include "../lottie/lottie_tools.hpp"
#include "io/binary_stream.hpp"
#include "io/rive/rive_exporter.hpp"
#include "io/rive/rive_loader.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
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

// Masks are not written: a masking layer's mask is written flagged hidden, so that it does not
// draw over the content it would have masked.
TEST(RiveWriter, MaskIsWrittenFlaggedHidden)
{
    test::ModelDocument doc;
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    layer->mask->mask.set(model::MaskSettings::Alpha);
    doc.add_box(layer->shapes, QRectF(0, 0, 50, 50), Qt::white);
    doc.add_box(layer->shapes, QRectF(0, 0, 100, 100), Qt::red);
    const QJsonArray brief = exported(doc.comp);
    // The content comes first, as Rive's first drawable is on top, then the mask.
    const std::vector<int> shapes = shape_records(brief);
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_FALSE(flagged_hidden(brief, shapes[0]));
    EXPECT_TRUE(flagged_hidden(brief, shapes[1]));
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

// The model clips a shown composition to its layer's size, Rive a nested artboard to its artboard.
TEST(RiveWriter, ShownCompositionTakesItsLayerSize)
{
    test::ModelDocument doc;
    model::Composition* shown = doc.add_composition(512, 512);
    auto layer = doc.add<model::PreCompLayer>(doc.comp->shapes);
    layer->composition.set_value(QVariant::fromValue(shown));
    layer->size.set(QSizeF(300, 200));
    const QJsonArray brief = exported(doc.comp);
    const int first = find_record(brief, "Artboard");
    const int second = find_record(brief, "Artboard", first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(values_at(brief, first)["width"].toDouble(), 100);
    EXPECT_EQ(values_at(brief, second)["width"].toDouble(), 300);
    EXPECT_EQ(values_at(brief, second)["height"].toDouble(), 200);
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
