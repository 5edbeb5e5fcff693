#pragma once

#include <QIODevice>

#include <cstdint>

#include "io/video/ffmpeg_compat.hpp"

namespace orvanth::av {

/// Lets a muxer write into (or read from) a QIODevice.
class DeviceIo
{
public:
    /// A write context over @p device; a sequential device gets no seek callback.
    explicit DeviceIo(QIODevice* device, int buffer_size = 4096);
    ~DeviceIo();

    DeviceIo(const DeviceIo&) = delete;
    DeviceIo& operator=(const DeviceIo&) = delete;

    AVIOContext* context() const { return context_; }

    static int read_packet(void* opaque, uint8_t* buf, int buf_size);
    static int write_packet(void* opaque, compat::WriteBuffer buf, int buf_size);
    /// The new position, the size for AVSEEK_SIZE, or a negative error code.
    static int64_t seek(void* opaque, int64_t offset, int whence);

private:
    AVIOContext* context_ = nullptr;
};

} // namespace orvanth::av
