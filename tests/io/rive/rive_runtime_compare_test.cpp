// Our Rive exports in the Rive web runtime (the player Rive files are made for): each must
// load without errors with its artboards, animation and state machine, and the low-level
// runtime must draw its first artboard as we draw the composition, at the start, the
// middle and the end. Files built record by record must draw as the runtime draws them
// once we import them. The runtime runs in headless Chromium driven by puppeteer-core,
// with everything served from 127.0.0.1 by the test's own script.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/gradient_colors_list.hpp"
#include "model/assets/gradient_list.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"
#include "rive_browser.hpp"
#include "support/corpus.hpp"
#include "rive_records.hpp"
#include "rive_round_trip_scene.hpp"

using namespace orvanth;

namespace {

/// The drawings agree when a smaller share of pixels differ by more than the tolerance.
constexpr double agreeing_share = 0.03;

struct Scene
{
    const char* name;
    std::function<void(test::ModelDocument&)> build;
};

void gradient_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("gradient"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(10, 10, 80, 60), Qt::black);
    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(0, 0, 255)}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->start_point.set(QPointF(10, 0));
    gradient->end_point.set(QPointF(90, 0));
    static_cast<model::Fill*>(group->shapes[0])->use.set_value(QVariant::fromValue(gradient));
}

void turned_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("turned"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 40, 20), QColor(0, 150, 0));
    group->transform->anchor_point.set(QPointF(10, 5));
    group->transform->position.set(QPointF(50, 50));
    group->transform->rotation.set_keyframe(0, 0.f);
    group->transform->rotation.set_keyframe(60, 180.f);
    group->transform->scale.set_keyframe(0, QVector2D(1, 1));
    group->transform->scale.set_keyframe(60, QVector2D(1.5f, 0.5f));
    // A second composition: a second artboard.
    auto other = doc.add_composition(50, 50);
    doc.add_box(other->shapes, QRectF(5, 5, 20, 20), Qt::red);
}

void morphing_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("morphing"));
    // A path whose points move, under a radial gradient.
    auto group = doc.add<model::Group>(doc.comp->shapes);
    auto fill = doc.add<model::Fill>(group->shapes);
    auto path = doc.add<model::Path>(group->shapes);
    path->closed.set(true);
    auto shape = [](double reach) {
        math::bezier::Bezier bezier;
        bezier.points().push_back(math::bezier::Point({20, 20}, {20, 20}, {20 + reach / 2, 10}, math::bezier::Corner));
        bezier.points().push_back(math::bezier::Point({20 + reach, 20}, {20 + reach, 20}, {20 + reach, 20}, math::bezier::Corner));
        bezier.points().push_back(math::bezier::Point({20, 20 + reach}, {20, 20 + reach}, {20, 20 + reach}, math::bezier::Corner));
        bezier.set_closed(true);
        return bezier;
    };
    path->shape.set_keyframe(0, shape(30));
    path->shape.set_keyframe(60, shape(70));

    auto colors = doc.document->assets()->gradient_colors->values.insert(std::make_unique<model::GradientColors>(doc.document.get()));
    colors->colors.set(QGradientStops{{0, QColor(255, 255, 0)}, {1, QColor(0, 128, 0)}});
    auto gradient = doc.document->assets()->gradients->values.insert(std::make_unique<model::Gradient>(doc.document.get()));
    gradient->colors.set_value(QVariant::fromValue(colors));
    gradient->type.set(model::Gradient::Radial);
    gradient->start_point.set(QPointF(30, 30));
    gradient->highlight.set(QPointF(30, 30));
    gradient->end_point.set(QPointF(80, 30));
    fill->use.set_value(QVariant::fromValue(gradient));
}

void eased_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("eased"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(0, 0, 20, 20), QColor(0, 0, 200));
    // Eased in hard: at the middle the box has hardly moved, where a straight run has it halfway.
    group->transform->position.set_keyframe(0, QPointF(10, 40))->set_transition(
        model::KeyframeTransition(QPointF(0.9, 0), QPointF(1, 1)));
    group->transform->position.set_keyframe(60, QPointF(70, 40));
    // Held: opaque up to the last frames, where a straight run has it half faded at the middle.
    group->opacity.set_keyframe(0, 1.f)->set_transition(model::KeyframeTransition(QPointF(0, 0), QPointF(1, 1), true));
    group->opacity.set_keyframe(50, 0.1f);
}

/// An open path of three straight lines from @p start.
math::bezier::Bezier zigzag(const QPointF& start)
{
    math::bezier::Bezier bezier;
    for ( const QPointF& step : {QPointF(0, 0), QPointF(35, 0), QPointF(35, 12), QPointF(0, 12)} )
        bezier.add_point(start + step);
    return bezier;
}

/**
 * Strokes of two paths each, cut by trims whose start, end and offset move: the first cuts
 * the paths as one, the second each path alike; the third cuts the stroke of a group after
 * it, the fourth a stroke after it, which it paints.
 */
void trimmed_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("trimmed"));
    const model::Trim::MultipleShapes modes[] = {model::Trim::Simultaneously, model::Trim::Individually,
                                                 model::Trim::Simultaneously, model::Trim::Individually};
    for ( int i = 0; i < 4; i++ )
    {
        auto group = doc.add<model::Group>(doc.comp->shapes);
        auto stroke = std::make_unique<model::Stroke>(doc.document.get());
        stroke->color.set(QColor(200 * (i % 3 == 0), 150 * (i == 2), 200 * (i % 2)));
        stroke->width.set(5);
        // The stroke goes before the trim, or after it: alone in a group, or itself.
        if ( i < 2 )
            group->shapes.insert(std::move(stroke));
        auto trim = doc.add<model::Trim>(group->shapes);
        trim->multiple.set(modes[i]);
        trim->start.set_keyframe(0, 0.f);
        trim->start.set_keyframe(60, 0.3f);
        trim->end.set_keyframe(0, 0.6f);
        trim->end.set_keyframe(60, 0.9f);
        trim->offset.set_keyframe(0, 0.f);
        trim->offset.set_keyframe(60, 0.2f);
        model::Group* stroked = i == 2 ? doc.add<model::Group>(group->shapes) : group;
        if ( stroke )
            stroked->shapes.insert(std::move(stroke));
        for ( int k = 0; k < 2; k++ )
            doc.add<model::Path>(stroked->shapes)->shape.set(zigzag(QPointF(8 + 50 * (i % 2), 8 + 50 * (i / 2) + 22 * k)));
    }
}

/// A layer of two stripes seen through a mask that moves across it, turning, as it grows.
void masked_scene(test::ModelDocument& doc, bool inverted)
{
    doc.comp->name.set(QStringLiteral("masked"));
    auto layer = doc.add<model::Layer>(doc.comp->shapes);
    layer->animation->last_frame.set(doc.comp->animation->last_frame.get());
    layer->mask->mask.set(model::MaskSettings::Alpha);
    layer->mask->inverted.set(inverted);
    auto mask = doc.add_box(layer->shapes, QRectF(-15, -15, 30, 30), Qt::white);
    mask->transform->position.set_keyframe(0, QPointF(25, 40));
    mask->transform->position.set_keyframe(60, QPointF(70, 60));
    mask->transform->rotation.set_keyframe(0, 0.f);
    mask->transform->rotation.set_keyframe(60, 45.f);
    mask->transform->scale.set_keyframe(0, QVector2D(1, 1));
    mask->transform->scale.set_keyframe(60, QVector2D(1.5f, 1.5f));
    doc.add_box(layer->shapes, QRectF(0, 0, 100, 50), QColor(200, 0, 0));
    doc.add_box(layer->shapes, QRectF(0, 50, 100, 50), QColor(0, 0, 200));
}

/// A fill that paints the shapes of the groups after it, below their own paints: inside the
/// stroked ring it shows, under the red box it is hidden.
void reaching_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("reaching"));
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(QColor(0, 120, 0));
    doc.add_box(group->shapes, QRectF(10, 10, 30, 30), Qt::red);
    auto ring = doc.add<model::Group>(group->shapes);
    auto stroke = doc.add<model::Stroke>(ring->shapes);
    stroke->color.set(Qt::blue);
    stroke->width.set(4);
    auto ellipse = doc.add<model::Ellipse>(ring->shapes);
    ellipse->position.set(QPointF(65, 65));
    ellipse->size.set(QSizeF(40, 40));
    ring->transform->position.set_keyframe(0, QPointF(0, 0));
    ring->transform->position.set_keyframe(60, QPointF(-20, -10));
}

/// A square over a smaller one, filled by the even-odd rule: a frame with a hole.
void even_odd_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("even_odd"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(10, 10, 80, 80), QColor(150, 0, 150));
    static_cast<model::Fill*>(group->shapes[0])->fill_rule.set(model::Fill::EvenOdd);
    auto hole = doc.add<model::Rect>(group->shapes);
    hole->position.set(QPointF(50, 50));
    hole->size.set(QSizeF(40, 40));
}

/**
 * Boxes travelling along curved motion paths, eased: a group's place, and a rectangle's own
 * position. Run straight from key to key they would cut across the bends.
 */
void curved_motion_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("curved_motion"));
    using math::bezier::Point;
    auto group = doc.add_box(doc.comp->shapes, QRectF(-8, -8, 16, 16), QColor(0, 150, 0));
    auto& place = group->transform->position;
    place.set_keyframe(0, QVariant::fromValue(Point(QPointF(15, 80), QPointF(15, 80), QPointF(15, 10))))
        ->set_transition(model::KeyframeTransition(QPointF(0.6, 0), QPointF(0.4, 1)));
    place.set_keyframe(40, QVariant::fromValue(Point(QPointF(85, 80), QPointF(85, 10), QPointF(85, 95))));
    place.set_keyframe(60, QVariant::fromValue(Point(QPointF(50, 85), QPointF(70, 98), QPointF(50, 85))));

    auto rect = static_cast<model::Rect*>(doc.add_box(doc.comp->shapes, QRectF(0, 0, 12, 12), Qt::blue)->shapes[1]);
    rect->position.set_keyframe(0, QVariant::fromValue(Point(QPointF(20, 20), QPointF(20, 20), QPointF(50, 60))));
    rect->position.set_keyframe(60, QVariant::fromValue(Point(QPointF(80, 20), QPointF(50, 60), QPointF(80, 20))));
}

/// Two lines of text, filled and stroked, moving across the drawing.
void text_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("text"));
    auto group = doc.add<model::Group>(doc.comp->shapes);
    doc.add<model::Fill>(group->shapes)->color.set(QColor(0, 90, 200));
    auto stroke = doc.add<model::Stroke>(group->shapes);
    stroke->color.set(QColor(200, 0, 0));
    stroke->width.set(1.5);
    auto text = doc.add<model::TextShape>(group->shapes);
    text->font->family.set(QStringLiteral("DejaVu Sans"));
    text->font->size.set(24);
    text->font->style.set(QStringLiteral("Bold"));
    text->text.set(QStringLiteral("Rive\nText"));
    text->position.set_keyframe(0, QPointF(5, 35));
    text->position.set_keyframe(60, QPointF(35, 50));
}

/**
 * Repeaters: boxes turned about a point, each copy fading more, their number growing; and
 * rings stroked by a paint before the repeater, moved along a line that turns and grows.
 */
void repeater_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("repeated"));
    auto boxes = doc.add<model::Group>(doc.comp->shapes);
    auto turning = doc.add<model::Repeater>(boxes->shapes);
    turning->copies.set_keyframe(0, 2);
    turning->copies.set_keyframe(50, 8);
    turning->end_opacity.set(0.3f);
    turning->transform->anchor_point.set(QPointF(50, 50));
    turning->transform->position.set(QPointF(50, 50));
    turning->transform->rotation.set(40);
    doc.add<model::Fill>(boxes->shapes)->color.set(QColor(0, 0, 200));
    auto box = doc.add<model::Rect>(boxes->shapes);
    box->position.set(QPointF(50, 20));
    box->size.set(QSizeF(14, 14));

    auto rings = doc.add<model::Group>(doc.comp->shapes);
    auto stroke = doc.add<model::Stroke>(rings->shapes);
    stroke->color.set(QColor(200, 0, 0));
    stroke->width.set(2);
    auto row = doc.add<model::Repeater>(rings->shapes);
    row->copies.set(4);
    row->transform->position.set_keyframe(0, QPointF(18, 0));
    row->transform->position.set_keyframe(60, QPointF(14, 10));
    row->transform->scale.set_keyframe(0, QVector2D(1, 1));
    row->transform->scale.set_keyframe(60, QVector2D(1.2f, 1.2f));
    auto ring = doc.add<model::Ellipse>(rings->shapes);
    ring->position.set(QPointF(15, 80));
    ring->size.set(QSizeF(12, 12));
}

/**
 * A square with holes cut, under the non-zero rule, by shapes drawn the other way round: a
 * rectangle, an ellipse, a star and a path, the ellipse growing.
 */
void reversed_scene(test::ModelDocument& doc)
{
    doc.comp->name.set(QStringLiteral("reversed"));
    auto group = doc.add_box(doc.comp->shapes, QRectF(5, 5, 90, 90), QColor(0, 130, 60));
    auto rect = doc.add<model::Rect>(group->shapes);
    rect->position.set(QPointF(28, 28));
    rect->size.set(QSizeF(26, 20));
    rect->reversed.set(true);
    auto ellipse = doc.add<model::Ellipse>(group->shapes);
    ellipse->position.set(QPointF(72, 28));
    ellipse->size.set_keyframe(0, QSizeF(16, 16));
    ellipse->size.set_keyframe(60, QSizeF(30, 24));
    ellipse->reversed.set(true);
    auto star = doc.add<model::PolyStar>(group->shapes);
    star->position.set(QPointF(28, 72));
    star->outer_radius.set(15);
    star->inner_radius.set(7);
    star->reversed.set(true);
    auto path = doc.add<model::Path>(group->shapes);
    math::bezier::Bezier triangle;
    for ( const QPointF& point : {QPointF(60, 60), QPointF(85, 60), QPointF(72, 85)} )
        triangle.add_point(point);
    triangle.set_closed(true);
    path->shape.set(triangle);
    path->reversed.set(true);
}

const Scene scenes[] = {
    {"shapes_animated", [](test::ModelDocument& doc) { test::build_round_trip_scene(doc); }},
    {"gradient_fill", gradient_scene},
    {"turned_about_anchor", turned_scene},
    {"morphing_path_under_radial_gradient", morphing_scene},
    {"eased_and_held_keys", eased_scene},
    {"trimmed_strokes", trimmed_scene},
    {"layer_under_a_moving_mask", [](test::ModelDocument& doc) { masked_scene(doc, false); }},
    {"layer_around_a_moving_mask", [](test::ModelDocument& doc) { masked_scene(doc, true); }},
    {"fill_reaching_into_painted_groups", reaching_scene},
    {"even_odd_fill", even_odd_scene},
    {"curved_motion_paths", curved_motion_scene},
    {"text_as_outlines", text_scene},
    {"repeaters", repeater_scene},
    {"reversed_shapes_cut_holes", reversed_scene},
};

/// A file built record by record, drawn by the runtime and by us once imported.
struct ImportScene
{
    const char* name;
    std::function<std::vector<test::RiveRecord>()> records;
    int width, height;
    std::vector<double> frames;
};

QVariantMap matrix_values(const QTransform& t)
{
    return {{"xx", t.m11()}, {"xy", t.m12()}, {"yx", t.m21()}, {"yy", t.m22()}, {"tx", t.dx()}, {"ty", t.dy()}};
}

QTransform placed(double x, double y, double angle, double scale_x = 1, double scale_y = 1)
{
    return QTransform().translate(x, y).rotateRadians(angle).scale(scale_x, scale_y);
}

/**
 * A path skinned to a chain of two bones, bound elsewhere than they stand, by a skin that
 * turns, scales and moves it; under a shape and with a place of its own, which a skinned path
 * does not take. Its vertices weigh one bone, both, a bone and no bone; a cubic vertex weighs
 * its handles apart; a rounded corner is rounded where the path lands. A square rides the
 * second bone. The bones turn and the first one shortens.
 */
std::vector<test::RiveRecord> skinned_path_records()
{
    using namespace test::rive_records;
    auto packed = [](quint64 first, quint64 second) { return test::uint_value(first | second << 8); };
    return {
        {TypeId::Backboard, {}},
        {TypeId::Artboard, {{"name", QStringLiteral("skinned")}, {"width", 200}, {"height", 200}}},
        child(TypeId::Shape, 0, {{"x", 20}, {"y", 10}, {"rotation", 0.2}}),
        child(TypeId::PointsPath, 1, {{"x", 5}, {"y", 5}, {"rotation", 0.1}, {"isClosed", true}}),
        child(TypeId::StraightVertex, 2, {{"x", 0}, {"y", 0}}),
        child(TypeId::Weight, 3, {{"values", test::uint_value(255)}, {"indices", test::uint_value(1)}}),
        child(TypeId::CubicDetachedVertex, 2, {{"x", 60}, {"y", 0}, {"inRotation", 2.5}, {"inDistance", 20},
                                               {"outRotation", 0.8}, {"outDistance", 25}}),
        child(TypeId::CubicWeight, 5, {{"values", packed(128, 127)}, {"indices", packed(1, 2)}, {"inValues", test::uint_value(255)},
                                       {"inIndices", test::uint_value(1)}, {"outValues", test::uint_value(255)},
                                       {"outIndices", test::uint_value(2)}}),
        child(TypeId::StraightVertex, 2, {{"x", 60}, {"y", 30}, {"radius", 8}}),
        child(TypeId::Weight, 7, {{"values", test::uint_value(255)}, {"indices", test::uint_value(2)}}),
        child(TypeId::StraightVertex, 2, {{"x", 0}, {"y", 30}}),
        child(TypeId::Weight, 9, {{"values", packed(128, 127)}, {"indices", packed(0, 1)}}),
        child(TypeId::Fill, 1),
        child(TypeId::SolidColor, 11, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::RootBone, 0, {{"x", 40}, {"y", 40}, {"rotation", 0.3}, {"length", 50}}),
        child(TypeId::Bone, 13, {{"rotation", 0.4}, {"length", 30}}),
        child(TypeId::Skin, 2, matrix_values(placed(10, 5, 0.15, 1.1, 0.9))),
        [] {
            QVariantMap values = matrix_values(placed(30, 30, 0.2));
            values["parentId"] = test::uint_value(15);
            values["boneId"] = test::uint_value(13);
            return test::RiveRecord{TypeId::Tendon, values};
        }(),
        [] {
            QVariantMap values = matrix_values(placed(70, 50, 0.5, 1.2, 0.8));
            values["parentId"] = test::uint_value(15);
            values["boneId"] = test::uint_value(14);
            return test::RiveRecord{TypeId::Tendon, values};
        }(),
        child(TypeId::Shape, 14, {{"x", 10}}),
        child(TypeId::Rectangle, 18, {{"width", 20}, {"height", 10}}),
        child(TypeId::Fill, 18),
        child(TypeId::SolidColor, 20, {{"colorValue", QColor(Qt::blue)}}),
        test::animation(60),
        test::keyed_object(13),
        test::keyed_property(rotation_key),
        test::keyframe(0, 0.3),
        test::keyframe(40, 1.2),
        test::keyed_property(bone_length_key),
        test::keyframe(0, 50.0),
        test::keyframe(60, 20.0),
        test::keyed_object(14),
        test::keyed_property(rotation_key),
        test::keyframe(10, 0.4),
        test::keyframe(50, -0.8),
        test::keyed_object(1),
        test::keyed_property(x_key),
        test::keyframe(0, 20.0),
        test::keyframe(60, 60.0),
    };
}

/**
 * Constraints after a moving, turning target: a shape follows it at part strength and
 * turns with it, and a chain of two bones reaches for it, a square on each bone.
 */
std::vector<test::RiveRecord> constrained_records()
{
    using namespace test::rive_records;
    return {
        {TypeId::Backboard, {}},
        {TypeId::Artboard, {{"name", QStringLiteral("constrained")}, {"width", 200}, {"height", 200}}},
        child(TypeId::Node, 0, {{"x", 150}, {"y", 40}}),
        child(TypeId::Shape, 0, {{"x", 30}, {"y", 30}, {"rotation", 0.3}}),
        child(TypeId::Rectangle, 2, {{"width", 30}, {"height", 12}}),
        child(TypeId::Fill, 2),
        child(TypeId::SolidColor, 4, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::TranslationConstraint, 2, {{"targetId", test::uint_value(1)}, {"strength", 0.6}}),
        child(TypeId::RotationConstraint, 2, {{"targetId", test::uint_value(1)}, {"copyFactor", 0.5}, {"offset", true}}),
        child(TypeId::RootBone, 0, {{"x", 40}, {"y", 170}, {"rotation", -1.0}, {"length", 60}}),
        child(TypeId::Bone, 8, {{"rotation", 0.6}, {"length", 50}}),
        child(TypeId::IKConstraint, 9, {{"targetId", test::uint_value(1)}, {"parentBoneCount", test::uint_value(1)},
                                        {"invertDirection", true}}),
        child(TypeId::Shape, 9, {{"x", 10}}),
        child(TypeId::Rectangle, 11, {{"width", 16}, {"height", 16}}),
        child(TypeId::Fill, 11),
        child(TypeId::SolidColor, 13, {{"colorValue", QColor(Qt::blue)}}),
        child(TypeId::Shape, 8, {{"x", 20}}),
        child(TypeId::Rectangle, 15, {{"width", 30}, {"height", 8}}),
        child(TypeId::Fill, 15),
        child(TypeId::SolidColor, 17, {{"colorValue", QColor(0, 160, 0)}}),
        test::animation(60),
        test::keyed_object(1),
        test::keyed_property(x_key),
        test::keyframe(0, 150.0),
        test::keyframe(60, 40.0),
        test::keyed_property(y_key),
        test::keyframe(0, 40.0),
        test::keyframe(60, 160.0),
        test::keyed_property(rotation_key),
        test::keyframe(0, 0.0),
        test::keyframe(60, 3.0),
    };
}

/// A red square clipped by a rectangle elsewhere in the artboard that moves, turns and grows,
/// while the square moves too.
std::vector<test::RiveRecord> moving_clip_records()
{
    using namespace test::rive_records;
    constexpr quint64 width_key = 20;
    return {
        {TypeId::Backboard, {}},
        {TypeId::Artboard, {{"name", QStringLiteral("clipped")}, {"width", 200}, {"height", 200}}},
        child(TypeId::Shape, 0, {{"x", 60}, {"y", 100}}),
        child(TypeId::Rectangle, 1, {{"width", 60}, {"height", 90}}),
        child(TypeId::Shape, 0, {{"x", 100}, {"y", 100}}),
        child(TypeId::Rectangle, 3, {{"width", 180}, {"height", 180}}),
        child(TypeId::Fill, 3),
        child(TypeId::SolidColor, 5, {{"colorValue", QColor(Qt::red)}}),
        child(TypeId::ClippingShape, 3, {{"sourceId", test::uint_value(1)}, {"isVisible", true}}),
        test::animation(60),
        test::keyed_object(1),
        test::keyed_property(x_key),
        test::keyframe(0, 60.0),
        test::keyframe(60, 140.0),
        test::keyed_property(rotation_key),
        test::keyframe(0, 0.0),
        test::keyframe(60, 1.2),
        test::keyed_object(2),
        test::keyed_property(width_key),
        test::keyframe(0, 60.0),
        test::keyframe(60, 100.0),
        test::keyed_object(3),
        test::keyed_property(y_key),
        test::keyframe(0, 100.0),
        test::keyframe(60, 120.0),
    };
}

const ImportScene import_scenes[] = {
    {"skinned_path_on_moving_bones", skinned_path_records, 200, 200, {0, 25, 45}},
    {"constraints_after_a_moving_target", constrained_records, 200, 200, {0, 25, 45}},
    {"clip_by_a_moving_source", moving_clip_records, 200, 200, {0, 25, 45}},
};

/// Frames compared: the first, the middle and the last one shown.
std::vector<double> sample_frames(model::Composition* comp)
{
    const double first = comp->animation->first_frame.get();
    const double last = comp->animation->last_frame.get() - 1;
    return {first, (first + last) / 2, last};
}

struct Outcome
{
    QJsonObject result;
    std::unique_ptr<test::ModelDocument> doc;
};

/// The import scene's file and what the runtime said of it.
struct ImportOutcome
{
    QJsonObject result;
    QByteArray file;
};

/// Every scene exported and run in one browser run for the whole suite.
class RuntimeRuns
{
public:
    QString problem;

    static RuntimeRuns& get()
    {
        static RuntimeRuns runs;
        return runs;
    }

    const Outcome& outcome(const Scene& scene) const { return outcomes.at(scene.name); }
    const ImportOutcome& outcome(const ImportScene& scene) const { return import_outcomes.at(scene.name); }
    template<class AnyScene>
    QImage frame(const AnyScene& scene, int index) const
    {
        return QImage(dir.filePath(QStringLiteral("%1-%2.png").arg(scene.name).arg(index)));
    }

private:
    RuntimeRuns()
    {
        problem = test::rive_browser_missing({QStringLiteral("@rive-app/canvas/rive.js"),
                                              QStringLiteral("@rive-app/canvas-advanced/canvas_advanced.mjs")});
        if ( !problem.isEmpty() )
            return;

        QFile list(dir.filePath(QStringLiteral("files.tsv")));
        if ( !dir.isValid() || !list.open(QIODevice::WriteOnly) )
        {
            problem = QStringLiteral("no temporary folder");
            return;
        }
        // Each file drawn at the times given, as "<name>-<index>.png".
        auto add_file = [this, &list](const char* name, const QByteArray& bytes, int width, int height,
                                      const QStringList& seconds) {
            const QString file = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".riv"));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
            out.close();
            list.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                           .arg(file).arg(width).arg(height)
                           .arg(seconds.join(','), dir.filePath(QString::fromLatin1(name) + QStringLiteral("-")))
                           .toUtf8());
        };
        for ( const Scene& scene : scenes )
        {
            Outcome& outcome = outcomes[scene.name];
            outcome.doc = std::make_unique<test::ModelDocument>();
            scene.build(*outcome.doc);
            model::Composition* comp = outcome.doc->comp;
            QStringList seconds;
            for ( double frame : sample_frames(comp) )
                seconds.push_back(QString::number((frame - comp->animation->first_frame.get()) / comp->fps.get()));
            add_file(scene.name, test::export_rive(comp).bytes, comp->width.get(), comp->height.get(), seconds);
        }
        for ( const ImportScene& scene : import_scenes )
        {
            ImportOutcome& outcome = import_outcomes[scene.name];
            outcome.file = test::rive_file(scene.records());
            QStringList seconds;
            for ( double frame : scene.frames )
                seconds.push_back(QString::number(frame / 60));
            add_file(scene.name, outcome.file, scene.width, scene.height, seconds);
        }
        // Files of other tools, read and written back: the export of what we import.
        for ( const QString& path : test::corpus_files(QStringLiteral("rive/player-rivs"), {QStringLiteral("*.riv")}) )
        {
            auto imported = test::import_rive([&path] {
                QFile in(path);
                in.open(QIODevice::ReadOnly);
                return in.readAll();
            }());
            if ( !imported->ok )
                continue;
            const QString name = QFileInfo(path).baseName();
            const QString file = dir.filePath(QStringLiteral("corpus-") + name + QStringLiteral(".riv"));
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write(test::export_rive(imported->main()).bytes);
            out.close();
            corpus_artboards[name] = imported->composition_count();
            list.write(QStringLiteral("%1\t1\t1\t-\t-\n").arg(file).toUtf8());
        }
        list.close();

        QByteArray output;
        problem = test::run_rive_browser_script(
            QStringLiteral("rive_runtime_frames.js"), {list.fileName()},
            {{QStringLiteral("RIVE_CANVAS"), test::npm_module_file(QStringLiteral("@rive-app/canvas"))},
             {QStringLiteral("RIVE_ADVANCED"), test::npm_module_file(QStringLiteral("@rive-app/canvas-advanced"))},
             {QStringLiteral("PROFILE"), dir.filePath(QStringLiteral("profile"))}},
            output);
        if ( !problem.isEmpty() )
            return;
        const QList<QByteArray> lines = output.split('\n');
        int index = 0;
        for ( const Scene& scene : scenes )
            outcomes[scene.name].result = QJsonDocument::fromJson(lines.value(index++)).object();
        for ( const ImportScene& scene : import_scenes )
            import_outcomes[scene.name].result = QJsonDocument::fromJson(lines.value(index++)).object();
        for ( const auto& [name, artboards] : corpus_artboards )
            corpus_results[name] = QJsonDocument::fromJson(lines.value(index++)).object();
    }

    QTemporaryDir dir;
    std::map<std::string, Outcome> outcomes;
    std::map<std::string, ImportOutcome> import_outcomes;

public:
    /// Per corpus file read and written back: how many artboards the export has, and what the runtime said.
    std::map<QString, int> corpus_artboards;
    std::map<QString, QJsonObject> corpus_results;
};

void PrintTo(const Scene& scene, std::ostream* out)
{
    *out << scene.name;
}

class RiveRuntime : public ::testing::TestWithParam<Scene>
{};

/// Expects our drawing of @p comp at @p frame to agree with the runtime's; keeps both in the temporary folder when not.
void expect_drawn_alike(model::Composition* comp, double frame, const QImage& theirs, double agreeing,
                        const char* name)
{
    ASSERT_FALSE(theirs.isNull());
    QImage flat(theirs.size(), QImage::Format_ARGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, theirs);
    const QImage ours = comp->render_image(float(frame), comp->size(), Qt::white);
    const double share = test::differing_share(ours, flat);
    EXPECT_LT(share, agreeing) << "frame " << frame;
    if ( share >= agreeing )
    {
        const QString stem = QDir::temp().filePath(QStringLiteral("%1-%2").arg(name).arg(frame));
        ours.save(stem + QStringLiteral("-ours.png"));
        flat.save(stem + QStringLiteral("-rive.png"));
    }
}

} // namespace

TEST_P(RiveRuntime, LoadsAndDrawsAsWeDo)
{
    const RuntimeRuns& runs = RuntimeRuns::get();
    if ( !runs.problem.isEmpty() )
        GTEST_SKIP() << runs.problem.toStdString() << "; skipping";
    const Outcome& outcome = runs.outcome(GetParam());
    ASSERT_TRUE(outcome.result["ok"].toBool()) << outcome.result["error"].toString().toStdString();

    const auto& compositions = outcome.doc->document->assets()->compositions->values;
    const QJsonArray artboards = outcome.result["artboards"].toArray();
    ASSERT_EQ(artboards.size(), compositions.size());
    for ( int i = 0; i < artboards.size(); i++ )
    {
        EXPECT_EQ(artboards[i].toObject()["name"].toString(), compositions[i]->name.get());
        EXPECT_EQ(artboards[i].toObject()["animations"].toArray().size(), 1);
        EXPECT_EQ(artboards[i].toObject()["stateMachines"].toArray().size(), 1);
    }

    model::Composition* comp = outcome.doc->comp;
    const std::vector<double> frames = sample_frames(comp);
    for ( int i = 0; i < int(frames.size()); i++ )
        expect_drawn_alike(comp, frames[i], runs.frame(GetParam(), i), agreeing_share, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RiveRuntime, ::testing::ValuesIn(scenes),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

void PrintTo(const ImportScene& scene, std::ostream* out)
{
    *out << scene.name;
}

class RiveRuntimeImport : public ::testing::TestWithParam<ImportScene>
{};

/// A file whose every shape is built by the import differs from the runtime's drawing in its edges only.
constexpr double imported_agreeing_share = 0.01;

} // namespace

TEST_P(RiveRuntimeImport, DrawsAsTheRuntimeDoes)
{
    const RuntimeRuns& runs = RuntimeRuns::get();
    if ( !runs.problem.isEmpty() )
        GTEST_SKIP() << runs.problem.toStdString() << "; skipping";
    const ImportOutcome& outcome = runs.outcome(GetParam());
    ASSERT_TRUE(outcome.result["ok"].toBool()) << outcome.result["error"].toString().toStdString();
    auto imported = test::import_rive(outcome.file);
    ASSERT_TRUE(imported->ok);
    EXPECT_TRUE(imported->warnings.isEmpty()) << imported->warnings.join(QStringLiteral("; ")).toStdString();
    model::Composition* comp = imported->main();
    for ( int i = 0; i < int(GetParam().frames.size()); i++ )
        expect_drawn_alike(comp, GetParam().frames[i], runs.frame(GetParam(), i), imported_agreeing_share,
                           GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Files, RiveRuntimeImport, ::testing::ValuesIn(import_scenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever we make of a file of other tools, its export must load in the runtime.
TEST(RiveRuntimeCorpus, ExportsOfImportedFilesLoad)
{
    ORVANTH_REQUIRE_CORPUS(QStringLiteral("rive/player-rivs"));
    const RuntimeRuns& runs = RuntimeRuns::get();
    if ( !runs.problem.isEmpty() )
        GTEST_SKIP() << runs.problem.toStdString() << "; skipping";
    ASSERT_FALSE(runs.corpus_artboards.empty());
    for ( const auto& [name, artboards] : runs.corpus_artboards )
    {
        const QJsonObject result = runs.corpus_results.at(name);
        EXPECT_TRUE(result["ok"].toBool()) << name.toStdString() << ": " << result["error"].toString().toStdString();
        EXPECT_EQ(result["artboards"].toArray().size(), artboards) << name.toStdString();
    }
}
