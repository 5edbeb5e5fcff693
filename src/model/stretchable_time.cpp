/*
 * Converts times between an outer scale and a local one by a start time and a stretch factor; the
 * two conversions undo each other up to rounding.
 */
#include "model/stretchable_time.hpp"

#include <cmath>

#include "model/factory.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(StretchableTime)

StretchableTime::StretchableTime(Document* document)
    : Object(document)
{
}

float StretchableTime::time_to_local(float time) const
{
    // Needs a nonzero stretch. With start 10 and stretch 2, time 30 becomes 10, and
    // time_from_local() turns 10 back into 30.
    return (time - start_time.get()) / stretch.get();
}

float StretchableTime::time_from_local(float time) const
{
    return std::fma(time, stretch.get(), start_time.get());
}

QString StretchableTime::type_name_human() const
{
    return tr("Timing");
}

} // namespace orvanth::model

#include "moc_stretchable_time.cpp"
