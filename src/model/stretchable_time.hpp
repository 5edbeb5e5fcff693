#pragma once

#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model {

/// Start time and stretch with which a precomposition maps its parent's time onto its own.
class StretchableTime : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(StretchableTime)

    ORVANTH_PROPERTY(float, start_time, 0, &StretchableTime::timing_changed, {}, PropertyTraits::Visual)
    ORVANTH_PROPERTY(float, stretch, 1, &StretchableTime::timing_changed, &StretchableTime::validate_stretch,
                     PropertyTraits::Visual | PropertyTraits::Percent)

public:
    explicit StretchableTime(Document* document);

    float time_to_local(float time) const;
    float time_from_local(float time) const;
    QString type_name_human() const override;

Q_SIGNALS:
    void timing_changed();

private:
    bool validate_stretch(float value) const { return value > 0; }
};

} // namespace orvanth::model
