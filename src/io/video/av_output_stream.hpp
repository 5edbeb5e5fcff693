#pragma once

#include <QImage>

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/rational.h>
}

#include "io/video/av_dict.hpp"

struct SwsContext;

namespace orvanth::av {

/// One output stream of a muxer with its encoder; the stream stays with the muxer.
class OutputStream
{
public:
    /// Finds the encoder, adds the stream and allocates the encoder context.
    OutputStream(AVFormatContext* context, AVCodecID codec_id);
    virtual ~OutputStream();

    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    /// Sends @p frame (null drains the encoder) and writes every packet that comes out.
    void write_frame(AVFrame* frame);
    /// Writes packets until the encoder wants input or is drained.
    void read_packets();

    AVStream* stream = nullptr;
    AVCodecContext* codec_context = nullptr;
    int64_t next_pts = 0;
    AVFrame* frame = nullptr;
    /// The picture before conversion, made when the first picture needs it.
    AVFrame* tmp_frame = nullptr;
    SwsContext* sws_context = nullptr;
    AVFormatContext* format_context = nullptr;
    const AVCodec* codec = nullptr;
};

/// A video stream whose encoder is open and turns QImages into its frames.
class Video : public OutputStream
{
public:
    /// Sides are rounded down to even numbers; @p options loses the entries the encoder uses.
    Video(AVFormatContext* context, Dict options, AVCodecID codec_id, long long bit_rate,
          int width, int height, AVRational frame_rate);

    /// The first format that keeps transparency, then plain RGB, else the list's first.
    static AVPixelFormat best_pixel_format(const AVPixelFormat* formats);
    static AVFrame* alloc_picture(AVPixelFormat format, int width, int height);

    /// The encoder frame filled from @p picture, converted when needed, stamped with the next time.
    AVFrame* get_video_frame(QImage picture);
    /**
     * Fills @p target (a picture of the encoder's format and size, from alloc_picture())
     * from @p picture, converted when needed; the time stamp is left to the caller.
     * Conversions must not overlap, but may run on any thread.
     */
    void fill_picture(QImage picture, AVFrame* target);
};

} // namespace orvanth::av
