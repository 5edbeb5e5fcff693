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

/**
 * Each row behind the "none" filter byte. Frames are flat colours and repeated shapes,
 * which the match finder meets whole; the "sub" and "up" differences broke those
 * repeats and gave files a fifth larger on animation frames.
 */
std::unique_ptr<unsigned char[]> filtered_rows(const QImage& image, std::size_t row_bytes)
{
    // Left uninitialised: every byte is written below.
    std::unique_ptr<unsigned char[]> rows(new unsigned char[(row_bytes + 1) * std::size_t(image.height())]);
    unsigned char* out = rows.get();
    const int band_rows = image.depth() == 32
        ? int(std::max<qsizetype>(1, conversion_band_pixels / image.width())) : image.height();
    for ( int top = 0; top < image.height(); top += band_rows )
    {
        const int count = std::min(band_rows, image.height() - top);
        const QImage band = rgba_band(image, top, count);
        if ( band.isNull() )
            return {};
        for ( int y = 0; y < count; y++ )
        {
            *out++ = filter_none;
            std::memcpy(out, band.constScanLine(y), row_bytes);
            out += row_bytes;
        }
    }
    return rows;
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

    const std::size_t row_bytes = std::size_t(image.width()) * 4;
    const std::unique_ptr<unsigned char[]> rows = filtered_rows(image, row_bytes);
    if ( !rows )
        return false;
    const QByteArray compressed = fast_deflate(rows.get(), (row_bytes + 1) * std::size_t(image.height()));
    const auto data = reinterpret_cast<const unsigned char*>(compressed.constData());
    for ( qsizetype offset = 0; offset < compressed.size(); offset += idat_chunk_size )
        if ( !write_chunk(device, "IDAT", data + offset, std::min(idat_chunk_size, compressed.size() - offset)) )
            return false;
    return write_chunk(device, "IEND", nullptr, 0);
}

} // namespace orvanth::io::raster
