/*
 * Compresses and decompresses gzip data by driving a Gzipper: input is handed over, then process()
 * runs and its output buffer is drained for as long as it comes back full. One decompress overload
 * feeds the input chunk by chunk from a device, the other all at once. Both finish in
 * finish_inflate, which turns a missing stream end into a failure. Problems found here are
 * reported through the Gzipper, which receives the caller's callback.
 */
#include "utils/gzip/gzip.hpp"

#include <QCoreApplication>

#include "utils/gzip/gzipper.hpp"

namespace orvanth::utils::gzip {

namespace {

using detail::Gzipper;

constexpr char gzip_magic[] = {'\x1f', '\x8b'};
constexpr int gzip_magic_size = 2;

QString tr(const char* text)
{
    return QCoreApplication::translate("QApplication", text);
}

/// Inflates the input already given to @p gzipper into @p output.
/// Answers false on a zlib error or when the output would exceed @p max_size.
bool inflate_input(Gzipper& gzipper, QByteArray& output, qint64& produced, qint64 max_size)
{
    do
    {
        if ( !gzipper.process() )
            return false;
        // The total belongs to the caller and runs across chunks, so the limit applies to the
        // whole stream. It is tested before appending: with a limit of 100 and 90 bytes so far, a
        // further 20 are reported and dropped.
        produced += gzipper.produced_size();
        if ( produced > max_size )
        {
            gzipper.report(tr("Decompressed data is larger than %1 bytes").arg(max_size));
            return false;
        }
        output.append(gzipper.produced(), gzipper.produced_size());
    }
    while ( gzipper.buffer_full() && !gzipper.stream_end() );
    return true;
}

bool finish_inflate(Gzipper& gzipper, bool ok)
{
    // Only a run without an earlier error is checked, so one failure is not reported twice.
    if ( ok && !gzipper.stream_end() )
    {
        gzipper.report(tr("Gzip data ends before the end of its stream"));
        ok = false;
    }
    // end() stands first so that it runs even after a failure; swapping the operands would skip
    // it.
    return gzipper.end() && ok;
}

} // namespace

bool compress(const QByteArray& data, QIODevice& output, const app::log::MessageCallback& on_error,
              int level, unsigned int* compressed_size)
{
    Gzipper gzipper(Gzipper::Direction::Deflate, on_error);
    if ( data.size() > detail::max_input_size )
    {
        gzipper.report(tr("Data too large to compress in one call"));
        return false;
    }
    if ( !gzipper.init(level) )
        return false;

    gzipper.set_input(data.constData(), data.size());
    bool ok = true;
    qint64 total = 0;
    do
    {
        if ( !gzipper.process() )
        {
            ok = false;
            break;
        }
        qint64 size = gzipper.produced_size();
        // A partial write counts as a failure, as does the -1 of a device error.
        if ( output.write(gzipper.produced(), size) != size )
        {
            gzipper.report(tr("Could not write compressed data: %1").arg(output.errorString()));
            ok = false;
            break;
        }
        total += size;
    }
    while ( gzipper.buffer_full() );

    if ( ok && !gzipper.stream_end() )
    {
        gzipper.report(tr("Gzip compression did not finish its stream"));
        ok = false;
    }

    // Also set after a failure in the loop, when it counts the bytes written until then; the early
    // returns above leave it untouched.
    if ( compressed_size )
        *compressed_size = static_cast<unsigned int>(total);

    return gzipper.end() && ok;
}

bool decompress(QIODevice& input, QByteArray& output, const app::log::MessageCallback& on_error, qint64 max_size)
{
    Gzipper gzipper(Gzipper::Direction::Inflate, on_error);
    if ( !gzipper.init() )
        return false;

    QByteArray chunk;
    qint64 produced = 0;
    bool ok = true;
    while ( !gzipper.stream_end() )
    {
        chunk = input.read(detail::chunk_size);
        // End of data and a read error both arrive as an empty chunk; finish_inflate then fails
        // because the stream end was not seen. Since whole chunks are read, the device may end up
        // positioned past the gzip member.
        if ( chunk.isEmpty() )
            break;
        gzipper.set_input(chunk.constData(), chunk.size());
        if ( !inflate_input(gzipper, output, produced, max_size) )
        {
            ok = false;
            break;
        }
    }
    return finish_inflate(gzipper, ok);
}

bool decompress(const QByteArray& input, QByteArray& output, const app::log::MessageCallback& on_error, qint64 max_size)
{
    Gzipper gzipper(Gzipper::Direction::Inflate, on_error);
    if ( !gzipper.init() )
        return false;

    gzipper.set_input(input.constData(), input.size());
    qint64 produced = 0;
    // Empty input skips inflating and is then reported as truncated, so it fails rather than
    // giving an empty result.
    bool ok = input.isEmpty() || inflate_input(gzipper, output, produced, max_size);
    return finish_inflate(gzipper, ok);
}

bool is_compressed(QIODevice& input)
{
    // peek may return fewer than two bytes, which the size test in the other overload covers.
    return is_compressed(input.peek(gzip_magic_size));
}

bool is_compressed(const QByteArray& data)
{
    return data.size() >= gzip_magic_size && data[0] == gzip_magic[0] && data[1] == gzip_magic[1];
}

QString zlib_version()
{
    return QString::fromUtf8(zlibVersion());
}

} // namespace orvanth::utils::gzip
