#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/rational.h>
}

namespace orvanth::io::video {

/// One encoded frame: the animation time drawn and its timestamp in the output time base.
struct TimedFrame
{
    float time;
    std::int64_t pts;
};

/// The frames of an export and the time base of their timestamps.
struct FrameTiming
{
    AVRational rate;
    std::vector<TimedFrame> frames;
    /// Where the last frame ends, in the time base; as long as the animation.
    std::int64_t end = 0;

    /// How long the last frame shows, in the time base.
    std::int64_t final_duration() const { return frames.empty() ? 0 : end - frames.back().pts; }
};

/// GIF keeps frame delays in hundredths of a second.
constexpr int gif_time_base = 100;
/// Players show any shorter delay as a tenth of a second.
constexpr int gif_min_delay = 2;

/// Every frame from @p first_frame up to (not including) @p last_frame, one per tick of @p rate.
FrameTiming every_frame(float first_frame, float last_frame, AVRational rate);

/**
 * The frames of a GIF: timestamps in hundredths of a second that add up to the
 * animation's length, with no delay under the shortest one players honour. At frame
 * rates above that, frames are dropped evenly.
 */
FrameTiming gif_frames(float first_frame, float last_frame, float fps);

} // namespace orvanth::io::video
