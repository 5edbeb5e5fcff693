/*
 * Compresses into, or decompresses from, a borrowed device through a detail::Gzipper. open() picks
 * the direction, then writeData() pushes one whole buffer through zlib, or readData() pulls chunks
 * from the target until a request is filled. Decoded bytes beyond a request wait in held_back and
 * go out first on the next read. The flags written and failed outlive a call and block further
 * work.
 */
#include "utils/gzip/gzip_stream.hpp"

#include <cstring>

#include "utils/gzip/gzipper.hpp"

namespace orvanth::utils::gzip {

class GzipStream::Private
{
public:
    enum Mode { Closed = 0, Reading = 1, Writing = 2 };

    Private(QIODevice* target, app::log::MessageCallback on_error, qint64 max_size)
        : on_error(std::move(on_error)), target(target), max_size(max_size)
    {}

    app::log::MessageCallback on_error;
    std::unique_ptr<detail::Gzipper> gzipper;
    QIODevice* target;
    Mode mode = Closed;
    qint64 output_size = 0;
    QByteArray held_back;
    qint64 max_size;
    // The one write has ended the gzip member: a further write would be dropped by zlib.
    bool written = false;
    // Reading met corrupt data, a truncated member or the size limit: no more data.
    bool failed = false;
};

GzipStream::GzipStream(QIODevice* target, app::log::MessageCallback on_error, qint64 max_size)
    : d(std::make_unique<Private>(target, std::move(on_error), max_size))
{}

// Defined here, where Private is complete: the header just forward-declares it, and unique_ptr
// needs the full type to delete it.
GzipStream::~GzipStream() = default;

bool GzipStream::open(OpenMode mode)
{
    if ( d->mode != Private::Closed )
    {
        setErrorString(tr("Gzip stream already open"));
        return false;
    }

    // The comparison is exact, so ReadOnly combined with another flag, such as Text, ends in the
    // unsupported branch. A failed zlib setup does not fail open(); the first read or write finds
    // it through initialized().
    if ( mode == QIODevice::WriteOnly )
    {
        d->gzipper = std::make_unique<detail::Gzipper>(detail::Gzipper::Direction::Deflate, d->on_error);
        d->gzipper->init(9);
        d->mode = Private::Writing;
    }
    else if ( mode == QIODevice::ReadOnly )
    {
        d->gzipper = std::make_unique<detail::Gzipper>(detail::Gzipper::Direction::Inflate, d->on_error);
        d->gzipper->init();
        d->mode = Private::Reading;
    }
    else
    {
        setErrorString(tr("Unsupported open mode for Gzip stream"));
        return false;
    }

    QIODevice::open(mode);
    return true;
}

bool GzipStream::atEnd() const
{
    if ( !d->held_back.isEmpty() || QIODevice::bytesAvailable() > 0 )
        return false;
    // The gzip member can end while the target still has bytes after it, so the target alone
    // cannot decide.
    if ( d->failed || (d->gzipper && d->mode == Private::Reading && d->gzipper->stream_end()) )
        return true;
    return d->target->atEnd();
}

qint64 GzipStream::ouput_size() const
{
    return d->output_size;
}

qint64 GzipStream::writeData(const char* data, qint64 size)
{
    if ( d->mode != Private::Writing )
    {
        setErrorString(tr("Gzip stream not open for writing"));
        return -1;
    }
    if ( d->written )
    {
        setErrorString(tr("Gzip stream takes its whole content in one write"));
        return -1;
    }
    if ( !d->gzipper->initialized() )
    {
        setErrorString(tr("Gzip stream could not be set up"));
        return -1;
    }
    // set_input() narrows the size to uInt, so 4294967296 bytes would reach zlib as 0.
    if ( size > detail::max_input_size )
    {
        setErrorString(tr("Data too large to compress in one write"));
        return -1;
    }

    // Set before compressing, so a write that fails midway cannot be retried onto a partly written
    // member.
    d->written = true;
    detail::Gzipper& gzipper = *d->gzipper;
    gzipper.set_input(data, size);
    do
    {
        if ( !gzipper.process() )
        {
            setErrorString(tr("Gzip compression failed"));
            return -1;
        }
        // With 40000 compressed bytes the passes yield 16384, 16384 and 7232; the third leaves
        // room in the buffer and ends the loop.
        qint64 produced = gzipper.produced_size();
        if ( d->target->write(gzipper.produced(), produced) != produced )
        {
            setErrorString(tr("Could not write compressed data: %1").arg(d->target->errorString()));
            gzipper.report(errorString());
            return -1;
        }
        d->output_size += produced;
    }
    while ( gzipper.buffer_full() );

    return size;
}

qint64 GzipStream::readData(char* data, qint64 max_size)
{
    if ( d->mode != Private::Reading )
    {
        setErrorString(tr("Gzip stream not open for reading"));
        return -1;
    }
    if ( max_size < 1 )
        return 0;

    // Serve what an earlier read produced beyond its request first.
    if ( d->held_back.size() >= max_size )
    {
        std::memcpy(data, d->held_back.constData(), max_size);
        d->held_back.remove(0, max_size);
        d->output_size += max_size;
        return max_size;
    }

    qint64 count = d->held_back.size();
    if ( count > 0 )
        std::memcpy(data, d->held_back.constData(), count);
    d->held_back.clear();

    if ( d->failed || !d->gzipper->initialized() )
    {
        d->output_size += count;
        return count > 0 ? count : -1;
    }

    detail::Gzipper& gzipper = *d->gzipper;
    auto fail = [this](const QString& message) {
        d->failed = true;
        setErrorString(message);
        d->gzipper->report(message);
    };

    QByteArray chunk;
    while ( count < max_size && !gzipper.stream_end() )
    {
        chunk = d->target->read(detail::chunk_size);
        if ( chunk.isEmpty() )
        {
            fail(tr("Gzip data ends before the end of its stream"));
            break;
        }

        // The inner loop must drain this chunk's output before the next set_input(), which would
        // replace input zlib has not consumed yet.
        gzipper.set_input(chunk.constData(), chunk.size());
        do
        {
            if ( !gzipper.process() )
            {
                fail(tr("Corrupt gzip data"));
                break;
            }
            qint64 produced = gzipper.produced_size();
            // count already includes what came out of held_back at the start, and output_size does
            // not yet, so a decoded byte is counted once. Reaching exactly the limit is allowed.
            if ( d->output_size + count + d->held_back.size() + produced > d->max_size )
            {
                fail(tr("Decompressed data is larger than %1 bytes").arg(d->max_size));
                break;
            }
            // A request for 100 bytes that meets 16384 produced ones takes 100 and holds back
            // 16284. Once count equals max_size, taken is 0 and the whole output is held back.
            qint64 taken = std::min(produced, max_size - count);
            std::memcpy(data + count, gzipper.produced(), taken);
            count += taken;
            d->held_back.append(gzipper.produced() + taken, produced - taken);
        }
        while ( gzipper.buffer_full() && !gzipper.stream_end() );

        if ( d->failed )
            break;
    }

    d->output_size += count;
    // Bytes decoded before a failure are still delivered; a later call finds failed set and, with
    // nothing held back, returns -1.
    if ( d->failed && count == 0 )
        return -1;
    return count;
}

} // namespace orvanth::utils::gzip
