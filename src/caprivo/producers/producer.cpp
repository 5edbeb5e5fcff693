/*
 * Derives a producer's cut and play time from its properties and supplies the picture and silence
 * helpers. Length, in and out are read anew at each call, so property changes apply at once.
 * Clamping keeps out at or after in, so a positive length gives a play time of at least 1.
 * get_frame turns a position within the cut into a timeline frame for fetch.
 */
#include "caprivo/producers/producer.hpp"

#include <algorithm>

extern "C" {
#include <libswscale/swscale.h>
}

namespace caprivo {

Producer::Producer(caprivo_profile source) : profile(*source)
{
    profile.description = nullptr;
}

int Producer::length() const
{
    return integer("length");
}

int Producer::in_point() const
{
    // The inner max keeps the clamp bounds in order when the length is 0.
    return std::clamp(integer("in"), 0, std::max(0, length() - 1));
}

int Producer::out_point() const
{
    // Without an "out" property an empty producer reports -1 here.
    const int last = length() - 1;
    if ( !has("out") )
        return last;
    // With length 100, in 20 and out 10 this gives 20, a cut of one frame.
    return std::clamp(integer("out"), in_point(), std::max(0, last));
}

int Producer::playtime() const
{
    return length() > 0 ? out_point() - in_point() + 1 : 0;
}

double Producer::fps() const
{
    return profile.frame_rate_den ? double(profile.frame_rate_num) / profile.frame_rate_den : 0.0;
}

bool Producer::get_frame(int at, const FrameRequest& request, Frame& frame)
{
    const int time = playtime();
    if ( time <= 0 )
        return false;
    // Positions outside the cut repeat its first or last frame: with in 10 and 50 frames to play,
    // position 80 fetches frame 59.
    return fetch(in_point() + std::clamp(at, 0, time - 1), request, frame);
}

void Producer::seek(int to)
{
    const int time = playtime();
    position = std::clamp(to, 0, std::max(0, time - 1));
}

// The old `out` is freed first, so it must be null or a valid frame, and it is null after a
// failure. The caller keeps `scaler` between calls and frees it in the end.
bool convert_image(const AVFrame* source, const FrameRequest& request, AVFrame*& out, SwsContext*& scaler)
{
    av_frame_free(&out);
    if ( source->format == request.format && source->width == request.width && source->height == request.height )
    {
        // No pixels are copied: the clone refers to the source's buffers.
        out = av_frame_clone(source);
        return out != nullptr;
    }
    scaler = sws_getCachedContext(scaler, source->width, source->height, AVPixelFormat(source->format),
                                  request.width, request.height, request.format, SWS_BICUBIC,
                                  nullptr, nullptr, nullptr);
    if ( !scaler )
        return false;
    out = av_frame_alloc();
    out->format = request.format;
    out->width = request.width;
    out->height = request.height;
    if ( av_frame_get_buffer(out, 0) < 0 )
    {
        av_frame_free(&out);
        return false;
    }
    sws_scale(scaler, source->data, source->linesize, 0, source->height, out->data, out->linesize);
    return true;
}

void append_silence(std::vector<int16_t>& audio, int samples)
{
    if ( samples > 0 )
        audio.insert(audio.end(), std::size_t(samples) * audio_channels, 0);
}

} // namespace caprivo
