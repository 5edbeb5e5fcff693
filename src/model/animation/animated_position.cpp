/*
 * Animates a position along a motion path in which each keyframe is also a node, with handles that
 * bend the route to its neighbours. bezier() reads that path from the keyframes and set_bezier()
 * writes one back, matching node to keyframe by index and refusing a different count.
 * split_segment() and add_smooth_keyframe_undoable() therefore pair the command that adds a
 * keyframe with one that sets the reshaped path. Both measure distance along the curve to relate a
 * moment in time to a spot on it.
 */
#include "model/animation/animated_position.hpp"

#include <cmath>

#include "model/command/animation_commands.hpp"
#include "model/math/bezier/length_data.hpp"
#include "model/math/bezier/meta.hpp"
#include "model/math/fuzzy.hpp"

namespace orvanth::model::detail {

namespace {

// Motion path segments are measured with this many samples.
constexpr int path_length_steps = 20;

using math::bezier::Bezier;
using math::bezier::CubicBezierSolver;
using math::bezier::LengthData;
using math::bezier::Point;

CubicBezierSolver<QPointF> path_segment(const Point& from, const Point& to)
{
    return CubicBezierSolver<QPointF>(from.pos, from.tan_out, to.tan_in, to.pos);
}

bool holds_point(const QVariant& value)
{
    // Compares the stored type without converting, so a Point or a whole path does not pass for a
    // bare position.
    return value.metaType().id() == QMetaType::QPointF;
}

} // namespace

AnimatedPropertyPosition::keyframe_type* AnimatedPropertyPosition::set_keyframe(
    FrameTime time, const QVariant& value, SetKeyframeInfo* info, bool force_insert)
{
    math::bezier::register_meta();

    if ( holds_point(value) )
        return set_keyframe(time, value.toPointF(), info, force_insert);

    if ( auto point = variant_cast<Point>(value) )
    {
        // A local record, because the position is needed for the neighbours even when the caller
        // passes no info.
        SetKeyframeInfo placed;
        keyframe_type* kf = set_keyframe(time, point->pos, &placed, force_insert);
        kf->set_point(*point);
        // The handles bend the segments on both sides, which may pass the current time.
        if ( refresh_needed(kf->time(), keyframe(placed.position - 1), keyframe(placed.position + 1)) )
            on_set_time(current_time);
        if ( info )
            *info = placed;
        Q_EMIT bezier_set(bezier());
        return kf;
    }

    if ( auto path = variant_cast<Bezier>(value) )
        set_bezier(*path);

    // Reached after a path too: it reshapes the existing keyframes and adds none, so there is no
    // keyframe to return.
    return nullptr;
}

bool AnimatedPropertyPosition::set_value(const QVariant& value)
{
    math::bezier::register_meta();

    if ( auto point = variant_cast<QPointF>(value) )
        return set(*point);

    if ( auto path = variant_cast<Bezier>(value) )
        return set_bezier(*path);

    return false;
}

bool AnimatedPropertyPosition::valid_value(const QVariant& value) const
{
    math::bezier::register_meta();
    // A path passes on its type alone; set_bezier() still refuses it when its node count does not
    // match the keyframes.
    return variant_cast<QPointF>(value) || variant_cast<Bezier>(value);
}

bool AnimatedPropertyPosition::assign_from(const BaseProperty* prop)
{
    if ( !AnimatableBase::assign_from(prop) )
        return false;

    // Keyframe values are bare positions: the handles of the motion path come separately.
    auto other = dynamic_cast<const AnimatedPropertyPosition*>(prop);
    // Runs after the base has copied the keyframes, since the path is accepted only when there is
    // one keyframe per node.
    if ( other && other->keyframe_count() > 0 )
        set_bezier(other->bezier());
    return true;
}

Bezier AnimatedPropertyPosition::bezier() const
{
    Bezier path;
    path.points().reserve(keyframes.size());
    for ( const auto& kf : keyframes )
        path.points().push_back(kf->point());
    return path;
}

bool AnimatedPropertyPosition::set_bezier(Bezier bezier)
{
    // The count is compared after this call, so a point added here needs a keyframe as well.
    bezier.add_close_point();
    if ( bezier.size() != int(keyframes.size()) )
        return false;

    int count = int(keyframes.size());
    for ( int i = 0; i < count; i++ )
    {
        keyframes[i]->set_point(bezier[i]);
        // Moving a node affects the value only between its two neighbours. With keyframes at 0,
        // 10, 20 and 30 and a current time of 5, nodes 0 and 1 cause a refresh, 2 and 3 do not.
        bool after_previous = i == 0 || current_time >= keyframes[i - 1]->time();
        bool before_next = i == count - 1 || current_time <= keyframes[i + 1]->time();
        if ( after_previous && before_next )
            on_set_time(current_time);
    }

    current_value = get_at_impl(current_time).second;
    emit_changed();
    Q_EMIT bezier_set(bezier);
    return true;
}

std::optional<QPointF> AnimatedPropertyPosition::derivative_at(FrameTime time) const
{
    int count = int(keyframes.size());
    if ( count < 2 )
        return {};

    int index = index_of(time);
    // No segment starts at the last keyframe, so the end of the one before it is used; the count
    // check above ensures that it exists.
    if ( index == count - 1 )
        return path_segment(keyframes[index - 1]->point(), keyframes[index]->point()).derivative(1);

    const keyframe_type* from = keyframes[index].get();
    const keyframe_type* to = keyframes[index + 1].get();
    double span = to->time() - from->time();
    double t = span == 0 ? 0 : (time - from->time()) / span;
    // The result is per unit of curve parameter, not per frame: it gives the direction of travel
    // rather than a speed.
    return path_segment(from->point(), to->point()).derivative(t);
}

void AnimatedPropertyPosition::split_segment(int index, double factor)
{
    int count = int(keyframes.size());
    if ( count < 2 )
        return;

    FrameTime time;
    QVariant value;
    // At either end of the path there is no segment to cut: the new keyframe repeats the time and
    // value of the end keyframe.
    if ( index <= 0 && factor <= 0 )
    {
        time = keyframes.front()->time();
        value = keyframes.front()->value();
    }
    else if ( factor >= 1 && index >= count - 1 )
    {
        time = keyframes.back()->time();
        value = keyframes.back()->value();
    }
    else
    {
        // Only an existing segment can be split.
        if ( index < 0 || index > count - 2 )
            return;

        const keyframe_type* from = keyframes[index].get();
        const keyframe_type* to = keyframes[index + 1].get();
        value = QVariant::fromValue(from->lerp(*to, factor));

        LengthData length(path_segment(from->point(), to->point()), path_length_steps);
        // The factor is a curve parameter, while time follows the distance covered. If half the
        // parameter covers 60 of 200 units, along is 0.3, and between times 0 and 100 the keyframe
        // falls at 30. A segment without length would divide by zero, so it uses 0.
        double along = length.length() <= math::fuzzy_zero ? 0 : length.from_ratio(factor) / length.length();
        FrameTime exact = from->time() * (1 - along) + to->time() * along;
        /*
         * New keyframes land on whole frames, unless that would put one on or past a
         * neighbour (keyframes a frame apart, fractional times): the keyframes would then
         * no longer follow the order of the path's nodes.
         */
        FrameTime whole = std::round(exact);
        // Between 10 and 14, 11.6 becomes 12; between 10 and 11, 10.4 would round onto the left
        // neighbour and stays 10.4.
        time = whole > from->time() && whole < to->time() ? whole : exact;
    }

    Bezier before = bezier();
    Bezier after = before;
    after.split_segment(index, factor);

    auto command = new command::ReorderedUndoCommand(tr("Split Segment"));
    // The keyframe command comes first in both directions, because a path must have as many nodes
    // as there are keyframes: on redo the keyframe has to exist before the longer path is set, on
    // undo it has to be gone before the old path returns.
    command->add_command(std::make_unique<command::SetKeyframe>(this, time, value, true, true), 0, 0);
    command->add_command(std::make_unique<command::SetPositionBezier>(this, before, after, true), 1, 1);
    push_command(command);
}

void AnimatedPropertyPosition::remove_points(const std::set<int>& indices)
{
    auto command = new command::ReorderedUndoCommand(tr("Remove Nodes"));
    // Redo removes from the highest index down so that lower ones stay valid.
    int i = 0;
    for ( int index : indices )
    {
        // The set yields ascending indices. For 2 and 5 the redo orders are 0 and -1, so 5 goes
        // first; the undo orders are 0 and 1, so 2 is back in place before 5 is restored.
        command->add_command(std::make_unique<command::RemoveKeyframeIndex>(this, index), -i, i);
        i++;
    }
    push_command(command);
}

void AnimatedPropertyPosition::add_smooth_keyframe_undoable(FrameTime time, const QVariant& value)
{
    auto command = new command::ReorderedUndoCommand(tr("Add Keyframe"));
    QVariant v = value.isNull() ? QVariant::fromValue(current_value) : value;
    command->add_command(std::make_unique<command::SetKeyframe>(this, time, v, true, false), 0, 0);

    int count = int(keyframes.size());
    // Strictly inside the animated range there is a keyframe on each side, so index + 1 exists.
    // Elsewhere the keyframe is added without reshaping the path.
    if ( count >= 2 && holds_point(v) && keyframes.front()->time() < time && time < keyframes.back()->time() )
    {
        int index = index_of(time);
        const keyframe_type* from = keyframes[index].get();
        const keyframe_type* to = keyframes[index + 1].get();
        if ( !(from->linear() && !to->linear()) )
        {
            // Time 25 between keyframes 10 and 30 is a share of 0.75, which the easing turns into
            // a share of the segment's length. The next lines turn that into a curve parameter,
            // since equal parameter steps do not cover equal distances.
            double factor = from->transition().lerp_factor((time - from->time()) / (to->time() - from->time()));
            auto segment = path_segment(from->point(), to->point());
            double t = LengthData(segment, path_length_steps).at_ratio(factor).ratio;
            auto halves = segment.split(t);
            const auto& first = halves.first;
            const auto& second = halves.second;

            Bezier before = bezier();
            Bezier after = before;
            // Cutting the curve shortens the outer handles; keeping the old ones would bend both
            // halves away from the original route.
            after[index].tan_out = first[1];
            after[index + 1].tan_in = second[2];
            Point inserted(first[3], first[2], second[1], math::bezier::Corner);
            // The given value may lie off the curve, so the node moves there after its handles are
            // taken from the cut.
            inserted.translate_to(v.toPointF());
            // Inserted after the handles are set, because until then index + 1 still means the
            // segment's old end node.
            after.insert_point(index + 1, inserted);
            command->add_command(std::make_unique<command::SetPositionBezier>(this, before, after, true), 1, 1);
        }
    }

    push_command(command);
}

} // namespace orvanth::model::detail
