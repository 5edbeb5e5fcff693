#include "io/raster/fast_png.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include <QIODevice>
#include <QImage>

#include <zlib.h>

#include "io/raster/fast_deflate.hpp"

namespace orvanth::io::raster {

namespace {

constexpr unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
/// Readers take IDAT chunks of any size; splitting keeps each one's length far from the
/// format's 2^31 limit whatever the picture.
constexpr qsizetype idat_chunk_size = qsizetype(1) << 20;
constexpr unsigned char filter_none = 0;

void put_be32(unsigned char* out, std::uint32_t value)
{
    out[0] = static_cast<unsigned char>(value >> 24);
    out[1] = static_cast<unsigned char>(value >> 16);
    out[2] = static_cast<unsigned char>(value >> 8);
    out[3] = static_cast<unsigned char>(value);
}

bool write_all(QIODevice& device, const void* data, qint64 size)
{
    return device.write(static_cast<const char*>(data), size) == size;
}

bool write_chunk(QIODevice& device, const char (&type)[5], const unsigned char* data, qsizetype size)
{
    unsigned char head[8];
    put_be32(head, std::uint32_t(size));
    std::memcpy(head + 4, type, 4);
    unsigned long crc = crc32_z(0, head + 4, 4);
    // Given no data, zlib answers the initial value instead of carrying the checksum on.
    if ( size > 0 )
        crc = crc32_z(crc, data, std::size_t(size));
    unsigned char tail[4];
    put_be32(tail, std::uint32_t(crc));
    return write_all(device, head, 8) && (size == 0 || write_all(device, data, size)) && write_all(device, tail, 4);
}

/**
 * Each row behind the "none" filter byte. Frames are flat colours and repeated shapes,
 * which the match finder meets whole; the "sub" and "up" differences broke those
 * repeats and gave files a fifth larger on animation frames.
 */
std::unique_ptr<unsigned char[]> filtered_rows(const QImage& rgba, std::size_t row_bytes)
{
    // Left uninitialised: every byte is written below.
    std::unique_ptr<unsigned char[]> rows(new unsigned char[(row_bytes + 1) * std::size_t(rgba.height())]);
    unsigned char* out = rows.get();
    for ( int y = 0; y < rgba.height(); y++ )
    {
        *out++ = filter_none;
        std::memcpy(out, rgba.constScanLine(y), row_bytes);
        out += row_bytes;
    }
    return rows;
}

} // namespace

bool write_fast_png(QIODevice& device, const QImage& image)
{
    if ( image.isNull() )
        return false;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if ( rgba.isNull() )
        return false;

    unsigned char header[13];
    put_be32(header, std::uint32_t(rgba.width()));
    put_be32(header + 4, std::uint32_t(rgba.height()));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filters
    header[12] = 0; // not interlaced
    if ( !write_all(device, signature, sizeof(signature)) || !write_chunk(device, "IHDR", header, sizeof(header)) )
        return false;

    if ( rgba.dotsPerMeterX() > 0 && rgba.dotsPerMeterY() > 0 )
    {
        unsigned char resolution[9];
        put_be32(resolution, std::uint32_t(rgba.dotsPerMeterX()));
        put_be32(resolution + 4, std::uint32_t(rgba.dotsPerMeterY()));
        resolution[8] = 1; // per metre
        if ( !write_chunk(device, "pHYs", resolution, sizeof(resolution)) )
            return false;
    }

    const std::size_t row_bytes = std::size_t(rgba.width()) * 4;
    const QByteArray compressed = fast_deflate(filtered_rows(rgba, row_bytes).get(),
                                               (row_bytes + 1) * std::size_t(rgba.height()));
    const auto data = reinterpret_cast<const unsigned char*>(compressed.constData());
    for ( qsizetype offset = 0; offset < compressed.size(); offset += idat_chunk_size )
        if ( !write_chunk(device, "IDAT", data + offset, std::min(idat_chunk_size, compressed.size() - offset)) )
            return false;
    return write_chunk(device, "IEND", nullptr, 0);
}

} // namespace orvanth::io::raster
