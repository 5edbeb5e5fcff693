#pragma once

// Base of every producer: a property set with a profile, a length, in and out
// points, a play position and a speed. Consumers read frames through
// get_frame; the transport moves position and speed from other threads.

#include <atomic>

#include "caprivo/core/frame.hpp"
#include "caprivo/core/properties.hpp"

struct SwsContext;

namespace caprivo {

class Producer : public caprivo_properties_s
{
public:
    explicit Producer(caprivo_profile profile);

    /// Frames in the producer's own timeline.
    int length() const;
    int in_point() const;
    int out_point() const;
    int playtime() const;
    double fps() const;

    /// The frame at `position`, counted from the in point.
    bool get_frame(int position, const FrameRequest& request, Frame& frame);

    /// The frame at `frame` of the producer's own timeline.
    virtual bool fetch(int frame, const FrameRequest& request, Frame& out) = 0;

    /// Moves the position, kept within the play time.
    void seek(int position);

    caprivo_profile_s profile;
    std::atomic<int> position{0};
    std::atomic<double> speed{1};
    std::atomic<caprivo_properties_s*> consumer{nullptr};
};

/// Fills `out` from `source`, converting format and size when they differ from the request.
bool convert_image(const AVFrame* source, const FrameRequest& request, AVFrame*& out, SwsContext*& scaler);

/// Silence for `samples` stereo samples appended to `audio`.
void append_silence(std::vector<int16_t>& audio, int samples);

} // namespace caprivo
