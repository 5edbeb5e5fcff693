#pragma once

// A media file read through libavformat and libavcodec: pictures are picked
// by time for the profile's frame rate and audio is resampled to the frame
// audio format. Reading forward decodes on; any other move seeks.

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "caprivo/producers/producer.hpp"

struct AVFormatContext;
struct AVCodecContext;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace caprivo {

class AvformatProducer : public Producer
{
public:
    /// Opens `path`; null with `error` set when it can't be read.
    static AvformatProducer* open(caprivo_profile profile, const std::string& path, std::string& error);
    ~AvformatProducer() override;

    bool fetch(int frame, const FrameRequest& request, Frame& out) override;

private:
    explicit AvformatProducer(caprivo_profile profile);

    bool read_packet();
    void receive(AVCodecContext* decoder, bool video);
    void restart_at(double seconds);
    double video_time(const AVFrame* frame) const;
    void fill_audio(const AudioWindow& window, std::vector<int16_t>& audio);

    std::mutex mutex;
    AVFormatContext* format = nullptr;
    AVCodecContext* video_decoder = nullptr;
    AVCodecContext* audio_decoder = nullptr;
    int video_stream = -1;
    int audio_stream = -1;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    SwrContext* resampler = nullptr;
    SwsContext* scaler = nullptr;

    std::deque<AVFrame*> pictures;
    AVFrame* current = nullptr;
    bool demux_done = false;
    bool video_done = false;
    bool audio_done = false;
    int last_frame = -1;

    std::vector<int16_t> samples;
    std::int64_t samples_start = -1;
};

} // namespace caprivo
