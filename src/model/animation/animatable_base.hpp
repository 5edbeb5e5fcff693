#pragma once

#include <cstdint>

#include <QObject>
#include <QUndoCommand>
#include <QVariant>

#include "model/animation/frame_time.hpp"
#include "model/animation/keyframe.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::model {

/**
 * A property that is either static (one value) or animated (time-sorted keyframes,
 * each easing towards the next). Commands, editors, formats and scripts handle every
 * animated property through this interface without knowing its value type.
 *
 * The property caches its value at the document's current time, so that reading it
 * there never interpolates; the document pushes time changes through set_time().
 */
class AnimatableBase : public QObject, public BaseProperty
{
    Q_OBJECT

    Q_PROPERTY(int keyframe_count READ keyframe_count)
    Q_PROPERTY(QVariant value READ value WRITE set_undoable)
    Q_PROPERTY(bool animated READ animated)

public:
    /// Filled by set_keyframe() when it returns a keyframe.
    struct SetKeyframeInfo
    {
        /// A new keyframe was created (false: an existing one got the value).
        bool inserted = false;
        int position = -1;
    };

    /// How the property moves through a given time.
    struct MidTransition
    {
        enum Kind
        {
            NoKeyframes = 0,
            AtKeyframe = 1,
            Between = 2,
        };

        Kind kind = NoKeyframes;
        /// The property's value at the queried time.
        QVariant value;
        /// The easing that leads into the queried time.
        KeyframeTransition transition_before;
        /// The easing that leads away from it.
        KeyframeTransition transition_after;
    };

    AnimatableBase(Object* object, const QString& name, PropertyTraits traits);

    virtual int keyframe_count() const = 0;
    virtual const KeyframeBase* keyframe(int index) const = 0;
    virtual KeyframeBase* keyframe(int index) = 0;
    /// Adds a keyframe at @p time, or gives the one already there the value; null when refused.
    virtual KeyframeBase* set_keyframe(FrameTime time, const QVariant& value,
                                       SetKeyframeInfo* info = nullptr, bool force_insert = false) = 0;
    virtual void remove_keyframe(int index) = 0;
    virtual void clear_keyframes() = 0;
    virtual bool remove_keyframe_at_time(FrameTime time) = 0;

    using BaseProperty::value;
    virtual QVariant value(FrameTime time) const = 0;

    /// Pushes a command that follows the document's keyframe recording; false when refused.
    bool set_undoable(const QVariant& value, bool commit = true) override;
    /// Moves a keyframe in time, keeping the list sorted; returns its new index.
    virtual int move_keyframe(int index, FrameTime time) = 0;
    /// The value was set directly and differs from what the keyframes say at the current time.
    Q_INVOKABLE virtual bool value_mismatch() const = 0;
    bool assign_from(const BaseProperty* prop) override;
    void set_time(FrameTime time) override;

    /// Undoably removes every keyframe, keeping @p value (the current value when none).
    virtual void clear_keyframes_undoable(QVariant value = {});
    /// Undoably adds a keyframe that keeps the easing of the stretch it lands in.
    virtual void add_smooth_keyframe_undoable(FrameTime time, const QVariant& value);

    /// The first keyframe at exactly @p time, else the last one before it (0 before the first).
    Q_INVOKABLE int keyframe_index(FrameTime time) const;
    MidTransition mid_transition(FrameTime time) const;

    FrameTime time() const { return current_time; }
    bool animated() const { return keyframe_count() != 0; }

    /// Rises whenever any property anywhere gains or loses a keyframe, or something else
    /// raises it: what was found static or animated holds while it is unchanged.
    static std::uint64_t static_epoch();
    static void raise_static_epoch();

Q_SIGNALS:
    void keyframe_added(int index, orvanth::model::KeyframeBase* keyframe);
    void keyframe_removed(int index);
    void keyframe_updated(int index, orvanth::model::KeyframeBase* keyframe);

protected:
    /// Recomputes the cached value at @p time.
    virtual void on_set_time(FrameTime time) = 0;
    virtual QVariant do_mid_transition_value(const KeyframeBase* before, const KeyframeBase* after, double ratio) const = 0;
    MidTransition do_mid_transition(const KeyframeBase* before, const KeyframeBase* after, double ratio, int index) const;

    /// Hands a command to the owner's undo stack (or runs it when there is none).
    void push_command(QUndoCommand* command);

    /**
     * Whether a change of the keyframe at @p time, between @p previous and @p next
     * (either may be null), can change the value at the current time.
     */
    bool refresh_needed(FrameTime time, const KeyframeBase* previous, const KeyframeBase* next) const;

    /// The value was set directly and differs from what the keyframes say (kept here, where
    /// it fills the room the base leaves free).
    bool mismatched = false;
    FrameTime current_time = 0;
};

} // namespace orvanth::model
