#include "io/frame_range.hpp"

#include <cmath>

#include <QCoreApplication>

#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::io {

std::optional<FrameRange> FrameRange::of(const model::AnimationContainer& animation, QString* error)
{
    const double first = animation.first_frame.get();
    const double last = animation.last_frame.get();
    if ( !std::isfinite(first) || !std::isfinite(last) )
    {
        if ( error )
            *error = QCoreApplication::translate("FrameRange", "The frame range %1 to %2 is not a number")
                     .arg(first).arg(last);
        return {};
    }

    // Frames first, first + 1, ... as the frame files are named, one for each whole frame of
    // the range as players count them (and video export): an end at 121.9987 shows 121 frames,
    // since a 122nd would be drawn after the animation ended.
    const double start = std::trunc(first);
    const double count = last > first ? std::floor(last - first) : 0;
    if ( count > max_frames )
    {
        if ( error )
            *error = QCoreApplication::translate("FrameRange", "The animation has %1 frames, more than the %2 allowed")
                     .arg(count, 0, 'f', 0).arg(max_frames);
        return {};
    }
    // An empty range may still start anywhere; its ends must fit in an int.
    if ( std::abs(start) > 1e9 )
    {
        if ( error )
            *error = QCoreApplication::translate("FrameRange", "The first frame %1 is out of range").arg(first);
        return {};
    }
    FrameRange range;
    range.first = int(start);
    range.end = range.first + int(count);
    return range;
}

bool FrameRange::check_document(model::Document* document, QString* error)
{
    if ( !document || !document->assets() )
        return true;
    for ( const auto& composition : document->assets()->compositions->values )
        if ( !of(*composition->animation.get(), error) )
            return false;
    return true;
}

} // namespace orvanth::io
