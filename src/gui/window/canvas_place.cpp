/*
 * Keeps shapes in place on the canvas when they go to another list or a layer takes another
 * parent, by changing their own values or wrapping them in a group. The keep calls compare the
 * chain of transforms a shape is drawn under now with the future one and store the finished values
 * as a plan; apply pushes the plans as commands. So keep has to run while the shape still has its
 * old owner or parent, and apply after the move, because a wrapping group goes into the list that
 * owns the shape at that time.
 */
#include "gui/window/canvas_place.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "model/command/animation_commands.hpp"
#include "model/command/object_list_commands.hpp"
#include "model/command/property_commands.hpp"
#include "model/command/structure_commands.hpp"
#include "model/document.hpp"
#include "model/math/turn_scale_turn.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/shape_operator.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

namespace orvanth::gui {

namespace {

using model::FrameTime;
using Keys = std::map<FrameTime, model::KeyframeTransition>;
using Chain = PlaceKeeper::Chain;

// Looks the transform up by property name, so it works for any kind of node; null when the node
// has none.
model::Transform* transform_of(const model::VisualNode* node)
{
    auto property = const_cast<model::VisualNode*>(node)->get_property(QStringLiteral("transform"));
    if ( auto sub = dynamic_cast<model::SubObjectPropertyBase*>(property) )
        return qobject_cast<model::Transform*>(sub->sub_object());
    return nullptr;
}

/// Keyframe times of @p property with their easing; times already there keep theirs.
void add_keys(const model::AnimatableBase* property, Keys& keys)
{
    for ( int i = 0; i < property->keyframe_count(); i++ )
        keys.emplace(property->keyframe(i)->time(), property->keyframe(i)->transition());
}

// Merges the keyframes of the transform's animatable properties. Where two of them have a key at
// the same time, the property listed first decides the easing.
void add_keys(const model::Transform* transform, Keys& keys)
{
    for ( model::BaseProperty* property : transform->properties() )
        if ( auto animated = dynamic_cast<model::AnimatableBase*>(property) )
            add_keys(animated, keys);
}

/// Rotation, scale and position with which a transform of anchor @p anchor makes a matrix.
struct Placement
{
    double rotation = 0;
    QVector2D scale{1, 1};
    QPointF position;

    /// False when the matrix shears, which rotation and scale cannot make.
    static bool from_matrix(const QTransform& matrix, const QPointF& anchor, double near_angle, Placement& out)
    {
        // The first row is where the x axis goes: its length is the x scale and its direction the
        // angle. The determinant divided by sx gives a signed y scale, negative for a mirrored
        // matrix. For (0, 2, -3, 0): sx is 2, the angle 90 degrees, sy is 6 / 2 = 3.
        const double a = matrix.m11(), b = matrix.m12(), c = matrix.m21(), d = matrix.m22();
        const double sx = std::hypot(a, b);
        // A collapsed x axis has no direction to read an angle from, so it is refused just as a
        // shear is.
        if ( sx == 0 )
            return false;
        const double angle = std::atan2(b, a);
        const double sy = (a * d - b * c) / sx;
        // Rebuilt, the second row must match: -sy sin, sy cos.
        const double tolerance = 1e-6 * (std::abs(sx) + std::abs(sy) + 1);
        if ( std::abs(c + sy * std::sin(angle)) > tolerance || std::abs(d - sy * std::cos(angle)) > tolerance )
            return false;
        double degrees = angle * 180 / M_PI;
        // atan2 knows only -180 to 180; whole turns are added to land closest to near_angle, so 10
        // degrees near 725 becomes 730.
        degrees += 360 * std::round((near_angle - degrees) / 360);
        out.rotation = degrees;
        out.scale = QVector2D(float(sx), float(sy));
        // A transform puts its anchor at its position, so the position is wherever the matrix
        // takes the anchor.
        out.position = matrix.map(anchor);
        return true;
    }
};

/// A property's new course: one value, or keyframes at times with their easing.
struct Track
{
    // With times empty, values holds the single value; otherwise times, values and transitions run
    // in parallel, in ascending time.
    model::AnimatableBase* property = nullptr;
    std::vector<FrameTime> times;
    QVariantList values;
    std::vector<model::KeyframeTransition> transitions;

    void push(model::Document* document) const
    {
        if ( times.empty() )
        {
            // RemoveAllKeyframes takes the value to leave behind, so an animated property needs no
            // second command.
            if ( property->animated() )
                document->push_command(new command::RemoveAllKeyframes(property, values[0]));
            else
                document->push_command(new command::SetPropertyValue(property, values[0], true));
            return;
        }
        // Old keyframes go first, or those at times outside the track would survive with values
        // for the old place.
        if ( property->animated() )
            document->push_command(new command::RemoveAllKeyframes(property, values[0]));
        for ( std::size_t i = 0; i < times.size(); i++ )
            document->push_command(new command::SetKeyframe(property, times[i], values[i], true, true));
        // Transitions are addressed by keyframe index, which matches i only once the whole track
        // is in place; hence a second pass.
        for ( std::size_t i = 0; i < times.size(); i++ )
            document->push_command(new command::SetKeyframeTransition(property, int(i), transitions[i]));
    }
};

/// The track of @p property taking @p value_at at each key time, or as one value without keys; none when nothing changes.
void add_track(std::vector<Track>& tracks, model::AnimatableBase* property, const Keys& keys, FrameTime now,
               const std::function<QVariant(FrameTime)>& value_at)
{
    Track track;
    track.property = property;
    if ( keys.empty() )
    {
        track.values.push_back(value_at(now));
    }
    else
    {
        for ( const auto& [time, transition] : keys )
        {
            track.times.push_back(time);
            track.values.push_back(value_at(time));
            track.transitions.push_back(transition);
        }
        // The same value at every key needs no keys.
        if ( std::all_of(track.values.begin(), track.values.end(), [&](const QVariant& v) { return v == track.values[0]; }) )
        {
            track.values = {track.values[0]};
            track.times.clear();
            track.transitions.clear();
        }
    }
    // An animated property whose values all came out equal still gets its track, since its
    // keyframes have to go.
    if ( track.times.empty() && !property->animated() && track.values[0] == property->value() )
        return;
    tracks.push_back(std::move(track));
}

/// The keys of @p property and then those of the transforms around, for its own keyframes keep their easing.
Keys with_chain_keys(const model::AnimatableBase* property, const Keys& chain_keys)
{
    Keys keys;
    add_keys(property, keys);
    keys.insert(chain_keys.begin(), chain_keys.end());
    return keys;
}

// Tolerant, because multiplying by an inverse leaves rounding residue. Entries expected to be 0
// need an absolute test, as qFuzzyCompare is relative and fails around zero.
bool is_identity(const QTransform& matrix)
{
    return qFuzzyCompare(matrix.m11(), 1) && qFuzzyIsNull(matrix.m12()) && qFuzzyIsNull(matrix.m21()) &&
           qFuzzyCompare(matrix.m22(), 1) && std::abs(matrix.dx()) < 1e-9 && std::abs(matrix.dy()) < 1e-9;
}

} // namespace

/// The nodes whose own placements, multiplied in this order, map coordinates to the canvas.
struct PlaceKeeper::Chain
{
    // Innermost first: QTransform's product applies its left factor first, so a point passes
    // through the nearest node before the outer ones.
    std::vector<const model::VisualNode*> nodes;

    /// What a node's children are drawn under, as VisualNode::transform_matrix composes it.
    static Chain of_children(const model::VisualNode* node)
    {
        Chain chain;
        // Each visual ancestor brings its own group parents before the walk goes further out. A
        // null node gives an empty chain, whose matrix is the identity: plain canvas coordinates.
        for ( ; node; node = node->docnode_visual_parent() )
            chain.add_group_parents(node);
        return chain;
    }

    /// What a layer following @p parent takes from it.
    static Chain of_parent_layer(const model::VisualNode* parent)
    {
        Chain chain;
        chain.add_group_parents(parent);
        return chain;
    }

    void add_group_parents(const model::VisualNode* node)
    {
        for ( ; node; node = node->docnode_group_parent() )
            nodes.push_back(node);
    }

    QTransform at(FrameTime t) const
    {
        QTransform matrix;
        for ( const model::VisualNode* node : nodes )
            matrix *= node->local_transform_matrix(t);
        return matrix;
    }

    /// The turns along the chain as the transforms store them, unwrapped.
    double rotation(FrameTime t) const
    {
        // A matrix forgets whole turns, this sum does not: 300 and 120 degrees give 420, where the
        // matrix would show 60.
        double angle = 0;
        for ( const model::VisualNode* node : nodes )
            if ( auto transform = transform_of(node) )
                angle += transform->rotation.get_at(t);
        return angle;
    }

    void add_keys(Keys& keys) const
    {
        // The gui:: below reaches the free function, which this member's name hides.
        for ( const model::VisualNode* node : nodes )
            if ( auto transform = transform_of(node) )
                gui::add_keys(transform, keys);
    }
};

// What one shape needs, worked out in full when it is kept: either tracks for its own properties,
// or a wrapping group, never both.
struct PlaceKeeper::Plan
{
    model::ShapeElement* shape = nullptr;
    std::vector<Track> tracks;
    /// When set, the shape goes into a group carrying the change at these times (one entry without keys).
    bool wrap = false;
    std::vector<FrameTime> times;
    // One change per entry of times, or a single one when times is empty; turns always has as many
    // entries as this.
    std::vector<QTransform> changes;
    std::vector<model::KeyframeTransition> transitions;
    // Rotation differences in degrees with whole turns kept, used to pick the angle that a
    // change's matrix leaves open.
    std::vector<double> turns;
};

namespace {

/// A group that carries @p changes at @p times (or one change), pivoting on the origin.
std::unique_ptr<model::Group> wrapping_group(model::Document* document, const QString& name,
                                             const std::vector<FrameTime>& times,
                                             const std::vector<QTransform>& changes,
                                             const std::vector<model::KeyframeTransition>& transitions,
                                             const std::vector<double>& turns)
{
    auto outer = std::make_unique<model::Group>(document);
    outer->name.set(name);

    // Each change as a turn, a scale and a turn (its singular value decomposition),
    // the first turn in an inner group, when any of them shears.
    std::vector<Placement> outer_placements(changes.size());
    std::vector<double> inner_turns(changes.size(), 0);
    bool shears = false;
    for ( std::size_t i = 0; i < changes.size(); i++ )
        if ( !Placement::from_matrix(changes[i], {}, turns[i], outer_placements[i]) )
            shears = true;
    // One shearing entry switches all of them to the split form, because the keyframes share the
    // same two groups.
    if ( shears )
    {
        double previous_inner = 0, previous_outer = turns.empty() ? 0 : turns[0];
        for ( std::size_t i = 0; i < changes.size(); i++ )
        {
            const QTransform& m = changes[i];
            const math::TurnScaleTurn parts = math::turn_scale_turn(m);
            // Each angle is taken within half a turn of the one before, so that the animation does
            // not spin between keys: 5 after 350 becomes 365.
            double inner = parts.first + 360 * std::round((previous_inner - parts.first) / 360);
            double turn = parts.last + 360 * std::round((previous_outer - parts.last) / 360);
            previous_inner = inner_turns[i] = inner;
            previous_outer = turn;
            // With the pivot on the origin, the position is simply the matrix's translation.
            outer_placements[i] = {turn, QVector2D(float(parts.scale_x), float(parts.scale_y)), QPointF(m.dx(), m.dy())};
        }
    }

    // Writes to the property directly, without a command: the group is not in the document yet,
    // and undoing its insertion takes these values along.
    auto set = [&](model::AnimatableBase& property, std::size_t i, const QVariant& value) {
        if ( times.empty() )
        {
            property.set_value(value);
            return;
        }
        if ( auto keyframe = property.set_keyframe(times[i], value, nullptr, true) )
            keyframe->set_transition(transitions[i]);
    };
    for ( std::size_t i = 0; i < changes.size(); i++ )
    {
        set(outer->transform->position, i, outer_placements[i].position);
        set(outer->transform->rotation, i, float(outer_placements[i].rotation));
        set(outer->transform->scale, i, outer_placements[i].scale);
    }
    if ( shears )
    {
        // As the innermost node this group is applied first, which makes it the first turn of the
        // decomposition; the shape itself goes in here.
        auto inner = std::make_unique<model::Group>(document);
        inner->name.set(name);
        for ( std::size_t i = 0; i < changes.size(); i++ )
            set(inner->transform->rotation, i, float(inner_turns[i]));
        outer->shapes.insert(std::move(inner));
    }
    return outer;
}

// Picks the first way that fits the shape: its own transform, a path's points, a stroke's width, a
// position that only shifts. Operators without such a property stay as they are, and what remains
// is wrapped in a group. The plan stays empty when nothing has to change.
void plan_shape(PlaceKeeper::Plan& plan, const Chain& from, const Chain& to, FrameTime now)
{
    model::ShapeElement* shape = plan.shape;
    Keys chain_keys;
    // The old chain comes first, so its easing wins where both chains have a key at the same time.
    from.add_keys(chain_keys);
    to.add_keys(chain_keys);

    // Takes old local coordinates to the canvas, then back into the new parent's. From an unscaled
    // parent into one scaled by 2, the change is a scale of 0.5. A new chain that cannot be
    // inverted yields the identity, leaving the shape's values as they are at that time.
    auto change_at = [&](FrameTime t) {
        bool invertible = false;
        QTransform inverse = to.at(t).inverted(&invertible);
        return invertible ? from.at(t) * inverse : QTransform();
    };
    // From 400 degrees to 30 this is 370, where the change's matrix alone would say 10.
    auto turn_at = [&](FrameTime t) { return from.rotation(t) - to.rotation(t); };

    // Nothing to do when the coordinates are the same at every time that matters.
    std::vector<FrameTime> sample_times{now};
    for ( const auto& key : chain_keys )
        sample_times.push_back(key.first);
    if ( std::all_of(sample_times.begin(), sample_times.end(), [&](FrameTime t) { return is_identity(change_at(t)); }) )
        return;

    // Records the change for a group. Without keys there is one change at the current time and
    // plan.times stays empty, which wrapping_group takes as plain values instead of keyframes.
    auto wrap_with = [&](const Keys& keys) {
        plan.wrap = true;
        plan.tracks.clear();
        if ( keys.empty() )
            sample_times = {now};
        else
            sample_times.clear();
        for ( const auto& [time, transition] : keys )
        {
            sample_times.push_back(time);
            plan.times.push_back(time);
            plan.transitions.push_back(transition);
        }
        for ( FrameTime t : sample_times )
        {
            plan.changes.push_back(change_at(t));
            plan.turns.push_back(turn_at(t));
        }
    };

    if ( auto transform = transform_of(shape) )
    {
        Keys keys;
        add_keys(transform, keys);
        // insert skips times already present, so the shape's own keyframes keep their easing.
        keys.insert(chain_keys.begin(), chain_keys.end());
        std::map<FrameTime, Placement> placed;
        std::vector<FrameTime> times;
        if ( keys.empty() )
            times.push_back(now);
        for ( const auto& key : keys )
            times.push_back(key.first);
        // Every time is solved before the first track is made, so a shear at any one of them can
        // still turn the whole plan into a group.
        for ( FrameTime t : times )
        {
            QTransform composed = transform->transform_matrix(t) * change_at(t);
            // The stored rotation plus the chains' difference keeps whole turns, so a shape
            // animated from 0 to 720 still spins twice.
            double near = transform->rotation.get_at(t) + turn_at(t);
            // The shape keeps its own keyframes inside the group, which therefore needs keys only
            // where the chains have them.
            if ( !Placement::from_matrix(composed, transform->anchor_point.get_at(t), near, placed[t]) )
                return wrap_with(chain_keys);
        }
        // Without keys only the current time was solved, so any time asked for maps to it.
        auto at = [&](FrameTime t) -> const Placement& { return placed[keys.empty() ? now : t]; };
        add_track(plan.tracks, &transform->position, keys, now, [&](FrameTime t) { return QVariant::fromValue(at(t).position); });
        add_track(plan.tracks, &transform->rotation, keys, now, [&](FrameTime t) { return QVariant::fromValue(float(at(t).rotation)); });
        add_track(plan.tracks, &transform->scale, keys, now, [&](FrameTime t) { return QVariant::fromValue(at(t).scale); });
        return;
    }

    if ( auto path = qobject_cast<model::Path*>(shape) )
    {
        Keys keys = with_chain_keys(&path->shape, chain_keys);
        // A path has no transform to adjust, so its points are rewritten at each key.
        add_track(plan.tracks, &path->shape, keys, now, [&](FrameTime t) {
            math::bezier::Bezier bezier = path->shape.get_at(t);
            bezier.transform(change_at(t));
            return QVariant::fromValue(bezier);
        });
        return;
    }

    if ( auto stroke = qobject_cast<model::Stroke*>(shape) )
    {
        // Exact for turns and even scales; an uneven scale gets the mean factor.
        Keys keys = with_chain_keys(&stroke->width, chain_keys);
        add_track(plan.tracks, &stroke->width, keys, now, [&](FrameTime t) {
            // The square root of the determinant is the geometric mean of the two scales: 2 by 8
            // gives 16, so the width grows 4 times.
            return QVariant::fromValue(float(stroke->width.get_at(t) * std::sqrt(std::abs(change_at(t).determinant()))));
        });
        return;
    }

    auto position = dynamic_cast<model::AnimatedProperty<QPointF>*>(shape->get_property(QStringLiteral("position")));
    // A lone position can absorb a shift but no turn or scale; QTransform orders its types so that
    // this test admits only the identity and translations.
    bool translates = std::all_of(sample_times.begin(), sample_times.end(),
                                  [&](FrameTime t) { return change_at(t).type() <= QTransform::TxTranslate; });
    if ( position && translates )
    {
        Keys keys = with_chain_keys(position, chain_keys);
        add_track(plan.tracks, position, keys, now, [&](FrameTime t) {
            return QVariant::fromValue(change_at(t).map(position->get_at(t)));
        });
        return;
    }

    // Fills and modifiers act on what follows them in their list wherever it is drawn.
    if ( qobject_cast<model::ShapeOperator*>(shape) )
        return;
    wrap_with(chain_keys);
}

} // namespace

PlaceKeeper::PlaceKeeper() = default;
PlaceKeeper::~PlaceKeeper() = default;

// A null target, or one whose object is not a visual node, stands for plain canvas coordinates.
void PlaceKeeper::keep(model::ShapeElement* shape, const model::ShapeListProperty* target)
{
    keep(shape, target ? qobject_cast<const model::VisualNode*>(target->object()) : nullptr);
}

void PlaceKeeper::keep(model::ShapeElement* shape, const model::VisualNode* shown_in)
{
    // A shape without an owner has no old place to keep, so nothing is planned.
    if ( shape && shape->owner() )
        add(shape, Chain::of_children(qobject_cast<const model::VisualNode*>(shape->owner()->object())),
            Chain::of_children(shown_in));
}

// Only the parent chains are compared: the layer stays in its list, so whatever lies around that
// is the same before and after.
void PlaceKeeper::keep_for_parent(model::Layer* layer, const model::Layer* new_parent)
{
    if ( layer && layer->parent.get() != new_parent )
        add(layer, Chain::of_parent_layer(layer->parent.get()), Chain::of_parent_layer(new_parent));
}

void PlaceKeeper::add(model::ShapeElement* shape, const Chain& from, const Chain& to)
{
    auto plan = std::make_unique<Plan>();
    plan->shape = shape;
    // The current time matters where there are no keyframes; a shape outside a document uses time
    // 0.
    plan_shape(*plan, from, to, shape->document() ? shape->document()->current_time() : 0);
    // Plans without effect are dropped, so empty() tells whether apply would push anything.
    if ( plan->wrap || !plan->tracks.empty() )
        plans.push_back(std::move(plan));
}

bool PlaceKeeper::empty() const
{
    return plans.empty();
}

void PlaceKeeper::apply(model::Document* document)
{
    for ( const auto& plan : plans )
    {
        for ( const Track& track : plan->tracks )
            track.push(document);
        model::ShapeListProperty* list = plan->shape->owner();
        if ( !plan->wrap || !list )
            continue;
        auto outer = wrapping_group(document, plan->shape->name.get(), plan->times, plan->changes, plan->transitions,
                                    plan->turns);
        // A shearing change gave the outer group one child, and the shape belongs in that one;
        // otherwise the outer group takes it directly.
        model::Group* holder = outer->shapes.size() > 0 ? static_cast<model::Group*>(outer->shapes[0]) : outer.get();
        // Built outside the document, the groups have to be brought to its current time to show
        // the right frame of their keyframes.
        holder->set_time(document->current_time());
        outer->set_time(document->current_time());
        // The group takes the shape's index and pushes the shape one further; once the shape moves
        // inside, the group stands at its old place in the drawing order. The holder has to be in
        // the document before the move, so that undo takes the shape out before it removes the
        // group.
        document->push_command(new command::AddObject<model::ShapeElement, model::ShapeListProperty>(
            list, std::move(outer), list->position_of(plan->shape)));
        document->push_command(new command::MoveObject(plan->shape, list, &holder->shapes, 0));
    }
    // The plans are used up; a second call would apply the same changes again.
    plans.clear();
}

} // namespace orvanth::gui
