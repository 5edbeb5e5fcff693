#pragma once

/*
 * The few places where the FFmpeg versions the editor builds against differ
 * (Debian's 5.1 and the 7.x series).
 */

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "io/video/av_library.hpp"

namespace orvanth::av::compat {

// The write callback of a custom I/O context takes read-only bytes from lavf 61 on.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t*;
#else
using WriteBuffer = uint8_t*;
#endif

/// The encoder's pixel formats, ended by AV_PIX_FMT_NONE, or null when it does not say.
inline const AVPixelFormat* pixel_formats(const AVCodec* codec, AVCodecContext* context)
{
#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
    const void* formats = nullptr;
    int count = 0;
    if ( av::lib().avcodec_get_supported_config(context, codec, AV_CODEC_CONFIG_PIX_FORMAT, 0, &formats, &count) < 0 )
        return nullptr;
    return static_cast<const AVPixelFormat*>(formats);
#else
    (void)context;
    return codec->pix_fmts;
#endif
}

} // namespace orvanth::av::compat
