/*
 * Gives FFmpeg's message for an error code, cut to what a 64-byte buffer holds.
 */
#include "io/video/av_error.hpp"
#include "io/video/av_library.hpp"

extern "C" {
#include <libavutil/error.h>
}

namespace orvanth::av {

QString err2str(int errnum)
{
    char buffer[64] = {};
    lib().av_strerror(errnum, buffer, sizeof(buffer));
    return QString::fromUtf8(buffer);
}

} // namespace orvanth::av
