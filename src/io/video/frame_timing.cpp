#include "io/video/frame_timing.hpp"

#include <algorithm>
#include <cmath>

namespace orvanth::io::video {

namespace {

/// Frames drawn between the two frame numbers, at whole steps from the first. A last
/// frame of 121.9987 makes 121 frames, as players show it (lottie-web and rlottie count
/// whole frames of the range): a 122nd would show frame 121 past the animation's end.
std::int64_t frame_count(float first_frame, float last_frame)
{
    return std::max<std::int64_t>(0, std::int64_t(std::floor(double(last_frame) - double(first_frame))));
}

} // namespace

FrameTiming every_frame(float first_frame, float last_frame, AVRational rate)
{
    FrameTiming timing{rate, {}, frame_count(first_frame, last_frame)};
    timing.frames.reserve(std::size_t(timing.end));
    for ( std::int64_t i = 0; i < timing.end; i++ )
        timing.frames.push_back({float(double(first_frame) + double(i)), i});
    return timing;
}

FrameTiming gif_frames(float first_frame, float last_frame, float fps)
{
    const std::int64_t count = frame_count(first_frame, last_frame);
    FrameTiming timing{AVRational{gif_time_base, 1}, {}, 0};
    if ( count == 0 || !(fps > 0) )
        return timing;

    timing.end = std::llround((double(last_frame) - double(first_frame)) * gif_time_base / double(fps));
    // Each kept frame shows at least the shortest honoured delay; with every frame kept
    // the delays are the frame length rounded to hundredths, up or down in turn.
    const std::int64_t kept = std::clamp<std::int64_t>(timing.end / gif_min_delay, 1, count);
    timing.frames.reserve(std::size_t(kept));
    for ( std::int64_t k = 0; k < kept; k++ )
    {
        const std::int64_t source = k * count / kept;
        const std::int64_t pts = std::llround(double(k) * double(timing.end) / double(kept));
        timing.frames.push_back({float(double(first_frame) + double(source)), pts});
    }
    return timing;
}

} // namespace orvanth::io::video
