/*
 * Encodes pictures into one stream of an FFmpeg muxer. The base constructor finds the encoder and
 * adds the stream; Video then configures and opens the encoder and allocates a matching frame. A
 * QImage goes through fill_picture into an encoder frame, and write_frame sends that frame and
 * hands the resulting packets to the muxer. The scaler and the temporary frame are kept between
 * pictures. After the last picture, write_frame needs a null frame so that the encoder gives up
 * what it still holds.
 */
#include "io/video/av_output_stream.hpp"
#include "io/video/av_library.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

extern "C" {
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "io/video/av_error.hpp"
#include "io/video/ffmpeg_compat.hpp"

namespace orvanth::av {

namespace {

constexpr int gop_size = 12;

QString tr(const char* text)
{
    return QCoreApplication::translate("av", text);
}

/// The FFmpeg layout of a QImage format, or AV_PIX_FMT_NONE for those that need converting first.
AVPixelFormat image_pixel_format(QImage::Format format)
{
    switch ( format )
    {
        case QImage::Format_RGBA8888:
        case QImage::Format_RGBX8888:
            return AV_PIX_FMT_RGBA;
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32:
            // 0xAARRGGBB words: ARGB in the machine's byte order.
            return AV_PIX_FMT_RGB32;
        case QImage::Format_RGB888:
            return AV_PIX_FMT_RGB24;
        // Premultiplied formats land here too: FFmpeg's RGBA layouts expect straight alpha, which
        // the conversion to RGBA8888 restores.
        default:
            return AV_PIX_FMT_NONE;
    }
}

void copy_picture(const QImage& picture, AVFrame* frame)
{
    // Both sides pad their rows differently, so rows are copied one by one and by the shorter
    // stride. A 101 pixel RGB888 row has 303 bytes of pixels but takes 304 in the QImage. Only
    // plane 0 is filled, which is enough for the packed formats image_pixel_format() returns.
    const int row_bytes = std::min<int>(int(picture.bytesPerLine()), frame->linesize[0]);
    for ( int y = 0; y < picture.height(); y++ )
        std::memcpy(frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0], picture.constScanLine(y), row_bytes);
}

struct PacketDeleter
{
    void operator()(AVPacket* packet) const { lib().av_packet_free(&packet); }
};

} // namespace

OutputStream::OutputStream(AVFormatContext* context, AVCodecID codec_id)
    : format_context(context)
{
    codec = lib().avcodec_find_encoder(codec_id);
    if ( !codec )
        throw Error(tr("Could not find encoder for '%1'").arg(QString::fromUtf8(lib().avcodec_get_name(codec_id))));

    stream = lib().avformat_new_stream(context, nullptr);
    if ( !stream )
        throw Error(tr("Could not allocate stream"));
    // nb_streams already counts the new stream, so the first one gets id 0.
    stream->id = int(context->nb_streams) - 1;

    codec_context = lib().avcodec_alloc_context3(codec);
    if ( !codec_context )
        throw Error(tr("Could not alloc an encoding context"));

    // Containers with a global header store the codec's setup data once, not in the packets. The
    // encoder reads this flag when it is opened, so it must be set before avcodec_open2().
    if ( context->oformat->flags & AVFMT_GLOBALHEADER )
        codec_context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
}

OutputStream::~OutputStream()
{
    // Also runs when the Video constructor throws, since the base is complete by then; members not
    // yet made are null, which these calls accept.
    lib().avcodec_free_context(&codec_context);
    lib().av_frame_free(&frame);
    lib().av_frame_free(&tmp_frame);
    lib().sws_freeContext(sws_context);
}

void OutputStream::write_frame(AVFrame* frame)
{
    int result = lib().avcodec_send_frame(codec_context, frame);
    if ( result < 0 )
        throw Error(tr("Error sending a frame to the encoder: %1").arg(err2str(result)));
    // Emptying the encoder after every send leaves it room to accept the next frame.
    read_packets();
}

void OutputStream::read_packets()
{
    std::unique_ptr<AVPacket, PacketDeleter> packet(lib().av_packet_alloc());
    if ( !packet )
        throw Error(tr("Error encoding a frame: %1").arg(err2str(AVERROR(ENOMEM))));

    while ( true )
    {
        int result = lib().avcodec_receive_packet(codec_context, packet.get());
        if ( result == AVERROR(EAGAIN) || result == AVERROR_EOF )
            return;
        if ( result < 0 )
            throw Error(tr("Error encoding a frame: %1").arg(err2str(result)));

        // Encoder ticks are frames, but the muxer may have chosen another time base when writing
        // the header. At 25 frames per second with a stream base of 1/12800, time stamp 3 becomes
        // 1536.
        lib().av_packet_rescale_ts(packet.get(), codec_context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        result = lib().av_interleaved_write_frame(format_context, packet.get());
        lib().av_packet_unref(packet.get());
        if ( result < 0 )
            throw Error(tr("Error while writing output packet: %1").arg(err2str(result)));
    }
}

Video::Video(AVFormatContext* context, Dict options, AVCodecID codec_id, long long bit_rate,
             int width, int height, AVRational frame_rate)
    : OutputStream(context, codec_id)
{
    if ( codec->type != AVMEDIA_TYPE_VIDEO )
        throw Error(tr("No video codec"));

    codec_context->codec_id = codec_id;
    codec_context->bit_rate = bit_rate;
    // Clearing the lowest bit makes the side even, as formats with halved chroma need: 101 becomes
    // 100.
    codec_context->width = width & ~1;
    codec_context->height = height & ~1;
    // One tick lasts one frame: a rate of 2997/100 gives a time base of 100/2997.
    stream->time_base = av_inv_q(frame_rate);
    codec_context->time_base = stream->time_base;
    codec_context->framerate = frame_rate;
    stream->avg_frame_rate = frame_rate;
    codec_context->gop_size = gop_size;

    codec_context->pix_fmt = best_pixel_format(compat::pixel_formats(codec, codec_context));
    if ( codec_context->pix_fmt == AV_PIX_FMT_NONE )
        throw Error(tr("Could not determine pixel format"));

    int result = lib().avcodec_open2(codec_context, codec, options.dict());
    if ( result < 0 )
        throw Error(tr("Could not open video codec: %1").arg(err2str(result)));

    frame = alloc_picture(codec_context->pix_fmt, codec_context->width, codec_context->height);
    if ( !frame )
        throw Error(tr("Could not allocate video frame"));

    // Copied only after opening, because the encoder may fill in its setup data and adjust
    // parameters while it opens.
    if ( lib().avcodec_parameters_from_context(stream->codecpar, codec_context) < 0 )
        throw Error(tr("Could not copy the stream parameters"));
}

AVPixelFormat Video::best_pixel_format(const AVPixelFormat* formats)
{
    if ( !formats || formats[0] == AV_PIX_FMT_NONE )
        return AV_PIX_FMT_NONE;

    static const AVPixelFormat preferred[] = {
        AV_PIX_FMT_ARGB, AV_PIX_FMT_RGBA, AV_PIX_FMT_ABGR, AV_PIX_FMT_BGRA,
        AV_PIX_FMT_YUVA444P, AV_PIX_FMT_YUVA420P, AV_PIX_FMT_RGB24, AV_PIX_FMT_BGR24,
    };
    // The outer loop runs over the preferences, so their order wins over the encoder's: a list of
    // YUV420P, RGB24 gives RGB24.
    for ( AVPixelFormat wanted : preferred )
        for ( const AVPixelFormat* format = formats; *format != AV_PIX_FMT_NONE; format++ )
            if ( *format == wanted )
                return wanted;
    return formats[0];
}

// The caller owns the result. Failure shows in two ways: null when the frame itself cannot be
// allocated, an Error when its pixel buffer cannot.
AVFrame* Video::alloc_picture(AVPixelFormat format, int width, int height)
{
    AVFrame* picture = lib().av_frame_alloc();
    if ( !picture )
        return nullptr;

    picture->format = format;
    picture->width = width;
    picture->height = height;
    if ( lib().av_frame_get_buffer(picture, 0) < 0 )
    {
        lib().av_frame_free(&picture);
        throw Error(tr("Could not allocate frame data."));
    }
    return picture;
}

AVFrame* Video::get_video_frame(QImage picture)
{
    // Filled before stamping, so a picture that throws uses up no time stamp. The frame still
    // belongs to the stream, and the next call overwrites it.
    fill_picture(std::move(picture), frame);
    frame->pts = next_pts++;
    return frame;
}

void Video::fill_picture(QImage picture, AVFrame* target)
{
    // A picture too large to allocate comes out null; nothing must read from it.
    if ( picture.isNull() )
        throw Error(tr("Could not render the frame"));

    // The encoder may still hold the previous picture of this frame.
    if ( lib().av_frame_make_writable(target) < 0 )
        throw Error(tr("Error while creating video frame"));

    AVPixelFormat format = image_pixel_format(picture.format());
    if ( format == AV_PIX_FMT_NONE )
    {
        picture = picture.convertToFormat(QImage::Format_RGBA8888);
        format = AV_PIX_FMT_RGBA;
    }

    // The picture keeps its full size while the encoder's sides are even, so a 101x50 picture goes
    // through the scaler to reach 100x50.
    if ( format == codec_context->pix_fmt && picture.width() == codec_context->width
         && picture.height() == codec_context->height )
    {
        copy_picture(picture, target);
    }
    else
    {
        // Made once for the size and format of an export's pictures; a picture
        // of another kind (never sent by the export) gets its own.
        sws_context = lib().sws_getCachedContext(
            sws_context,
            picture.width(), picture.height(), format,
            codec_context->width, codec_context->height, codec_context->pix_fmt,
            SWS_BICUBIC, nullptr, nullptr, nullptr
        );
        // The old context is freed or reused by the call, so its result has to replace the member
        // even when it is null.
        if ( !sws_context )
            throw Error(tr("Could not initialize the conversion context"));

        // av_frame_free() also nulls the pointer, which makes the next check allocate a frame of
        // the new shape.
        if ( tmp_frame && (tmp_frame->format != format || tmp_frame->width != picture.width()
                           || tmp_frame->height != picture.height()) )
            lib().av_frame_free(&tmp_frame);
        if ( !tmp_frame )
        {
            tmp_frame = alloc_picture(format, picture.width(), picture.height());
            if ( !tmp_frame )
                throw Error(tr("Could not allocate temporary picture"));
        }

        // The scaler reads from this member frame and keeps its own working state, which is why
        // two conversions on one Video must not overlap.
        copy_picture(picture, tmp_frame);
        lib().sws_scale(sws_context, tmp_frame->data, tmp_frame->linesize, 0, picture.height(),
                  target->data, target->linesize);
    }
}

} // namespace orvanth::av
