/*
 * Applies changes of a path's structure to the property's value and to its keyframes together, so
 * that node counts change in step. Each undoable edit supplies a small function working on one
 * Bezier; edit_everywhere() runs it on copies and pushes the results as commands under one undo
 * macro. set_closed() goes another way: it writes to the value and keyframes directly and then
 * signals the change once.
 */
#include "model/animation/animated_bezier.hpp"

#include <algorithm>

#include "model/command/animation_commands.hpp"
#include "model/command/base.hpp"
#include "model/object.hpp"

namespace orvanth::model::detail {

namespace {

using math::bezier::Bezier;

// Takes from the target only the nodes the subject lacks; existing positions stay. Growing 3 nodes
// to 5 at the end appends target nodes 3 and 4 and gives node 2 the target's tan_out; at the
// start, target nodes 0 and 1 go in front and the old first node gets tan_in from target node 2.
void extend_impl(Bezier& subject, const Bezier& target, bool at_end)
{
    if ( target.closed() )
    {
        subject.set_closed(true);
        if ( !subject.empty() )
        {
            (at_end ? subject.front() : subject.back()).type = math::bezier::Corner;
            if ( !target.empty() )
            {
                // Closing brings in a segment from the last node to the first, which uses these
                // two handles. If nodes are added as well, the one at the join is overwritten
                // below.
                subject.front().tan_in = target.front().tan_in;
                subject.back().tan_out = target.back().tan_out;
            }
        }
    }

    int m = subject.size();
    int total = target.size();
    if ( m >= total )
        return;

    /*
     * The node where the new part joins keeps the handle it has in the extended shape,
     * toward the first new node: at the end that is target node m - 1, at the start
     * target node total - m.
     */
    if ( at_end )
    {
        if ( m > 0 )
        {
            subject.back().type = math::bezier::Corner;
            subject.back().tan_out = target[m - 1].tan_out;
        }
        for ( int i = m; i < total; i++ )
            subject.points().push_back(target[i]);
    }
    else
    {
        int added = total - m;
        if ( m > 0 )
        {
            subject.front().type = math::bezier::Corner;
            subject.front().tan_in = target[added].tan_in;
        }
        subject.points().insert(subject.points().begin(), target.points().begin(), target.points().begin() + added);
    }
}

} // namespace

void AnimatedPropertyBezier::set_closed(bool closed)
{
    current_value.set_closed(closed);
    for ( auto& kf : keyframes )
    {
        Bezier path = kf->get();
        path.set_closed(closed);
        kf->set(path);
    }
    value_changed();
    emit_changed();
}

template<class Edit>
void AnimatedPropertyBezier::edit_everywhere(const QString& name, const Edit& edit, bool value_by_name)
{
    Document* document = object() ? object()->document() : nullptr;
    // Stays alive until the function returns, early return included, so all commands pushed below
    // belong to one macro.
    command::UndoMacroGuard guard(name, document);

    // A keyframe at the current time updates the value too, unless the value was set apart.
    bool edit_value = true;
    for ( const auto& kf : keyframes )
        if ( kf->time() == current_time && !mismatched )
            edit_value = false;
    Bezier old_value = current_value;

    // Results are collected before the first push, so that no loop over the keyframes is running
    // while commands change them.
    std::vector<std::pair<FrameTime, Bezier>> edited;
    edited.reserve(keyframes.size());
    for ( const auto& kf : keyframes )
    {
        Bezier path = kf->get();
        edit(path);
        edited.emplace_back(kf->time(), std::move(path));
    }
    for ( const auto& key : edited )
        push_command(new command::SetKeyframe(this, key.first, QVariant::fromValue(key.second), true, false));

    if ( !edit_value )
        return;

    // Starts from the copy taken before the pushes: current_value may by now come from edited
    // keyframes, and a split applied to it would add a second node.
    Bezier new_value = old_value;
    edit(new_value);
    if ( value_by_name )
        push_command(new command::SetMultipleAnimated(this, QVariant::fromValue(new_value), true));
    else
        push_command(new command::SetMultipleAnimated(
            QString(), {this}, {QVariant::fromValue(old_value)}, {QVariant::fromValue(new_value)}, true
        ));
}

void AnimatedPropertyBezier::split_segment(int index, double factor)
{
    edit_everywhere(tr("Split Segment"), [index, factor](Bezier& path) {
        path.split_segment(index, factor);
    }, false);
}

void AnimatedPropertyBezier::remove_point(int index)
{
    remove_points({index});
}

void AnimatedPropertyBezier::remove_points(const std::set<int>& indices, const QString& name)
{
    edit_everywhere(name.isEmpty() ? tr("Remove Nodes") : name, [&indices](Bezier& path) {
        path = path.removed_points(indices);
    }, true);
}

void AnimatedPropertyBezier::make_first(int index, const QString& name)
{
    edit_everywhere(name.isEmpty() ? tr("Set Start") : name, [index](Bezier& path) {
        auto& points = path.points();
        // Turns the ring without changing its order: index 2 of A B C D gives C D A B. Open paths,
        // index 0 and indices out of range leave the path as it is.
        if ( path.closed() && index > 0 && index < int(points.size()) )
            std::rotate(points.begin(), points.begin() + index, points.end());
    }, true);
}

void AnimatedPropertyBezier::extend(const Bezier& target, bool at_end)
{
    edit_everywhere(tr("Extend Shape"), [&target, at_end](Bezier& path) {
        extend_impl(path, target, at_end);
    }, false);
}

} // namespace orvanth::model::detail

#include "moc_animated_bezier.cpp"
