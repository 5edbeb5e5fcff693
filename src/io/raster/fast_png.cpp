#include "io/raster/fast_png.hpp"

#include <csetjmp>

#include <QIODevice>
#include <QImage>

#include <png.h>

namespace orvanth::io::raster {

namespace {

constexpr int fastest_level = 1;

struct Sink
{
    QIODevice* device = nullptr;
    bool failed = false;
};

void write_data(png_structp png, png_bytep data, png_size_t length)
{
    auto sink = static_cast<Sink*>(png_get_io_ptr(png));
    if ( sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length) )
    {
        sink->failed = true;
        png_error(png, "write failed");
    }
}

void flush_data(png_structp) {}

// The caller reports failures; libpng's own messages would only repeat them on stderr.
void on_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_warning(png_structp, png_const_charp) {}

/// The encoding proper. libpng reports errors by a long jump back here, so nothing
/// with a destructor lives in this function.
bool encode(png_structp png, png_infop info, const QImage& rgba, Sink* sink)
{
    if ( setjmp(png_jmpbuf(png)) )
        return false;
    png_set_write_fn(png, sink, &write_data, &flush_data);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, fastest_level);
    if ( rgba.dotsPerMeterX() > 0 && rgba.dotsPerMeterY() > 0 )
        png_set_pHYs(png, info, png_uint_32(rgba.dotsPerMeterX()), png_uint_32(rgba.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for ( int y = 0; y < rgba.height(); y++ )
        png_write_row(png, rgba.constScanLine(y));
    png_write_end(png, info);
    return true;
}

} // namespace

bool write_fast_png(QIODevice& device, const QImage& image)
{
    if ( image.isNull() )
        return false;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &on_error, &on_warning);
    if ( !png )
        return false;
    png_infop info = png_create_info_struct(png);
    Sink sink{&device};
    const bool written = info && encode(png, info, rgba, &sink);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return written && !sink.failed;
}

} // namespace orvanth::io::raster
