#include "io/rive/rive_exporter.hpp"

#include <QScopedValueRollback>
#include <QTransform>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "io/animated_properties.hpp"
#include "io/base.hpp"
#include "io/rive/rive_messages.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/document.hpp"
#include "model/math/bezier/operations.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/shape.hpp"
#include "model/shapes/stroke.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::io::rive {

namespace {

using detail::export_tr;

constexpr int file_major = 7;
constexpr int file_minor = 0;
/// Artboards are laid side by side with this gap, as an editor would show them.
constexpr double artboard_gap = 24;
/// Rive's kinds of keys: holding the value up to the next key, running straight to it, easing along a curve.
constexpr quint64 hold_interpolation = 0;
constexpr quint64 linear_interpolation = 1;
constexpr quint64 cubic_interpolation = 2;
constexpr int loop_forever = 1;
/// Handles shorter than this count as lying on their point.
constexpr double handle_epsilon = 1e-12;
constexpr double radians_per_degree = M_PI / 180.0;
/// Frame numbers and rates beyond this are not meant: they are clamped to it.
constexpr double max_frame = std::numeric_limits<qint32>::max();
/// Longest stretch of an animated transform written frame by frame; beyond it only the keys go.
constexpr double max_sampled_frames = 10000;
/// Keys that sampling on whole frames may add to one file, in all (a few hundred bytes each while written).
constexpr double max_sampled_keys = 2e6;

QVariant point_x(const QVariant& value, double) { return value.toPointF().x(); }
QVariant point_y(const QVariant& value, double) { return value.toPointF().y(); }

/// Where a model transform puts the Rive node that draws its origin at @p centre.
QPointF node_offset(const QPointF& position, const QPointF& anchor, float rotation, const QVector2D& scale,
                    const QPointF& centre)
{
    QTransform linear;
    linear.rotate(rotation);
    linear.scale(scale.x(), scale.y());
    return position - linear.map(anchor - centre);
}

struct VertexAngles
{
    double in_rotation;
    double in_distance;
    double out_rotation;
    double out_distance;
};

VertexAngles vertex_angles(const math::bezier::Point& point)
{
    const QPointF in = point.tan_in - point.pos;
    const QPointF out = point.tan_out - point.pos;
    return {std::atan2(in.y(), in.x()), std::hypot(in.x(), in.y()), std::atan2(out.y(), out.x()),
            std::hypot(out.x(), out.y())};
}

/**
 * Rive plays nothing before its frame 0, the composition's first frame: keys before it give
 * way to one key there, which the caller gives the value the property has then. @p times ascend.
 */
std::vector<double> playable_times(std::vector<double> times, double start)
{
    const auto kept = std::lower_bound(times.begin(), times.end(), start);
    if ( kept == times.begin() )
        return times;
    const bool keyed_at_start = kept != times.end() && *kept == start;
    times.erase(times.begin(), kept);
    if ( !keyed_at_start )
        times.insert(times.begin(), start);
    return times;
}

/**
 * The easing of the animated @p sources from @p from to @p to, a stretch inside which none has
 * a keyframe: the mean of each one's part of its own easing, a hold when none moves.
 */
model::KeyframeTransition stretch_easing(const std::vector<const model::AnimatableBase*>& sources, double from,
                                         double to)
{
    model::JoinAnimatables::Keyframe mean(from, 0);
    for ( const model::AnimatableBase* source : sources )
    {
        const int count = source->keyframe_count();
        if ( count < 2 )
            continue;
        const int index = source->keyframe_index(from);
        const model::KeyframeBase* previous = source->keyframe(index);
        if ( previous->time() > from || index + 1 >= count )
            continue;
        const model::KeyframeBase* next = source->keyframe(index + 1);
        const double span = next->time() - previous->time();
        if ( !(span > 0) )
            continue;
        mean.transitions.push_back(io::detail::transition_part(
            previous->transition(), (from - previous->time()) / span, (to - previous->time()) / span));
    }
    return mean.transition();
}

/// Gives each key but the last the easing of @p sources up to the next key.
template<class KeyList>
void ease_keys(KeyList& keys, const std::vector<const model::AnimatableBase*>& sources)
{
    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
        keys[i].transition = stretch_easing(sources, keys[i].time, keys[i + 1].time);
}

/// The stretches, from a keyframe to the next, in which the position @p property travels a curve.
std::vector<std::pair<double, double>> curved_stretches(const model::AnimatableBase& property)
{
    std::vector<std::pair<double, double>> stretches;
    const auto* position = dynamic_cast<const model::detail::AnimatedPropertyPosition*>(&property);
    if ( !position || position->keyframe_count() < 2 )
        return stretches;
    const math::bezier::Bezier path = position->bezier();
    for ( int i = 0; i + 1 < position->keyframe_count(); i++ )
    {
        const double from = position->keyframe(i)->time();
        const double to = position->keyframe(i + 1)->time();
        if ( !position->keyframe(i)->transition().hold() && to - from <= max_sampled_frames &&
             !math::bezier::runs_straight(path.segment(i)) )
            stretches.emplace_back(from, to);
    }
    return stretches;
}

/// Adds to the ascending @p times every whole frame inside the @p curves.
void add_curve_frames(std::vector<double>& times, const std::vector<std::pair<double, double>>& curves)
{
    for ( const auto& [from, to] : curves )
        for ( double frame = std::floor(from) + 1; frame < to; frame += 1 )
            times.push_back(frame);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
}

/// Keys inside the @p curves hold values already eased along them: each runs straight to the next.
template<class KeyList>
void straighten_curve_keys(KeyList& keys, const std::vector<std::pair<double, double>>& curves)
{
    for ( std::size_t i = 0; i + 1 < keys.size(); i++ )
        for ( const auto& [from, to] : curves )
            if ( keys[i].time >= from && keys[i + 1].time <= to )
                keys[i].transition = model::KeyframeTransition(model::KeyframeTransition::Linear);
}

/// The length in whole frames of the animation written for @p composition.
double artboard_length(const model::Composition* composition)
{
    const double length = composition->animation->last_frame.get() - composition->animation->first_frame.get();
    return std::isfinite(length) ? std::round(std::clamp(length, 0.0, max_frame)) : 0;
}

} // namespace

QVariant detail::noop(const QVariant& value, double)
{
    return value;
}

RiveExporter::RiveExporter(QIODevice* device, ImportExport* format)
    : sampled_keys(max_sampled_keys), serializer(device), format(format)
{
    serializer.write_header(file_major, file_minor, 0);
    serializer.write_property_table({});
    write_object(TypeId::Backboard, {});
}

RiveExporter::~RiveExporter() = default;

bool RiveExporter::take_sampled_keys(double count)
{
    return sampled_keys.take(count, [this] {
        warning(export_tr("Too many frames to key along curves, fades and turns: the rest are written at their own keys only"));
    });
}

std::vector<std::pair<double, double>> RiveExporter::sampled_curves(const model::AnimatableBase& property)
{
    std::vector<std::pair<double, double>> curves = curved_stretches(property);
    double frames = 0;
    for ( const auto& [from, to] : curves )
        frames += to - from;
    if ( !curves.empty() && !take_sampled_keys(frames) )
        curves.clear();
    return curves;
}

void RiveExporter::warning(const QString& text) const
{
    if ( format )
        format->warning(text);
}

void RiveExporter::error(const QString& text) const
{
    if ( format )
        format->error(text);
}

Object RiveExporter::make_object(TypeId type)
{
    return Object(types.get_type(type));
}

bool RiveExporter::write_object(TypeId type, const QMap<QString, QVariant>& properties)
{
    Object object = make_object(type);
    if ( !object.has_type() )
        return false;
    for ( auto it = properties.begin(); it != properties.end(); ++it )
        if ( const Property* property = object.type()->property_from_name.value(it.key(), nullptr) )
            object.set_value(property, it.value());
    serializer.write_object(object);
    return true;
}

Object RiveExporter::shape_object(TypeId type, model::DocumentNode* node, quint64 parent_id)
{
    Object object = make_object(type);
    object.set(QStringLiteral("name"), node->name.get());
    object.set(QStringLiteral("parentId"), parent_id);
    // Rive hides a drawable by the first of its flags; types without flags drop it.
    if ( hidden_depth > 0 )
        object.set(QStringLiteral("drawableFlags"), quint64(1));
    return object;
}

void RiveExporter::write_bitmap(model::Bitmap* bitmap)
{
    if ( !types.get_type(TypeId::ImageAsset) )
        return;
    const quint64 index = next_asset++;
    object_ids[bitmap] = index;
    const QString name = bitmap->name.get().isEmpty() ? bitmap->filename.get() : bitmap->name.get();
    write_object(TypeId::ImageAsset, {
        {QStringLiteral("name"), name},
        {QStringLiteral("width"), bitmap->width.get()},
        {QStringLiteral("height"), bitmap->height.get()},
        {QStringLiteral("assetId"), QVariant::fromValue(quint64(index))},
    });
    const QByteArray bytes = bitmap->image_data();
    if ( !bytes.isEmpty() )
        write_object(TypeId::FileAssetContents, {{QStringLiteral("bytes"), bytes}});
}

void RiveExporter::write_composition(model::Composition* composition, const QSizeF& size)
{
    const quint64 index = next_artboard++;
    object_ids[composition] = index;
    next_id = 1;
    keyed_animations.clear();
    easings.clear();
    first_frame = composition->animation->first_frame.get();
    last_frame = composition->animation->last_frame.get();

    if ( !write_object(TypeId::Artboard, {
             {QStringLiteral("name"), composition->name.get()},
             {QStringLiteral("width"), size.width()},
             {QStringLiteral("height"), size.height()},
             {QStringLiteral("x"), (size.width() + artboard_gap) * double(index)},
         }) )
        return;

    // Rive draws its first drawable on top, the model its last: see write_children.
    for ( int i = composition->shapes.size() - 1; i >= 0; i-- )
        write_shape(composition->shapes[i], 0);

    // The curves of eased keys are objects of the artboard, after its drawables so that
    // their ids do not move those of the drawables; keys name them by id.
    const quint64 first_easing = next_id;
    for ( const std::array<float, 4>& easing : easings )
    {
        write_object(TypeId::CubicInterpolator, {
            {QStringLiteral("x1"), double(easing[0])},
            {QStringLiteral("y1"), double(easing[1])},
            {QStringLiteral("x2"), double(easing[2])},
            {QStringLiteral("y2"), double(easing[3])},
        });
        next_id++;
    }

    // Rive plays frames at the animation's own rate, 60 and 60 frames long unless told.
    const quint64 fps = quint64(std::lround(std::clamp(double(composition->fps.get()), 1.0, max_frame)));
    const double length = artboard_length(composition);
    write_object(TypeId::LinearAnimation, {
        {QStringLiteral("name"), composition->name.get()},
        {QStringLiteral("loopValue"), loop_forever},
        {QStringLiteral("fps"), QVariant::fromValue(fps)},
        {QStringLiteral("duration"), QVariant::fromValue(quint64(length))},
    });

    for ( const auto& [id, list] : keyed_animations )
    {
        write_object(TypeId::KeyedObject, {{QStringLiteral("objectId"), QVariant::fromValue(id)}});
        for ( const KeyedRecord& record : list )
        {
            if ( !record.easing )
            {
                serializer.write_object(record.object);
                continue;
            }
            Object keyframe = record.object;
            keyframe.set(QStringLiteral("interpolatorId"), first_easing + quint64(*record.easing));
            serializer.write_object(keyframe);
        }
    }

    write_object(TypeId::StateMachine, {});
    write_object(TypeId::StateMachineLayer, {});
    write_object(TypeId::AnimationState, {{QStringLiteral("animationId"), 0}});
    write_object(TypeId::EntryState, {});
    write_object(TypeId::StateTransition, {{QStringLiteral("stateToId"), 0}});
    write_object(TypeId::AnyState, {});
    write_object(TypeId::ExitState, {});
}

void RiveExporter::write_shape(model::ShapeElement* shape, quint64 parent_id)
{
    // Hidden groups and layers are written flagged hidden; a hidden path or shape inside a
    // drawn Rive shape cannot be hidden there, so it is left out.
    auto styler = qobject_cast<model::Styler*>(shape);
    const bool hidden = !styler && !shape->visible.get();
    const bool hideable = qobject_cast<model::Group*>(shape) || qobject_cast<model::PreCompLayer*>(shape) ||
                          qobject_cast<model::Image*>(shape);
    if ( hidden && !hideable )
        return;
    // An outline copy holds groups and the paths in them, no more.
    if ( outline_depth > 0 && (hidden || styler || qobject_cast<model::PreCompLayer*>(shape) ||
                               qobject_cast<model::Image*>(shape) || qobject_cast<model::Modifier*>(shape)) )
        return;
    const QScopedValueRollback<int> hiding(hidden_depth, hidden_depth + int(hidden));
    // Rive's own texts want their fonts embedded: a text is written as the outline of its glyphs.
    if ( auto text = qobject_cast<model::TextShape*>(shape) )
    {
        model::Group* outline = text_outline(text);
        if ( outline_depth == 0 )
            object_ids[text] = next_id;
        write_shape(outline, parent_id);
        return;
    }
    // Rive has no modifiers but its trims: a shape others rewrite is written as the outline they make.
    if ( qobject_cast<model::Shape*>(shape) )
    {
        const std::vector<model::PathModifier*> modifiers = rewriting_modifiers(shape);
        if ( !modifiers.empty() )
        {
            model::ShapeElement* outline = rewritten_outline(shape, modifiers);
            if ( outline_depth == 0 )
                object_ids[shape] = next_id;
            write_shape(outline, parent_id);
            return;
        }
    }
    // Rive draws its rectangles, ellipses and stars one way round and a path as its points go: a
    // shape the model draws the other way, such as a hole in a non-zero fill, is written as the
    // path it draws.
    if ( auto turned = qobject_cast<model::Shape*>(shape); turned && turned->reversed.get() )
    {
        model::ShapeElement* path = keep(turned->to_path());
        if ( outline_depth == 0 )
            object_ids[shape] = next_id;
        write_shape(path, parent_id);
        return;
    }
    // A layer moves with the layers it follows, which Rive nests it in.
    if ( auto layer = qobject_cast<model::Layer*>(shape) )
        parent_id = write_parent_chain(layer, parent_id);

    const quint64 id = next_id++;
    if ( outline_depth == 0 )
        object_ids[shape] = id;

    auto group = qobject_cast<model::Group*>(shape);
    if ( model::ShapeElement* sole = group && hidden_depth == 0 ? sole_shape(group) : nullptr )
    {
        if ( outline_depth == 0 )
            object_ids[sole] = id;
        if ( auto rect = qobject_cast<model::Rect*>(sole) )
            write_rect(rect, id, parent_id, group);
        else if ( auto ellipse = qobject_cast<model::Ellipse*>(sole) )
            write_ellipse(ellipse, id, parent_id, group);
        else if ( auto star = qobject_cast<model::PolyStar*>(sole) )
            write_polystar(star, id, parent_id, group);
        else
            write_path(static_cast<model::Path*>(sole), id, parent_id, group);
    }
    else if ( group )
    {
        // A Rive shape paints the paths under it up to the next shape down: only a group with
        // paints of its own is one, so that paths of a group without paints reach the paints
        // of the group around it, as they do in the model.
        const bool paints = has_paints(group) && outline_depth == 0;
        // Paints that paint different paths are split into shapes of their own, under a node.
        Object object = shape_object(paints && !paints_differ(group) ? TypeId::Shape : TypeId::Node, group, parent_id);
        write_group(object, group, id);
    }
    else if ( auto rect = qobject_cast<model::Rect*>(shape) )
    {
        write_rect(rect, id, parent_id);
    }
    else if ( auto ellipse = qobject_cast<model::Ellipse*>(shape) )
    {
        write_ellipse(ellipse, id, parent_id);
    }
    else if ( auto star = qobject_cast<model::PolyStar*>(shape) )
    {
        write_polystar(star, id, parent_id);
    }
    else if ( auto fill = qobject_cast<model::Fill*>(shape) )
    {
        Object object = shape_object(TypeId::Fill, fill, parent_id);
        object.set(QStringLiteral("isVisible"), fill->visible.get());
        if ( fill->fill_rule.get() == model::Fill::EvenOdd )
            object.set(QStringLiteral("fillRule"), quint64(1));
        if ( fill->visible.get() && trim_of(fill) )
            warning(export_tr("%1: Rive trims strokes only; the fill is written whole").arg(fill->object_name()));
        serializer.write_object(object);
        write_styler(fill, id);
    }
    else if ( auto stroke = qobject_cast<model::Stroke*>(shape) )
    {
        Object object = shape_object(TypeId::Stroke, stroke, parent_id);
        write_property(object, QStringLiteral("thickness"), stroke->width, id, detail::noop);
        object.set(QStringLiteral("isVisible"), stroke->visible.get());
        // Rive's codes: butt, round, square caps; miter, round, bevel joins. Its defaults are butt and miter.
        const model::Stroke::Cap cap = stroke->cap.get();
        object.set(QStringLiteral("cap"), quint64(cap == model::Stroke::RoundCap ? 1 : cap == model::Stroke::SquareCap ? 2 : 0));
        const model::Stroke::Join join = stroke->join.get();
        object.set(QStringLiteral("join"), quint64(join == model::Stroke::RoundJoin ? 1 : join == model::Stroke::BevelJoin ? 2 : 0));
        serializer.write_object(object);
        write_styler(stroke, id);
        if ( model::Trim* trim = trim_of(stroke) )
            write_trim(trim, id);
    }
    else if ( auto image = qobject_cast<model::Image*>(shape) )
    {
        write_image(image, id, parent_id);
    }
    else if ( auto layer = qobject_cast<model::PreCompLayer*>(shape) )
    {
        write_precomp_layer(layer, id, parent_id);
    }
    else if ( auto path = qobject_cast<model::Path*>(shape) )
    {
        write_path(path, id, parent_id);
    }
    else
    {
        serializer.write_object(shape_object(TypeId::Shape, shape, parent_id));
    }
}

model::Group* RiveExporter::text_outline(model::TextShape* text)
{
    std::unique_ptr<model::ShapeElement> converted;
    if ( !text->path.get() )
    {
        // Laid out in a line, moving with the text's position.
        converted = text->to_path();
    }
    else
    {
        // Along a path, as it lies at the first frame.
        auto group = std::make_unique<model::Group>(text->document());
        group->name.set(text->name.get());
        const math::bezier::MultiBezier glyphs = text->shapes(first_frame);
        for ( const math::bezier::Bezier& bezier : glyphs.beziers() )
        {
            auto path = std::make_unique<model::Path>(text->document());
            path->shape.set(bezier);
            path->closed.set(bezier.closed());
            group->shapes.insert(std::move(path));
        }
        const QPainterPath first = text->shape_data(first_frame);
        const bool moves = text->shape_data((first_frame + last_frame) / 2) != first ||
                           text->shape_data(last_frame) != first;
        if ( moves )
            warning(export_tr("%1: the text along its path is written as it lies at the first frame")
                        .arg(text->object_name()));
        converted = std::move(group);
    }
    return static_cast<model::Group*>(keep(std::move(converted)));
}

model::ShapeElement* RiveExporter::keep(std::unique_ptr<model::ShapeElement> converted)
{
    outlines.push_back(std::move(converted));
    return outlines.back().get();
}

model::ShapeElement* RiveExporter::sole_shape(model::Group* group)
{
    // Layers carry more than a transform; they stay nodes.
    if ( group->metaObject() != &model::Group::staticMetaObject || group->shapes.size() != 1 )
        return nullptr;
    model::ShapeElement* child = group->shapes[0];
    if ( !child->visible.get() )
        return nullptr;
    if ( auto shape = qobject_cast<model::Shape*>(child); shape && shape->reversed.get() )
        return nullptr;
    if ( !rewriting_modifiers(child).empty() )
        return nullptr;
    // The group's anchor is turned about the shape's place, which must hold still for that.
    if ( auto rect = qobject_cast<model::Rect*>(child) )
        return rect->position.animated() ? nullptr : child;
    if ( auto ellipse = qobject_cast<model::Ellipse*>(child) )
        return ellipse->position.animated() ? nullptr : child;
    if ( auto star = qobject_cast<model::PolyStar*>(child) )
        return star->position.animated() ? nullptr : child;
    if ( qobject_cast<model::Path*>(child) )
        return child;
    return nullptr;
}

std::vector<model::PathModifier*> RiveExporter::rewriting_modifiers(const model::ShapeElement* shape)
{
    std::vector<model::PathModifier*> found;
    const model::ShapeElement* element = shape;
    while ( model::ShapeListProperty* list = element->owner() )
    {
        auto known = list_modifiers.find(list->object());
        if ( known == list_modifiers.end() )
        {
            std::vector<model::PathModifier*> modifiers;
            for ( model::ShapeOperator* op : list->operators() )
            {
                auto modifier = qobject_cast<model::PathModifier*>(op);
                if ( modifier && modifier->visible.get() && !qobject_cast<model::Trim*>(modifier) )
                    modifiers.push_back(modifier);
            }
            known = list_modifiers.emplace(list->object(), std::move(modifiers)).first;
        }
        for ( auto it = known->second.rbegin(); it != known->second.rend(); ++it )
            if ( (*it)->position() < element->position() )
                found.push_back(*it);
        auto group = qobject_cast<model::Group*>(list->object());
        if ( !group || qobject_cast<model::Layer*>(group) )
            break;
        element = group;
    }
    return found;
}

model::ShapeElement* RiveExporter::rewritten_outline(const model::ShapeElement* shape,
                                                     const std::vector<model::PathModifier*>& modifiers)
{
    // Each shape is rewritten in its own coordinates, as the modifiers rewrite what the paints
    // of its own group collect.
    auto outline_at = [&](double time) {
        math::bezier::MultiBezier outline;
        shape->add_shapes(time, outline, QTransform());
        for ( model::PathModifier* modifier : modifiers )
            outline = modifier->process(time, outline);
        return outline;
    };
    const math::bezier::MultiBezier first = outline_at(first_frame);
    int points = 0;
    for ( const math::bezier::Bezier& bezier : first.beziers() )
        points += bezier.size();

    std::vector<const model::AnimatableBase*> sources = model::keyed_properties(*shape);
    for ( model::PathModifier* modifier : modifiers )
        for ( const model::AnimatableBase* keyed : model::keyed_properties(*modifier) )
            sources.push_back(keyed);

    // Keyed on every frame, where the export may sample them, else at the keys of the shape
    // and its modifiers, with their easing.
    std::vector<std::pair<double, model::KeyframeTransition>> times;
    if ( !sources.empty() )
    {
        const double frames = last_frame - first_frame + 1;
        if ( frames <= max_sampled_frames && take_sampled_keys(frames * std::max(points, 1)) )
        {
            for ( double time = first_frame; time <= last_frame; time += 1 )
                times.emplace_back(time, model::KeyframeTransition());
        }
        else
        {
            const model::JoinAnimatables join(sources, model::JoinAnimatables::SkipValues);
            const auto& keyframes = join.keyframes();
            std::vector<double> keyed;
            for ( const model::JoinAnimatables::Keyframe& keyframe : keyframes )
                keyed.push_back(keyframe.time);
            keyed = playable_times(std::move(keyed), first_frame);
            if ( take_sampled_keys(double(keyed.size()) * std::max(points, 1)) )
            {
                // Each time eases as the last key at or before it does.
                std::size_t k = 0;
                for ( double time : keyed )
                {
                    while ( k + 1 < keyframes.size() && keyframes[k + 1].time <= time )
                        k++;
                    times.emplace_back(time, keyframes[k].transition());
                }
            }
        }
    }

    // Rive keys a path's points one by one: an outline whose points come and go holds still.
    std::vector<math::bezier::MultiBezier> outlines;
    for ( const auto& [time, transition] : times )
    {
        outlines.push_back(outline_at(time));
        const math::bezier::MultiBezier& outline = outlines.back();
        bool same = outline.size() == first.size();
        for ( int b = 0; same && b < first.size(); b++ )
            same = outline.beziers()[b].size() == first.beziers()[b].size() &&
                   outline.beziers()[b].closed() == first.beziers()[b].closed();
        if ( !same )
        {
            warning(export_tr("%1: the points of its outline come and go; it is written as it lies at the first frame")
                        .arg(shape->object_name()));
            times.clear();
            outlines.clear();
            break;
        }
    }

    std::vector<std::unique_ptr<model::Path>> paths;
    for ( int b = 0; b < first.size(); b++ )
    {
        auto path = std::make_unique<model::Path>(shape->document());
        path->name.set(shape->name.get());
        path->closed.set(first.beziers()[b].closed());
        if ( times.size() < 2 )
        {
            path->shape.set(first.beziers()[b]);
        }
        else
        {
            for ( std::size_t k = 0; k < times.size(); k++ )
                if ( auto key = path->shape.set_keyframe(times[k].first, outlines[k].beziers()[b]) )
                    key->set_transition(times[k].second);
        }
        paths.push_back(std::move(path));
    }
    if ( paths.size() == 1 )
        return keep(std::move(paths.front()));
    auto group = std::make_unique<model::Group>(shape->document());
    group->name.set(shape->name.get());
    for ( auto& path : paths )
        group->shapes.insert(std::move(path));
    return keep(std::move(group));
}

void RiveExporter::write_shape_place(Object& object, const model::AnimatableBase* position, model::Group* wrapper,
                                     quint64 id)
{
    if ( !wrapper )
    {
        if ( position )
            write_position(object, *position, id);
        return;
    }
    if ( object.get<QString>(QStringLiteral("name")).isEmpty() )
        object.set(QStringLiteral("name"), wrapper->name.get());
    write_property(object, QStringLiteral("opacity"), wrapper->opacity, id, detail::noop);
    const QPointF centre = position ? position->value().toPointF() : QPointF();
    write_transform(object, wrapper->transform.get(), id, centre, wrapper->auto_orient.get());
}

quint64 RiveExporter::write_parent_chain(model::Layer* layer, quint64 parent_id)
{
    // The model refuses parents that would make a loop; the bound only keeps file-made chains short.
    constexpr std::size_t max_chain = 256;
    std::vector<model::Layer*> chain;
    for ( model::Layer* parent = layer->parent.get(); parent && chain.size() < max_chain; parent = parent->parent.get() )
        chain.push_back(parent);
    // Only the transform is followed, not the opacity nor the visibility: plain nodes.
    for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
    {
        const quint64 id = next_id++;
        Object object = shape_object(TypeId::Node, *it, parent_id);
        write_transform(object, (*it)->transform.get(), id, QPointF(), (*it)->auto_orient.get());
        serializer.write_object(object);
        parent_id = id;
    }
    return parent_id;
}

void RiveExporter::write_layer_range(Object& object, model::Layer* layer, quint64 id)
{
    // Keyed opacity is written as it is; its range is not folded in.
    if ( layer->opacity.keyframe_count() > 0 )
        return;
    std::set<double> times{first_frame, double(layer->animation->first_frame.get()), double(layer->animation->last_frame.get())};
    std::vector<Key> keys;
    const model::KeyframeTransition held(QPointF(0, 0), QPointF(1, 1), true);
    bool hides = false;
    for ( double time : times )
    {
        if ( !std::isfinite(time) || time < first_frame || time >= last_frame )
            continue;
        const bool shown = layer->animation->time_visible(time);
        hides = hides || !shown;
        keys.push_back({time, QVariant(shown ? double(layer->opacity.get()) : 0.0), held});
    }
    if ( hides )
        write_keyframes(id, object.type()->property_from_name.value(QStringLiteral("opacity")), std::move(keys));
}

void RiveExporter::write_group(Object& object, model::Group* group, quint64 id)
{
    write_property(object, QStringLiteral("opacity"), group->opacity, id, detail::noop);
    if ( auto layer = qobject_cast<model::Layer*>(group) )
        write_layer_range(object, layer, id);
    write_transform(object, group->transform.get(), id, QPointF(), group->auto_orient.get());
    serializer.write_object(object);
    write_children(group, id);
}

bool RiveExporter::has_paints(model::Group* group)
{
    for ( int i = 0; i < group->shapes.size(); i++ )
        if ( qobject_cast<model::Styler*>(group->shapes[i]) )
            return true;
    return false;
}

bool RiveExporter::paints_differ(model::Group* group)
{
    const std::vector<model::ShapeElement*>* first = nullptr;
    for ( int i = 0; i < group->shapes.size(); i++ )
    {
        if ( auto styler = qobject_cast<model::Styler*>(group->shapes[i]) )
        {
            if ( first && *first != styler->affected() )
                return true;
            first = &styler->affected();
        }
    }
    return false;
}

void RiveExporter::write_split_paints(model::Group* group, quint64 id)
{
    // The model paints with each styler the paths after it; Rive with a shape's paints all its
    // paths. Each run of stylers becomes a shape in the run's place, holding a copy of the paths
    // it paints; the paths draw nothing where they stand, the groups draw there as they are.
    for ( int i = group->shapes.size() - 1; i >= 0; i-- )
    {
        auto styler = qobject_cast<model::Styler*>(group->shapes[i]);
        if ( !styler )
        {
            model::ShapeElement* child = group->shapes[i];
            if ( qobject_cast<model::Group*>(child) || qobject_cast<model::PreCompLayer*>(child) ||
                 qobject_cast<model::Image*>(child) )
                write_shape(child, id);
            continue;
        }
        int first = i;
        while ( first > 0 && qobject_cast<model::Styler*>(group->shapes[first - 1]) )
            first--;
        const quint64 shape_id = next_id++;
        serializer.write_object(shape_object(TypeId::Shape, group->shapes[first], id));
        // A modifier is not written as a path: the paths it rewrites are, in its place (a trim
        // goes under the strokes, the others rewrite the paths), and so on down a chain of them.
        std::vector<model::ShapeElement*> painted = styler->affected();
        for ( std::size_t batch = 0; batch < painted.size(); )
        {
            auto modifier = qobject_cast<model::PathModifier*>(painted[batch]);
            batch = painted.size();
            if ( modifier )
                painted.insert(painted.end(), modifier->affected().begin(), modifier->affected().end());
        }
        for ( auto it = painted.begin(); it != painted.end(); ++it )
        {
            // A group with paints of its own keeps them and is painted here by an outline
            // copy; a modifier is not written itself.
            auto painted_group = qobject_cast<model::Group*>(*it);
            if ( qobject_cast<model::Modifier*>(*it) || qobject_cast<model::Styler*>(*it) ||
                 qobject_cast<model::PreCompLayer*>(*it) || qobject_cast<model::Image*>(*it) )
                continue;
            const bool outline = painted_group && has_paints(painted_group);
            outline_depth += outline;
            write_shape(*it, shape_id);
            outline_depth -= outline;
        }
        for ( int k = first; k <= i; k++ )
            write_shape(group->shapes[k], shape_id);
        i = first;
    }
}

void RiveExporter::write_children(model::Group* group, quint64 id)
{
    if ( outline_depth > 0 )
    {
        write_outline_children(group, id);
        return;
    }
    if ( paints_differ(group) )
    {
        write_split_paints(group, id);
        return;
    }
    // A masking layer's first child is its mask: it is written flagged hidden, so that it does
    // not draw, or left out where Rive could not hide it, and clips the layer (write_clip).
    auto layer = qobject_cast<model::Layer*>(group);
    const bool masked = layer && layer->mask->has_mask();
    write_range(group, masked ? 1 : 0, group->shapes.size(), id);
    if ( !masked || group->shapes.empty() )
        return;

    model::ShapeElement* mask = group->shapes[0];
    std::optional<quint64> clip_source;
    bool inverted_clip = false;
    if ( qobject_cast<model::Group*>(mask) || qobject_cast<model::PreCompLayer*>(mask) || qobject_cast<model::Image*>(mask) )
    {
        hidden_depth++;
        auto shapes = qobject_cast<model::Group*>(mask);
        inverted_clip = shapes && layer->mask->inverted.get() && outline_count(shapes) == 1;
        const quint64 parent = inverted_clip ? write_inverting_frame(mask, id) : id;
        write_shape(mask, parent);
        hidden_depth--;
        if ( shapes && (inverted_clip || !layer->mask->inverted.get()) )
            clip_source = inverted_clip ? parent : object_ids.at(mask);
    }
    write_clip(layer, mask, clip_source, inverted_clip, id);
}

void RiveExporter::write_range(model::Group* group, int from, int to, quint64 id)
{
    // A repeater draws everything after it in the range, once per copy, over what comes before it.
    int end = from;
    while ( end < to && !(qobject_cast<model::Repeater*>(group->shapes[end]) && group->shapes[end]->visible.get()) )
        end++;
    if ( end < to )
        write_repeater(static_cast<model::Repeater*>(group->shapes[end]), group, to, id);
    // Rive draws its first drawable on top, the model its last: drawables go in reverse.
    // Paints keep their order, each painting over the one before in both, and follow
    // the paths they paint, which Rive gathers whatever their place.
    for ( int i = end - 1; i >= from; i-- )
    {
        model::ShapeElement* child = group->shapes[i];
        if ( auto styler = qobject_cast<model::Styler*>(child) )
            write_reaching_paint(styler, id);
        else
            write_shape(child, id);
    }
    for ( int i = from; i < end; i++ )
        if ( qobject_cast<model::Styler*>(group->shapes[i]) )
            write_shape(group->shapes[i], id);
}

void RiveExporter::write_repeater(model::Repeater* repeater, model::Group* group, int to, quint64 id)
{
    // Copy i is drawn under i nodes each moved by the repeater's transform, as the model
    // transforms it once more per copy; its opacity stands on a node of its own, so that
    // the copies' opacities do not multiply down the chain. Repeaters inside repeaters make
    // as many copies together as the model paints, so that a file cannot ask for more.
    const int count = std::min(repeater->max_copies(), model::Repeater::copy_limit / repeated_copies);
    if ( count < 1 )
        return;
    const QScopedValueRollback<int> nesting(repeated_copies, repeated_copies * count);
    const int from = repeater->position() + 1;
    std::vector<quint64> levels{id};
    for ( int i = 1; i < count; i++ )
    {
        const quint64 level = next_id++;
        Object node = shape_object(TypeId::Node, repeater, levels.back());
        write_transform(node, repeater->transform.get(), level, QPointF(), false);
        serializer.write_object(node);
        levels.push_back(level);
    }
    bool paints = false;
    for ( int i = from; i < to; i++ )
        paints = paints || qobject_cast<model::Styler*>(group->shapes[i]);
    // The last copy is drawn on top.
    for ( int i = count - 1; i >= 0; i-- )
    {
        const quint64 copy = next_id++;
        Object object = shape_object(paints ? TypeId::Shape : TypeId::Node, repeater, levels[std::size_t(i)]);
        write_copy_opacity(object, repeater, i, copy);
        serializer.write_object(object);
        write_range(group, from, to, copy);
    }
}

void RiveExporter::write_copy_opacity(Object& object, model::Repeater* repeater, int copy, quint64 id)
{
    const Property* property = object.type()->property_from_name.value(QStringLiteral("opacity"));
    if ( !property )
        return;
    object.set_value(property, double(repeater->copy_factor(copy, first_frame)));
    const bool animated = repeater->copies.animated() || repeater->start_opacity.animated() ||
                          repeater->end_opacity.animated();
    if ( !animated )
        return;
    // Keyed on the frames where the factor does not run straight from the keys around it;
    // past what the export may sample, at the repeater's own keys.
    std::vector<double> times;
    const double frames = last_frame - first_frame + 1;
    if ( frames <= max_sampled_frames && take_sampled_keys(frames) )
    {
        for ( double time = first_frame; time <= last_frame; time += 1 )
            times.push_back(time);
    }
    else
    {
        const model::JoinAnimatables join({&repeater->copies, &repeater->start_opacity, &repeater->end_opacity},
                                          model::JoinAnimatables::SkipValues);
        for ( const model::JoinAnimatables::Keyframe& keyframe : join.keyframes() )
            times.push_back(keyframe.time);
        times = playable_times(std::move(times), first_frame);
        if ( !take_sampled_keys(double(times.size())) )
            return;
    }
    std::vector<Key> keys;
    for ( double time : times )
    {
        const Key key{time, double(repeater->copy_factor(copy, time))};
        // The last key goes where it lies on the straight run from the one before it to this one;
        // the keys left out before it lie on that run too, as they lay on the run through it.
        if ( keys.size() >= 2 )
        {
            const Key& before = keys[keys.size() - 2];
            const Key& at = keys.back();
            const double ratio = (at.time - before.time) / (key.time - before.time);
            const double on_run = before.value.toDouble() + (key.value.toDouble() - before.value.toDouble()) * ratio;
            if ( std::abs(on_run - at.value.toDouble()) < 1e-6 )
                keys.pop_back();
        }
        keys.push_back(key);
    }
    write_keyframes(id, property, std::move(keys));
}

void RiveExporter::write_outline_children(model::Group* group, quint64 id)
{
    // What the model's styles collect of a group: its shapes, its mask aside. A modifier is not
    // written itself: the shapes after it are, as it rewrites them.
    auto layer = qobject_cast<model::Layer*>(group);
    const int first = layer && layer->mask->has_mask() ? 1 : 0;
    for ( int i = group->shapes.size() - 1; i >= first; i-- )
        write_shape(group->shapes[i], id);
}

void RiveExporter::write_reaching_paint(model::Styler* styler, quint64 id)
{
    // A style paints the shapes of the groups after it, even of those with paints of their
    // own, which Rive's shape of the style cannot reach: a shape in the style's place holds
    // an outline copy of them, painted by a copy of the style.
    std::vector<model::Group*> reached;
    for ( model::ShapeElement* element : styler->affected() )
        if ( auto group = qobject_cast<model::Group*>(element); group && has_paints(group) && group->visible.get() )
            reached.push_back(group);
    if ( reached.empty() || !styler->visible.get() )
        return;
    const quint64 shape_id = next_id++;
    serializer.write_object(shape_object(TypeId::Shape, styler, id));
    outline_depth++;
    for ( model::Group* group : reached )
        write_shape(group, shape_id);
    outline_depth--;
    write_shape(styler, shape_id);
}

int RiveExporter::outline_count(model::Group* group)
{
    int count = 0;
    for ( const auto& element : group->shapes )
    {
        if ( !element->visible.get() || qobject_cast<model::Styler*>(element.get()) )
            continue;
        if ( auto inner = qobject_cast<model::Group*>(element.get()) )
            count += outline_count(inner);
        else
            count += qobject_cast<model::Shape*>(element.get()) ? 1 : 2;
    }
    return count;
}

quint64 RiveExporter::write_inverting_frame(model::ShapeElement* mask, quint64 id)
{
    // A node holding the mask and a square far larger than any drawing: by the even-odd rule
    // the two clip to all that lies outside the mask's outline.
    constexpr double reach = 1e6;
    const quint64 frame_id = next_id++;
    serializer.write_object(shape_object(TypeId::Node, mask, id));
    const quint64 square_id = next_id++;
    serializer.write_object(shape_object(TypeId::Shape, mask, frame_id));
    next_id++;
    Object square = shape_object(TypeId::Rectangle, mask, square_id);
    square.set(QStringLiteral("width"), 2 * reach);
    square.set(QStringLiteral("height"), 2 * reach);
    serializer.write_object(square);
    return frame_id;
}

void RiveExporter::write_clip(model::Layer* layer, model::ShapeElement* mask, std::optional<quint64> source,
                              bool inverted, quint64 id)
{
    // Rive clips the drawables under a node by the paths of the shapes under another, so
    // the hidden mask clips by its shapes as they move. A clip takes no alpha nor luminance:
    // the mask's coverage alone counts.
    if ( !source && layer->mask->inverted.get() )
    {
        warning(export_tr("%1: an inverted mask of more than one shape cannot be a Rive clip; the layer is "
                          "written without its mask").arg(layer->object_name()));
        return;
    }
    if ( !source )
    {
        warning(export_tr("%1: only a mask of shapes can be a Rive clip; the layer is written without its mask")
                    .arg(layer->object_name()));
        return;
    }
    next_id++;
    Object object = shape_object(TypeId::ClippingShape, mask, id);
    object.set(QStringLiteral("sourceId"), *source);
    object.set(QStringLiteral("isVisible"), true);
    if ( inverted )
        object.set(QStringLiteral("fillRule"), quint64(1));
    serializer.write_object(object);
}

void RiveExporter::write_transform(Object& object, model::Transform* transform, quint64 id, const QPointF& centre,
                                   bool auto_orient)
{
    // A Rive node is translation, rotation and scale, without an anchor: its place
    // moves by the anchor turned and scaled with it, at every key of any of them.
    const QPointF offset = node_offset(transform->position.get(), transform->anchor_point.get(),
                                       transform->rotation.get(), transform->scale.get(), centre);
    object.set(QStringLiteral("x"), offset.x());
    object.set(QStringLiteral("y"), offset.y());

    // The join loads its keyframes as it is made: loading them again would list every time twice.
    model::JoinAnimatables join({&transform->position, &transform->anchor_point, &transform->rotation, &transform->scale});
    if ( !join.keyframes().empty() )
    {
        // Rive moves the node in a straight line between keys; an anchor that turns or
        // scales with the node draws a curve, which takes a key on every frame.
        std::vector<double> times;
        const bool curved = (transform->rotation.animated() || transform->scale.animated()) &&
                            (transform->anchor_point.animated() || transform->anchor_point.get() != centre);
        const double first = join.keyframes().front().time;
        const double last = join.keyframes().back().time;
        // Otherwise the place follows the position and the anchor alone, keyed where they are, easing as they do.
        const std::vector<const model::AnimatableBase*> placing{&transform->position, &transform->anchor_point};
        const bool sampled = curved && last - first <= max_sampled_frames && take_sampled_keys(last - first);
        std::vector<std::pair<double, double>> curves;
        if ( sampled )
        {
            for ( double time = first; time < last; time += 1 )
                times.push_back(time);
            times.push_back(last);
        }
        else
        {
            for ( const model::JoinAnimatables::Keyframe& keyframe : join.keyframes() )
                times.push_back(keyframe.time);
            // A motion path's curves are drawn by a key on every frame along them.
            for ( const model::AnimatableBase* source : placing )
            {
                const auto found = sampled_curves(*source);
                curves.insert(curves.end(), found.begin(), found.end());
            }
            add_curve_frames(times, curves);
        }
        times = playable_times(std::move(times), first_frame);

        std::vector<Key> xs;
        std::vector<Key> ys;
        for ( double time : times )
        {
            const std::vector<QVariant> values = join.value_at(time);
            const QPointF at = node_offset(values[0].toPointF(), values[1].toPointF(), values[2].toFloat(),
                                           values[3].value<QVector2D>(), centre);
            xs.push_back({time, at.x()});
            ys.push_back({time, at.y()});
        }
        if ( !sampled )
        {
            ease_keys(xs, placing);
            ease_keys(ys, placing);
            straighten_curve_keys(xs, curves);
            straighten_curve_keys(ys, curves);
        }
        write_keyframes(id, object.type()->property_from_name.value(QStringLiteral("x")), std::move(xs));
        write_keyframes(id, object.type()->property_from_name.value(QStringLiteral("y")), std::move(ys));
    }

    if ( auto_orient && transform->position.animated() && uniform_scale(transform->scale) )
        write_oriented_rotation(object, transform, id);
    else
        write_property(object, QStringLiteral("rotation"), transform->rotation, id, [](const QVariant& value, double) {
            return QVariant(value.toDouble() * radians_per_degree);
        });
    write_property(object, QStringLiteral("scaleX"), transform->scale, id, [](const QVariant& value, double) {
        return QVariant(value.value<QVector2D>().x());
    });
    write_property(object, QStringLiteral("scaleY"), transform->scale, id, [](const QVariant& value, double) {
        return QVariant(value.value<QVector2D>().y());
    });
}

bool RiveExporter::uniform_scale(const model::AnimatedProperty<QVector2D>& scale)
{
    auto uniform = [](const QVector2D& value) { return qFuzzyCompare(value.x(), value.y()); };
    if ( !uniform(scale.get()) )
        return false;
    for ( int i = 0; i < scale.keyframe_count(); i++ )
        if ( !uniform(scale.keyframe(i)->value().value<QVector2D>()) )
            return false;
    return true;
}

void RiveExporter::write_oriented_rotation(Object& object, model::Transform* transform, quint64 id)
{
    // The model turns an auto-oriented node along its motion path under its scale, which,
    // the scale being uniform, is a turn of the Rive node itself: keyed on every frame.
    auto radians_at = [transform](double time) {
        double angle = transform->rotation.get_at(time) * radians_per_degree;
        if ( const std::optional<QPointF> direction = transform->position.derivative_at(time) )
            angle += std::atan2(direction->y(), direction->x());
        return angle;
    };
    const Property* property = object.type()->property_from_name.value(QStringLiteral("rotation"));
    if ( !property )
        return;
    object.set_value(property, radians_at(first_frame));
    if ( !(last_frame - first_frame <= max_sampled_frames) || !take_sampled_keys(last_frame - first_frame) )
        return;
    std::vector<Key> keys;
    for ( double time = first_frame; time < last_frame; time += 1 )
        keys.push_back({time, radians_at(time)});
    write_keyframes(id, property, std::move(keys));
}

void RiveExporter::write_rect(model::Rect* rect, quint64 id, quint64 parent_id, model::Group* wrapper)
{
    Object object = shape_object(TypeId::Rectangle, rect, parent_id);
    write_shape_place(object, &rect->position, wrapper, id);
    write_property(object, QStringLiteral("width"), rect->size, id, [](const QVariant& v, double) {
        return QVariant(v.toSizeF().width());
    });
    write_property(object, QStringLiteral("height"), rect->size, id, [](const QVariant& v, double) {
        return QVariant(v.toSizeF().height());
    });
    for ( const char* corner : {"cornerRadiusTL", "cornerRadiusTR", "cornerRadiusBL", "cornerRadiusBR"} )
        write_property(object, QString::fromLatin1(corner), rect->rounded, id, detail::noop);
    serializer.write_object(object);
}

void RiveExporter::write_ellipse(model::Ellipse* ellipse, quint64 id, quint64 parent_id, model::Group* wrapper)
{
    Object object = shape_object(TypeId::Ellipse, ellipse, parent_id);
    write_shape_place(object, &ellipse->position, wrapper, id);
    write_property(object, QStringLiteral("width"), ellipse->size, id, [](const QVariant& v, double) {
        return QVariant(v.toSizeF().width());
    });
    write_property(object, QStringLiteral("height"), ellipse->size, id, [](const QVariant& v, double) {
        return QVariant(v.toSizeF().height());
    });
    serializer.write_object(object);
}

void RiveExporter::write_polystar(model::PolyStar* star, quint64 id, quint64 parent_id, model::Group* wrapper)
{
    const bool is_star = star->type.get() == model::PolyStar::Star;
    Object object = shape_object(is_star ? TypeId::Star : TypeId::Polygon, star, parent_id);
    write_shape_place(object, &star->position, wrapper, id);
    write_property(object, QStringLiteral("points"), star->points, id, detail::noop);
    // Rive sizes a polystar by its box, the model by its radius.
    const Converter diameter = [](const QVariant& v, double) { return QVariant(v.toDouble() * 2); };
    write_property(object, QStringLiteral("width"), star->outer_radius, id, diameter);
    write_property(object, QStringLiteral("height"), star->outer_radius, id, diameter);
    if ( is_star )
    {
        write_property(object, QStringLiteral("innerRadius"), star->inner_radius, id, [star](const QVariant& v, double t) {
            const float outer = star->outer_radius.get_at(t);
            return QVariant(std::abs(outer) <= 0.00001f ? 0.0 : v.toDouble() / outer);
        });
    }
    serializer.write_object(object);
}

void RiveExporter::write_styler(model::Styler* styler, quint64 parent_id)
{
    const quint64 id = next_id++;
    model::BrushStyle* use = styler->use.get();
    if ( auto gradient = qobject_cast<model::Gradient*>(use) )
    {
        const bool radial = gradient->type.get() == model::Gradient::Radial;
        Object object = shape_object(radial ? TypeId::RadialGradient : TypeId::LinearGradient, gradient, parent_id);
        write_property(object, QStringLiteral("opacity"), styler->opacity, id, detail::noop);
        write_property(object, QStringLiteral("startX"), gradient->start_point, id, point_x);
        write_property(object, QStringLiteral("startY"), gradient->start_point, id, point_y);
        write_property(object, QStringLiteral("endX"), gradient->end_point, id, point_x);
        write_property(object, QStringLiteral("endY"), gradient->end_point, id, point_y);
        serializer.write_object(object);

        // Without its stops a Rive gradient paints nothing.
        if ( model::GradientColors* colors = gradient->colors.get() )
            write_gradient_stops(colors->colors, id);
    }
    else
    {
        auto named = qobject_cast<model::NamedColor*>(use);
        Object object = shape_object(TypeId::SolidColor, named ? static_cast<model::DocumentNode*>(named) : styler, parent_id);
        write_solid_color(object, named ? named->color : styler->color, styler->opacity, id);
        serializer.write_object(object);
    }
}

model::Trim* RiveExporter::trim_of(model::Styler* styler)
{
    // What a style paints ends at the first modifier, which comes first in its list: a trim
    // there cuts all of it.
    const std::vector<model::ShapeElement*>& painted = styler->affected();
    if ( !painted.empty() && qobject_cast<model::Modifier*>(painted.front()) )
        return qobject_cast<model::Trim*>(painted.front());
    // Else the modifier that paints it on its behalf: the nearest before it in its list, or
    // before a group around it in theirs. A layer starts afresh, out of reach of those outside.
    for ( model::ShapeElement* element = styler; element && element->owner(); )
    {
        const model::ShapeListProperty& list = *element->owner();
        for ( int i = element->position() - 1; i >= 0; i-- )
            if ( qobject_cast<model::Modifier*>(list[i]) )
                return qobject_cast<model::Trim*>(list[i]);
        auto group = qobject_cast<model::Group*>(list.object());
        if ( qobject_cast<model::Layer*>(group) )
            break;
        element = group;
    }
    // Else a trim inside the one group it paints, cutting all of that group's paths (rigs
    // draw their limbs so, a stroke around a group of a path and its trim).
    return trim_cutting_all(painted);
}

model::Trim* RiveExporter::trim_cutting_all(const std::vector<model::ShapeElement*>& elements)
{
    std::vector<model::ShapeElement*> shown;
    for ( model::ShapeElement* element : elements )
        if ( element->visible.get() && !qobject_cast<model::Styler*>(element) )
            shown.push_back(element);
    if ( shown.empty() )
        return nullptr;
    if ( auto trim = qobject_cast<model::Trim*>(shown.front()) )
        return trim;
    auto group = qobject_cast<model::Group*>(shown.front());
    if ( shown.size() > 1 || !group || qobject_cast<model::Layer*>(group) )
        return nullptr;
    std::vector<model::ShapeElement*> inside;
    for ( const auto& child : group->shapes )
        inside.push_back(child.get());
    return trim_cutting_all(inside);
}

void RiveExporter::write_trim(model::Trim* trim, quint64 parent_id)
{
    const quint64 id = next_id++;
    Object object = shape_object(TypeId::TrimPath, trim, parent_id);
    write_property(object, QStringLiteral("start"), trim->start, id, detail::noop);
    write_property(object, QStringLiteral("end"), trim->end, id, detail::noop);
    write_property(object, QStringLiteral("offset"), trim->offset, id, detail::noop);
    // Rive's sequential trim (1) cuts the paths as one, its synchronized trim (2) each alike.
    object.set(QStringLiteral("modeValue"), quint64(trim->multiple.get() == model::Trim::Simultaneously ? 1 : 2));
    serializer.write_object(object);
}

void RiveExporter::write_gradient_stops(const model::AnimatedProperty<QGradientStops>& colors, quint64 gradient_id)
{
    // Animated stops are keyed one by one: a keyframe without a stop leaves it out.
    std::vector<std::pair<double, QGradientStops>> stops_at;
    if ( colors.keyframe_count() > 0 )
    {
        std::vector<double> times;
        for ( int k = 0; k < colors.keyframe_count(); k++ )
            times.push_back(colors.keyframe(k)->time());
        for ( double time : playable_times(std::move(times), first_frame) )
            stops_at.emplace_back(time, colors.value(time).value<QGradientStops>());
    }
    const QGradientStops stops = colors.get();
    for ( int i = 0; i < stops.size(); i++ )
    {
        const quint64 id = next_id++;
        Object stop_object = make_object(TypeId::GradientStop);
        stop_object.set(QStringLiteral("parentId"), gradient_id);
        stop_object.set(QStringLiteral("position"), double(stops[i].first));
        stop_object.set(QStringLiteral("colorValue"), stops[i].second);
        serializer.write_object(stop_object);
        if ( stops_at.empty() || !stop_object.has_type() )
            continue;
        std::vector<Key> positions;
        std::vector<Key> colours;
        for ( const auto& [time, value] : stops_at )
        {
            if ( i >= value.size() )
                continue;
            positions.push_back({time, double(value[i].first)});
            colours.push_back({time, value[i].second});
        }
        ease_keys(positions, {&colors});
        ease_keys(colours, {&colors});
        const auto& names = stop_object.type()->property_from_name;
        write_keyframes(id, names.value(QStringLiteral("position")), std::move(positions));
        write_keyframes(id, names.value(QStringLiteral("colorValue")), std::move(colours));
    }
}

void RiveExporter::write_solid_color(Object& object, const model::AnimatedProperty<QColor>& color,
                                     const model::AnimatedProperty<float>& opacity, quint64 id)
{
    // A Rive paint has no opacity of its own: the styler's goes into the colour's alpha.
    auto faded = [](QColor value, double factor) {
        value.setAlphaF(float(value.alphaF() * std::clamp(factor, 0.0, 1.0)));
        return value;
    };
    const Property* property = object.type()->property_from_name.value(QStringLiteral("colorValue"));
    object.set_value(property, faded(color.get(), opacity.get()));
    if ( !color.animated() && !opacity.animated() )
        return;

    model::JoinAnimatables join({&color, &opacity});
    std::vector<Key> keys;
    std::vector<double> times;
    for ( const model::JoinAnimatables::Keyframe& keyframe : join.keyframes() )
        times.push_back(keyframe.time);
    for ( double time : playable_times(std::move(times), first_frame) )
    {
        const std::vector<QVariant> values = join.value_at(time);
        keys.push_back({time, faded(values[0].value<QColor>(), values[1].toDouble())});
    }
    ease_keys(keys, {&color, &opacity});
    write_keyframes(id, property, std::move(keys));
}

void RiveExporter::write_image(model::Image* image, quint64 id, quint64 parent_id)
{
    Object object = shape_object(TypeId::Image, image, parent_id);
    model::Bitmap* bitmap = image->image.get();
    // Rive draws an image centred on its node.
    const QPointF centre = bitmap ? QPointF(bitmap->width.get() / 2.0, bitmap->height.get() / 2.0) : QPointF();
    write_transform(object, image->transform.get(), id, centre);
    if ( bitmap )
    {
        auto found = object_ids.find(bitmap);
        if ( found != object_ids.end() )
            object.set(QStringLiteral("assetId"), found->second);
    }
    serializer.write_object(object);
}

void RiveExporter::write_precomp_layer(model::PreCompLayer* layer, quint64 id, quint64 parent_id)
{
    Object object = shape_object(TypeId::NestedArtboard, layer, parent_id);
    write_transform(object, layer->transform.get(), id, QPointF());
    write_property(object, QStringLiteral("opacity"), layer->opacity, id, detail::noop);
    model::Composition* composition = layer->composition.get();
    bool shown = false;
    if ( composition )
    {
        const auto& list = layer->document()->assets()->compositions->values;
        const int position = list.position_of(composition);
        if ( position >= 0 )
            object.set(QStringLiteral("artboardId"), quint64(position));
        shown = position >= 0;
    }
    serializer.write_object(object);
    if ( shown )
        write_nested_time(layer, composition, id);
}

void RiveExporter::write_nested_time(model::PreCompLayer* layer, model::Composition* shown, quint64 nested_id)
{
    // A nested artboard holds still at its setup unless an animation of it is applied: its
    // animation is remapped to the layer's timing, as a share of the animation's length.
    const double shown_first = shown->animation->first_frame.get();
    const double shown_length = artboard_length(shown);
    if ( shown_length < 1 )
        return;
    Object remap = make_object(TypeId::NestedRemapAnimation);
    if ( !remap.has_type() )
        return;
    const quint64 id = next_id++;
    remap.set(QStringLiteral("parentId"), nested_id);
    remap.set(QStringLiteral("animationId"), quint64(0));

    // The share is kept below 1: a looping Rive animation wraps its end back to its start.
    const double last_share = (shown_length - 0.001) / shown_length;
    auto share_at = [&](double time) {
        const double share = (double(layer->relative_time(float(time))) - shown_first) / shown_length;
        return std::isfinite(share) ? std::clamp(share, 0.0, last_share) : 0.0;
    };
    // The shown time runs straight with the parent's: keys where it enters and leaves the
    // animation's range, and at the ends, follow it exactly.
    std::set<double> times{first_frame, last_frame};
    for ( double local : {shown_first, shown_first + shown_length} )
    {
        const double time = layer->timing->time_from_local(float(local));
        if ( std::isfinite(time) && time > first_frame && time < last_frame )
            times.insert(time);
    }
    // A remapped time follows no straight line: it is sampled on every frame.
    if ( layer->remaps_time.get() && std::isfinite(last_frame - first_frame) &&
         take_sampled_keys(last_frame - first_frame) )
        for ( double time = std::ceil(first_frame); time < last_frame; time++ )
            times.insert(time);
    const Property* time_property = remap.type()->property_from_name.value(QStringLiteral("time"));
    remap.set_value(time_property, share_at(first_frame));
    std::vector<Key> keys;
    for ( double time : times )
        keys.push_back({time, share_at(time)});
    if ( std::isfinite(last_frame - first_frame) && last_frame > first_frame )
        write_keyframes(id, time_property, std::move(keys));
    serializer.write_object(remap);
}

void RiveExporter::write_path(model::Path* path, quint64 id, quint64 parent_id, model::Group* wrapper)
{
    const math::bezier::Bezier bezier = path->shape.get();
    Object object = shape_object(TypeId::PointsPath, path, parent_id);
    // The shape's own flag is what is drawn: importers set it alone, leaving the path's flag behind.
    object.set(QStringLiteral("isClosed"), bezier.closed());
    write_shape_place(object, nullptr, wrapper, id);
    serializer.write_object(object);

    const int keyframe_count = path->shape.keyframe_count();
    const quint64 first_vertex = next_id;
    const bool animated = keyframe_count > 1;

    for ( const math::bezier::Point& point : bezier.points() )
    {
        const VertexAngles angles = vertex_angles(point);
        TypeId type = TypeId::StraightVertex;
        if ( animated )
            type = TypeId::CubicDetachedVertex;
        else if ( point.type == math::bezier::Symmetrical )
            type = TypeId::CubicMirroredVertex;
        else if ( point.type == math::bezier::Smooth )
            type = TypeId::CubicAsymmetricVertex;
        else if ( point.type == math::bezier::Corner &&
                  (angles.out_distance > handle_epsilon || angles.in_distance > handle_epsilon) )
            type = TypeId::CubicDetachedVertex;

        Object vertex = make_object(type);
        if ( type == TypeId::CubicDetachedVertex )
        {
            vertex.set(QStringLiteral("outRotation"), angles.out_rotation);
            vertex.set(QStringLiteral("outDistance"), angles.out_distance);
            vertex.set(QStringLiteral("inRotation"), angles.in_rotation);
            vertex.set(QStringLiteral("inDistance"), angles.in_distance);
        }
        else if ( type == TypeId::CubicAsymmetricVertex )
        {
            vertex.set(QStringLiteral("rotation"), angles.out_rotation);
            vertex.set(QStringLiteral("outDistance"), angles.out_distance);
            vertex.set(QStringLiteral("inDistance"), angles.in_distance);
        }
        else if ( type == TypeId::CubicMirroredVertex )
        {
            vertex.set(QStringLiteral("rotation"), angles.out_rotation);
            vertex.set(QStringLiteral("distance"), angles.out_distance);
        }
        vertex.set(QStringLiteral("parentId"), id);
        vertex.set(QStringLiteral("x"), point.pos.x());
        vertex.set(QStringLiteral("y"), point.pos.y());
        serializer.write_object(vertex);
        next_id++;
    }

    if ( !animated )
        return;

    std::vector<double> times;
    for ( int k = 0; k < keyframe_count; k++ )
        times.push_back(path->shape.keyframe(k)->time());
    std::vector<std::pair<double, math::bezier::Bezier>> shapes;
    for ( double time : playable_times(std::move(times), first_frame) )
        shapes.emplace_back(time, path->shape.value(time).value<math::bezier::Bezier>());

    const ObjectType* detached = types.get_type(TypeId::CubicDetachedVertex);
    const char* const names[] = {"x", "y", "inRotation", "inDistance", "outRotation", "outDistance"};
    for ( int i = 0; i < bezier.size(); i++ )
    {
        std::vector<Key> keys[6];
        for ( const auto& [time, value] : shapes )
        {
            if ( value.size() <= i )
            {
                error(export_tr("Bezier has mismatching number of points"));
                continue;
            }
            const math::bezier::Point& point = value[i];
            const VertexAngles angles = vertex_angles(point);
            const double values[] = {point.pos.x(), point.pos.y(), angles.in_rotation, angles.in_distance,
                                     angles.out_rotation, angles.out_distance};
            for ( int p = 0; p < 6; p++ )
                keys[p].push_back({time, values[p]});
        }
        for ( int p = 0; p < 6; p++ )
            ease_keys(keys[p], {&path->shape});
        for ( int p = 0; p < 6; p++ )
            write_keyframes(first_vertex + quint64(i), detached->property_from_name.value(QString::fromLatin1(names[p])),
                            std::move(keys[p]));
    }
}

void RiveExporter::write_position(Object& object, const model::AnimatableBase& position, quint64 object_id)
{
    write_property(object, QStringLiteral("x"), position, object_id, point_x);
    write_property(object, QStringLiteral("y"), position, object_id, point_y);
}

void RiveExporter::write_property(Object& object, const QString& name, const model::AnimatableBase& property,
                                  quint64 object_id, const Converter& converter)
{
    const Property* rive_property = object.type()->property_from_name.value(name, nullptr);
    if ( !rive_property )
    {
        warning(export_tr("Unknown property %1 of %2 (%3, %4)")
                    .arg(name)
                    .arg(int(object.type()->id))
                    .arg(types.type_name(object.type()->id), property.object()->type_name_human()));
        return;
    }
    object.set_value(rive_property, converter(property.value(), 0));
    if ( property.keyframe_count() == 0 )
        return;

    if ( rive_property->type != PropertyType::VarUint && rive_property->type != PropertyType::Float &&
         rive_property->type != PropertyType::Color )
    {
        warning(export_tr("Unknown keyframe type for property %1 of %2 (%3, %4)")
                    .arg(name)
                    .arg(int(object.type()->id))
                    .arg(types.type_name(object.type()->id), property.object()->type_name_human()));
        return;
    }

    std::vector<double> times;
    for ( int i = 0; i < property.keyframe_count(); i++ )
        times.push_back(property.keyframe(i)->time());
    const std::vector<std::pair<double, double>> curves = sampled_curves(property);
    add_curve_frames(times, curves);
    std::vector<Key> keys;
    for ( double time : playable_times(std::move(times), first_frame) )
        keys.push_back({time, converter(property.value(time), time)});
    ease_keys(keys, {&property});
    straighten_curve_keys(keys, curves);
    write_keyframes(object_id, rive_property, std::move(keys));
}

qint64 RiveExporter::rive_frame(double time) const
{
    const double frame = std::round(time - first_frame);
    if ( !std::isfinite(frame) )
        return -1;
    // Keys before the start collapse onto it; the model plays nothing before its first frame.
    return qint64(std::clamp(frame, 0.0, max_frame));
}

void RiveExporter::write_keyframes(quint64 object_id, const Property* property, std::vector<Key> keys)
{
    if ( !property )
        return;
    const ObjectType* keyframe_type = types.get_type(property->type == PropertyType::Color ? TypeId::KeyFrameColor
                                                                                            : TypeId::KeyFrameDouble);
    const ObjectType* keyed_type = types.get_type(TypeId::KeyedProperty);
    if ( !keyframe_type || !keyed_type )
        return;

    std::vector<KeyedRecord>& list = keyed_animations[object_id];
    Object keyed(keyed_type);
    keyed.set(QStringLiteral("propertyKey"), property->key);
    list.push_back({std::move(keyed), {}});

    // Whole frames only: keys that round to the same frame keep the last one's value and easing.
    qint64 previous = -1;
    for ( const Key& key : keys )
    {
        const qint64 frame = rive_frame(key.time);
        if ( frame < 0 )
            continue;
        if ( frame != previous || list.back().object.type() != keyframe_type )
        {
            Object keyframe(keyframe_type);
            keyframe.set(QStringLiteral("frame"), quint64(frame));
            list.push_back({std::move(keyframe), {}});
            previous = frame;
        }
        KeyedRecord& record = list.back();
        record.object.set(QStringLiteral("value"), key.value);
        // Rive eases the stretch that leaves a key as the model does.
        const model::KeyframeTransition& easing = key.transition;
        const bool straight = easing.before_descriptive() == model::KeyframeTransition::Linear &&
                              easing.after_descriptive() == model::KeyframeTransition::Linear;
        const quint64 kind = easing.hold() ? hold_interpolation : straight ? linear_interpolation : cubic_interpolation;
        record.object.set(QStringLiteral("interpolationType"), kind);
        record.easing.reset();
        if ( kind == cubic_interpolation )
            record.easing = easing_index(easing);
    }
}

std::size_t RiveExporter::easing_index(const model::KeyframeTransition& transition)
{
    // Rive keeps the handles in single precision: curves that match there are one object.
    const std::array<float, 4> easing{float(transition.before().x()), float(transition.before().y()),
                                      float(transition.after().x()), float(transition.after().y())};
    const auto found = std::find(easings.begin(), easings.end(), easing);
    if ( found != easings.end() )
        return std::size_t(found - easings.begin());
    easings.push_back(easing);
    return easings.size() - 1;
}

} // namespace orvanth::io::rive
