#pragma once

// What a consumer asks a producer for, and what it gets: one picture in the
// consumer's pixel format and size, and the audio that plays during it as
// interleaved signed 16-bit stereo at 48 kHz.

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace caprivo {

constexpr int audio_rate = 48000;
constexpr int audio_channels = 2;
constexpr int max_dimension = 16384;
constexpr int min_dimension = 2;

struct FrameRequest
{
    AVPixelFormat format = AV_PIX_FMT_YUV420P;
    int width = 0;
    int height = 0;
    bool video = true;
    bool audio = true;
};

struct Frame
{
    Frame() = default;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    ~Frame() { av_frame_free(&image); }

    AVFrame* image = nullptr;
    std::vector<int16_t> audio;

    int audio_samples() const { return int(audio.size() / audio_channels); }
};

/// The audio samples that belong to frame `frame` at num/den frames a second.
struct AudioWindow
{
    std::int64_t start;
    int count;
};

inline AudioWindow audio_window(int frame, int rate_num, int rate_den)
{
    auto at = [&](std::int64_t f) { return f * audio_rate * rate_den / rate_num; };
    const std::int64_t start = at(frame);
    return {start, int(at(std::int64_t(frame) + 1) - start)};
}

} // namespace caprivo
