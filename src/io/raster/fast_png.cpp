#include "io/raster/fast_png.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

/// Qt hands the conversion of a picture larger than this to its thread pool. With a frame
/// on every encoding thread that only added switches between threads: pictures of
/// 32-bit pixels are converted in bands this size, on the thread encoding them.
constexpr qsizetype conversion_band_pixels = qsizetype(1) << 16;

/// Rows @p top to @p top + @p count of @p image as RGBA8888, converted as Qt converts
/// the whole picture; pictures of other depths (with colour tables) are converted whole.
QImage rgba_band(const QImage& image, int top, int count)
{
    if ( image.depth() != 32 )
        return image.convertToFormat(QImage::Format_RGBA8888);
    // A view of the rows, without a copy; one already in RGBA8888 is returned as it is.
    const QImage band(image.constScanLine(top), image.width(), count, image.bytesPerLine(), image.format());
    return band.convertToFormat(QImage::Format_RGBA8888);
}

/// Writes the compressed bytes taken so far as IDAT chunks of the full size; all of them
/// once the stream is finished.
bool write_idat(QIODevice& device, DeflateStream& stream, bool finished)
{
    while ( stream.available() >= std::size_t(idat_chunk_size) || (finished && stream.available() > 0) )
    {
        const qsizetype size = std::min<qsizetype>(qsizetype(stream.available()), idat_chunk_size);
        if ( !write_chunk(device, "IDAT", stream.data(), size) )
            return false;
        stream.drop(std::size_t(size));
    }
    return true;
}

/**
 * Compresses the picture band by band, each row behind the "none" filter byte, and
 * writes the chunks as the compressed bytes come, so that a large frame is never held
 * whole a second time. Frames are flat colours and repeated shapes, which the match
 * finder meets whole; the "sub" and "up" differences broke those repeats and gave files
 * a fifth larger on animation frames.
 */
bool write_pixels(QIODevice& device, const QImage& image)
{
    const std::size_t row_bytes = std::size_t(image.width()) * 4;
    const int band_rows = image.depth() == 32
        ? int(std::max<qsizetype>(1, conversion_band_pixels / image.width())) : image.height();
    DeflateStream stream;
    // A chunk gathers while the bands come: room for it and for what one band can add
    // beyond it (its bytes, a quarter more for a poor code, a block's worth of headers),
    // or for the whole picture when that is less.
    const std::size_t band_bytes_most = (row_bytes + 1) * std::size_t(band_rows);
    const std::size_t picture_bytes = (row_bytes + 1) * std::size_t(image.height());
    constexpr std::size_t block_headers = std::size_t(64) << 10;
    stream.reserve(std::min(std::size_t(idat_chunk_size) + band_bytes_most + band_bytes_most / 4,
                            picture_bytes + picture_bytes / 4) + block_headers);
    for ( int top = 0; top < image.height(); top += band_rows )
    {
        const int count = std::min(band_rows, image.height() - top);
        const QImage band = rgba_band(image, top, count);
        if ( band.isNull() )
            return false;
        const std::size_t band_bytes = (row_bytes + 1) * std::size_t(count);
        unsigned char* out = stream.space(band_bytes);
        for ( int y = 0; y < count; y++ )
        {
            *out++ = filter_none;
            std::memcpy(out, band.constScanLine(y), row_bytes);
            out += row_bytes;
        }
        stream.commit(band_bytes);
        if ( !write_idat(device, stream, false) )
            return false;
    }
    stream.finish();
    return write_idat(device, stream, true);
}

} // namespace

bool write_fast_png(QIODevice& device, const QImage& image)
{
    if ( image.isNull() )
        return false;
    unsigned char header[13];
    put_be32(header, std::uint32_t(image.width()));
    put_be32(header + 4, std::uint32_t(image.height()));
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    header[10] = 0; // deflate
    header[11] = 0; // adaptive filters
    header[12] = 0; // not interlaced
    if ( !write_all(device, signature, sizeof(signature)) || !write_chunk(device, "IHDR", header, sizeof(header)) )
        return false;

    if ( image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0 )
    {
        unsigned char resolution[9];
        put_be32(resolution, std::uint32_t(image.dotsPerMeterX()));
        put_be32(resolution + 4, std::uint32_t(image.dotsPerMeterY()));
        resolution[8] = 1; // per metre
        if ( !write_chunk(device, "pHYs", resolution, sizeof(resolution)) )
            return false;
    }

    if ( !write_pixels(device, image) )
        return false;
    return write_chunk(device, "IEND", nullptr, 0);
}

} // namespace orvanth::io::raster
