#pragma once

#include <QByteArray>
#include <QString>

#include <zlib.h>
// zlib spells its version function as this macro, which would hide ours.
#undef zlib_version

#include <array>
#include <limits>

#include "utils/gzip/gzip.hpp"

namespace orvanth::utils::gzip::detail {

/// zlib counts one call's input in 32 bits.
constexpr qint64 max_input_size = qint64(std::numeric_limits<uInt>::max());
/// Output chunk handed to zlib per call.
constexpr int chunk_size = 16384;
/// zlib window bits: 15-bit window, gzip wrapper only.
constexpr int gzip_window_bits = 15 + 16;
constexpr int default_memory_level = 8;

/// One zlib stream, compressing or decompressing, with its error reporting.
class Gzipper
{
public:
    enum class Direction { Deflate, Inflate };

    Gzipper(Direction direction, app::log::MessageCallback on_error);
    Gzipper(const Gzipper&) = delete;
    Gzipper& operator=(const Gzipper&) = delete;
    ~Gzipper();

    /// Sets the stream up; @p level only matters when deflating.
    bool init(int level = 9);
    /// Tears the stream down (once); reports and answers whether zlib agreed.
    bool end();
    bool initialized() const { return initialized_; }

    /// Hands @p data to zlib as the next input (not copied: it must outlive the processing).
    void set_input(const char* data, qint64 size);
    bool input_left() const { return zs.avail_in > 0; }

    /// Runs one processing call into the output buffer; answers false on a zlib error.
    bool process();
    /// Bytes produced by the last call.
    const char* produced() const { return buffer.data(); }
    int produced_size() const { return chunk_size - int(zs.avail_out); }
    /// Whether the last call filled the whole buffer (more output may be pending).
    bool buffer_full() const { return zs.avail_out == 0; }
    /// Whether the end of the gzip member has been reached.
    bool stream_end() const { return stream_end_; }

    /// Reports @p code as the result of @p name: answers whether it counts as success.
    bool zlib_check(const char* name, int code, const char* suffix = "");
    void report(const QString& message) const;

private:
    z_stream zs{};
    app::log::MessageCallback on_error;
    std::array<char, chunk_size> buffer{};
    Direction direction;
    bool initialized_ = false;
    bool stream_end_ = false;
};

} // namespace orvanth::utils::gzip::detail
