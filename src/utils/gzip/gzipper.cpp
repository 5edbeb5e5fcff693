/*
 * Drives one zlib stream for a single gzip member. After init(), the caller gives input with
 * set_input() and repeats process() while buffer_full(), taking the output between calls because
 * the next one starts the same buffer again. The destructor calls end().
 */
#include "utils/gzip/gzipper.hpp"

#include <QCoreApplication>

namespace orvanth::utils::gzip::detail {

Gzipper::Gzipper(Direction direction, app::log::MessageCallback on_error)
    : on_error(std::move(on_error)), direction(direction)
{}

Gzipper::~Gzipper()
{
    end();
}

bool Gzipper::init(int level)
{
    int code;
    if ( direction == Direction::Deflate )
    {
        code = deflateInit2(&zs, level, Z_DEFLATED, gzip_window_bits, default_memory_level, Z_DEFAULT_STRATEGY);
        initialized_ = zlib_check("deflateInit2", code);
    }
    else
    {
        code = inflateInit2(&zs, gzip_window_bits);
        initialized_ = zlib_check("inflateInit2", code);
    }
    return initialized_;
}

bool Gzipper::end()
{
    if ( !initialized_ )
        return false;
    // Cleared first, so the destructor does nothing after an explicit end().
    initialized_ = false;
    if ( direction == Direction::Deflate )
        return zlib_check("deflate", deflateEnd(&zs), "End");
    // inflateEnd refuses nothing that inflateInit2 accepted.
    return zlib_check("inflate", inflateEnd(&zs), "End");
}

void Gzipper::set_input(const char* data, qint64 size)
{
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    // The size must not exceed max_input_size, or the narrowing loses its high bits.
    zs.avail_in = uInt(size);
}

bool Gzipper::process()
{
    zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
    zs.avail_out = chunk_size;

    if ( direction == Direction::Deflate )
    {
        int code = deflate(&zs, Z_FINISH);
        if ( code == Z_STREAM_END )
            stream_end_ = true;
        return zlib_check("deflate", code);
    }

    if ( stream_end_ )
    {
        // Whatever follows the first member is not ours to read.
        zs.avail_out = chunk_size;
        return true;
    }

    // With Z_FINISH and a member that continues in the next chunk, inflate returns Z_BUF_ERROR.
    // zlib_check() accepts that code, so the caller can supply more input and go on.
    int code = inflate(&zs, Z_FINISH);
    if ( code == Z_STREAM_END )
        stream_end_ = true;
    return zlib_check("inflate", code);
}

bool Gzipper::zlib_check(const char* name, int code, const char* suffix)
{
    // Z_BUF_ERROR means no further progress for now, not bad data. A Z_DATA_ERROR (-3) while
    // inflating is reported as "ZLib inflate returned -3".
    if ( code >= 0 || code == Z_BUF_ERROR )
        return true;

    report(QCoreApplication::translate("QApplication", "ZLib %1%2 returned %3")
        .arg(QString::fromLatin1(name), QString::fromLatin1(suffix)).arg(code));
    return false;
}

void Gzipper::report(const QString& message) const
{
    if ( on_error )
        on_error(message);
}

} // namespace orvanth::utils::gzip::detail
