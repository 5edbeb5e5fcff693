#pragma once

#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model {

/// The frame range in which a composition or a layer is shown.
class AnimationContainer : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(AnimationContainer)

    ORVANTH_PROPERTY(float, first_frame, 0, &AnimationContainer::on_first_frame_changed,
                     &AnimationContainer::validate_first_frame, PropertyTraits::Visual)
    /// -1: no last frame is set, and nothing is shown.
    ORVANTH_PROPERTY(float, last_frame, -1, &AnimationContainer::on_last_frame_changed,
                     &AnimationContainer::validate_last_frame, PropertyTraits::Visual)

    Q_PROPERTY(bool time_visible READ time_visible)
    Q_PROPERTY(float duration READ duration)

public:
    /// The last frame of a range that has none.
    static constexpr float no_last_frame = -1;

    explicit AnimationContainer(Document* document);

    /// first_frame <= t < last_frame.
    bool time_visible(FrameTime t) const;
    bool time_visible() const;
    float duration() const;

    void set_time(FrameTime t) override;
    void stretch_time(double multiplier) override;
    QString type_name_human() const override;

Q_SIGNALS:
    void first_frame_changed(float frame);
    void last_frame_changed(float frame);
    void time_visible_changed(bool visible);

private Q_SLOTS:
    void on_first_frame_changed(float value);
    void on_last_frame_changed(float value);

private:
    // Frames are compared as whole numbers, truncated. The values come from files:
    // they are taken as floats, since converting one out of int's range is undefined.
    bool validate_first_frame(float frame) const;
    bool validate_last_frame(float frame) const;
};

} // namespace orvanth::model
