#pragma once

// Encodes to a file through libavformat and libavcodec. The target comes
// from the "target" property; "f", "vcodec", "acodec", "vb", "ab",
// "pix_fmt", "an" and "vn" choose the container, codecs and settings; every
// other property is an option for the codecs and the muxer ("preset=veryfast").
// Setting "f", "acodec" or "vcodec" to "list" prints that list in YAML on
// standard output instead of encoding.

#include "caprivo/consumers/consumer.hpp"

struct AVFormatContext;
struct AVCodecContext;
struct AVStream;
struct AVPacket;
struct AVAudioFifo;
struct SwrContext;

namespace caprivo {

class AvformatConsumer : public Consumer
{
public:
    explicit AvformatConsumer(caprivo_profile profile);
    ~AvformatConsumer() override;

    bool open(std::string& error) override;
    bool plays() const override { return !listing; }
    FrameRequest request() const override;
    bool render(Frame& frame, int at, double speed, std::string& error) override;
    void finish() override;

private:
    class EncoderOptions;
    bool open_video(EncoderOptions& options, std::string& error);
    bool open_audio(EncoderOptions& options, std::string& error);
    bool send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error);
    bool send_audio(bool flush, std::string& error);
    bool list_if_asked();
    void release();

    bool listing = false;
    AVFormatContext* output = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVPacket* packet = nullptr;
    AVAudioFifo* fifo = nullptr;
    SwrContext* converter = nullptr;
    std::int64_t video_pts = 0;
    std::int64_t audio_pts = 0;
    bool header_written = false;
};

} // namespace caprivo
