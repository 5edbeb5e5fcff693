#pragma once

#include <vector>

#include <QList>
#include <QPointF>
#include <QVariant>

#include "model/animation/frame_time.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/command/base.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::model {
class AnimatableBase;
class BaseProperty;
class KeyframeBase;
namespace detail {
class AnimatedPropertyPosition;
} // namespace detail
} // namespace orvanth::model

namespace orvanth::command {

/**
 * Sets or adds one keyframe. A keyframe added inside an eased stretch cuts the easing
 * in two, so the animation keeps its curve.
 */
class SetKeyframe : public MergeableCommand<SetKeyframeId, SetKeyframe>
{
public:
    SetKeyframe(model::AnimatableBase* prop, model::FrameTime time, const QVariant& value,
                bool commit, bool force_insert = false);

    void undo() override;
    void redo() override;
    /// Absorbs a later edit of the same keyframe (same property, same time).
    bool merge_with(const SetKeyframe& other);

private:
    model::AnimatableBase* prop;
    model::FrameTime time;
    QVariant before;
    QVariant after;
    bool had_keyframe;
    int split_index = -1;
    model::KeyframeTransition previous_transition_old;
    model::KeyframeTransition previous_transition_new;
    model::KeyframeTransition inserted_transition;
    bool force_insert;
    /// Where the last redo inserted a keyframe, -1 when it inserted none.
    int inserted_index = -1;
};

/// Removes the keyframe at a time; the easing into the next keyframe is kept.
class RemoveKeyframeTime : public QUndoCommand
{
public:
    RemoveKeyframeTime(model::AnimatableBase* prop, model::FrameTime time);

    void undo() override;
    void redo() override;

private:
    model::AnimatableBase* prop;
    model::FrameTime time;
    int index;
    QVariant before;
    model::KeyframeTransition previous_transition_old;
    model::KeyframeTransition previous_transition_new;
    model::KeyframeTransition removed_transition;
};

/// Removes the keyframe at an index; the easing into the next keyframe is kept.
class RemoveKeyframeIndex : public QUndoCommand
{
public:
    RemoveKeyframeIndex(model::AnimatableBase* prop, int index);

    void undo() override;
    void redo() override;

private:
    model::AnimatableBase* prop;
    int index;
    model::FrameTime time;
    QVariant before;
    model::KeyframeTransition previous_transition_old;
    model::KeyframeTransition previous_transition_new;
    model::KeyframeTransition removed_transition;
};

/**
 * Sets several animated and plain properties at once. With keyframe recording on,
 * every animated property gets a keyframe at the current time (and, when it was not
 * animated yet, one at time 0 holding its old value); with it off the values are set
 * directly.
 */
class SetMultipleAnimated : public MergeableCommand<SetMultipleAnimatedId, SetMultipleAnimated>
{
public:
    SetMultipleAnimated(const QString& name, const std::vector<model::AnimatableBase*>& props,
                        const QVariantList& before, const QVariantList& after, bool commit);
    SetMultipleAnimated(model::AnimatableBase* prop, const QVariant& value, bool commit);
    SetMultipleAnimated(const QString& name, bool commit);

    template<class... Args>
    SetMultipleAnimated(const QString& name, bool commit, const std::vector<model::AnimatableBase*>& props,
                        const Args&... values)
        : SetMultipleAnimated(name, props, {}, QVariantList{QVariant::fromValue(values)...}, commit)
    {}

    /// "Update %1 at %2", "Add keyframe for %1 at %2" or "Update %1", after what the edit will do.
    static QString auto_name(model::AnimatableBase* prop);

    void push_property(model::AnimatableBase* prop, const QVariant& value);
    void push_property_not_animated(model::BaseProperty* prop, const QVariant& value);
    bool empty() const;
    const std::vector<model::AnimatableBase*>& properties() const { return props; }

    void undo() override;
    void redo() override;
    bool merge_with(const SetMultipleAnimated& other);

private:
    std::vector<model::AnimatableBase*> props;
    QVariantList before;
    QVariantList after;
    std::vector<int> keyframe_before;
    bool record = false;
    model::FrameTime time = 0;
    std::vector<bool> add_zero;
    std::vector<model::BaseProperty*> props_not_animated;
};

/// Changes the easing that leaves a keyframe.
class SetKeyframeTransition : public QUndoCommand
{
public:
    SetKeyframeTransition(model::AnimatableBase* prop, int index, const model::KeyframeTransition& transition);
    /// Changes one side: a preset, or with Custom the handle @p point.
    SetKeyframeTransition(model::AnimatableBase* prop, int index, model::KeyframeTransition::Descriptive desc,
                          const QPointF& point, bool before_handle);

    void undo() override;
    void redo() override;

    model::KeyframeBase* keyframe() const;

private:
    model::AnimatableBase* prop;
    int index;
    model::KeyframeTransition before;
    model::KeyframeTransition after;
};

/// Moves a keyframe in time, possibly past its neighbours.
class MoveKeyframe : public QUndoCommand
{
public:
    MoveKeyframe(model::AnimatableBase* prop, int index, model::FrameTime time);

    void undo() override;
    void redo() override;

    /// Where the last redo left the keyframe, so that views can follow it.
    int redo_index() const { return landed_index; }

private:
    model::AnimatableBase* prop;
    int index;
    int landed_index = -1;
    model::FrameTime time_before;
    model::FrameTime time_after;
};

/// Removes every keyframe of a property, which keeps a static value.
class RemoveAllKeyframes : public QUndoCommand
{
public:
    RemoveAllKeyframes(model::AnimatableBase* prop, const QVariant& value);

    void undo() override;
    void redo() override;

private:
    struct SavedKeyframe
    {
        model::FrameTime time;
        QVariant value;
        model::KeyframeTransition transition;
    };

    model::AnimatableBase* prop;
    std::vector<SavedKeyframe> saved_keyframes;
    QVariant before;
    QVariant after;
};

/// Replaces the motion path of an animated position.
class SetPositionBezier : public MergeableCommand<SetMultipleAnimatedId, SetPositionBezier>
{
public:
    SetPositionBezier(model::detail::AnimatedPropertyPosition* prop, math::bezier::Bezier before,
                      math::bezier::Bezier after, bool commit, const QString& name = {});
    SetPositionBezier(model::detail::AnimatedPropertyPosition* prop, math::bezier::Bezier after,
                      bool commit, const QString& name = {});

    void undo() override;
    void redo() override;
    bool merge_with(const SetPositionBezier& other);

private:
    model::detail::AnimatedPropertyPosition* prop;
    math::bezier::Bezier before;
    math::bezier::Bezier after;
};

} // namespace orvanth::command
