/*
 * Connects FFmpeg's buffered I/O to a QIODevice. The device travels as the opaque pointer, and the
 * static callbacks cast it back and turn Qt's results into FFmpeg error codes. The device is not
 * owned, so it must outlive this object.
 */
#include "io/video/av_device_io.hpp"
#include "io/video/av_library.hpp"

#include <QCoreApplication>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdio>

#include "io/video/av_error.hpp"

namespace orvanth::av {

DeviceIo::DeviceIo(QIODevice* device, int buffer_size)
{
    // Has to come from FFmpeg's allocator, because FFmpeg may free or replace the buffer itself.
    auto buffer = static_cast<unsigned char*>(lib().av_malloc(buffer_size));
    if ( buffer )
        context_ = lib().avio_alloc_context(buffer, buffer_size, 1, device, &DeviceIo::read_packet,
                                      &DeviceIo::write_packet, device->isSequential() ? nullptr : &DeviceIo::seek);
    // Reached when either allocation failed; av_free() accepts null. The destructor does not run
    // after a throw here, so the buffer is released first.
    if ( !context_ )
    {
        lib().av_free(buffer);
        throw Error(QCoreApplication::translate("av", "Could not allocate the output context"));
    }
}

DeviceIo::~DeviceIo()
{
    // FFmpeg may have replaced the buffer the context was made with.
    lib().av_freep(&context_->buffer);
    // Does not free the buffer, which is why that goes first, while the context can still be read.
    lib().avio_context_free(&context_);
}

int DeviceIo::read_packet(void* opaque, uint8_t* buf, int buf_size)
{
    qint64 read = static_cast<QIODevice*>(opaque)->read(reinterpret_cast<char*>(buf), buf_size);
    if ( read < 0 )
        return AVERROR(EIO);
    // FFmpeg expects the end of the data as an error code, not as a count of zero.
    if ( read == 0 )
        return AVERROR_EOF;
    return int(read);
}

int DeviceIo::write_packet(void* opaque, compat::WriteBuffer buf, int buf_size)
{
    qint64 written = static_cast<QIODevice*>(opaque)->write(reinterpret_cast<const char*>(buf), buf_size);
    // A short write loses bytes of the file just as surely as a failed one.
    if ( written != buf_size )
        return AVERROR(EIO);
    return int(written);
}

int64_t DeviceIo::seek(void* opaque, int64_t offset, int whence)
{
    auto device = static_cast<QIODevice*>(opaque);
    qint64 target;
    // AVSEEK_FORCE is a flag that may be combined with the mode; left in, no case would match.
    switch ( whence & ~AVSEEK_FORCE )
    {
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = device->pos() + offset;
            break;
        case SEEK_END:
            // size() works on write-only devices, where reading to the end does not.
            target = device->size() + offset;
            break;
        // A question only: the device's position stays as it was.
        case AVSEEK_SIZE:
            return device->size();
        default:
            return AVERROR(EINVAL);
    }

    if ( target < 0 || !device->seek(target) )
        return AVERROR(EIO);
    return target;
}

} // namespace orvanth::av
